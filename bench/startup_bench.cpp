// The real game binary, headless, started again and again: the time from
// process start to its exit after the first frame (the bootstrap loads every
// database, the title menu is pushed and drawn), which bounds the time to the
// first title frame from above; and the peak resident memory at the title
// menu and while level 3 is played. Each run works in a temporary directory.
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {

struct ChildRun {
  bool ok = false;
  double seconds = 0;
  long peakKilobytes = 0;
};

// Runs the game with these arguments in the current directory and waits.
ChildRun runGame(const std::vector<std::string> &arguments) {
  std::vector<std::string> all{velquor_bench::gameBinary(), "--headless"};
  all.insert(all.end(), arguments.begin(), arguments.end());
  std::vector<char *> argv;
  for (std::string &a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  ChildRun run;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return run;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  run.peakKilobytes = usage.ru_maxrss;
  return run;
}

velquor_bench::WorkDir &workDir() {
  static velquor_bench::WorkDir dir;
  return dir;
}

void timedRuns(benchmark::State &state, const std::vector<std::string> &arguments) {
  workDir();
  long peak = 0;
  for (auto _ : state) {
    const ChildRun run = runGame(arguments);
    if (!run.ok) {
      state.SkipWithError("the game did not start and end cleanly");
      return;
    }
    state.SetIterationTime(run.seconds);
    peak = std::max(peak, run.peakKilobytes);
  }
  state.counters["peak_rss_MB"] = static_cast<double>(peak) / 1024.0;
}

// Start, the databases, the bootstrap frame that pushes and draws the title
// menu, and the shutdown.
void BM_StartToFirstTitleFrame(benchmark::State &state) {
  timedRuns(state, {"--frames", "1"});
}
BENCHMARK(BM_StartToFirstTitleFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// The same without any frame: start, databases and shutdown only.
void BM_StartWithoutFrame(benchmark::State &state) {
  timedRuns(state, {"--frames", "0"});
}
BENCHMARK(BM_StartWithoutFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Two seconds at the title menu.
void BM_ResidentMemory_Title(benchmark::State &state) {
  timedRuns(state, {"--step-ms", "16", "--frames", "120"});
}
BENCHMARK(BM_ResidentMemory_Title)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Level 3 played for ten seconds: "Play" on the title menu starts the file of
// level 1, which here holds level 3; the slug walks right into the fight.
void BM_ResidentMemory_Level3(benchmark::State &state) {
  velquor_bench::WorkDir &dir = workDir();
  const int source = velquor_bench::levelShipped(3) ? 3 : 1;
  if (!velquor_bench::levelShipped(source)) {
    state.SkipWithError("no shipped level");
    return;
  }
  state.SetLabel("Level" + std::to_string(source));
  dir.copyLevel(source, 1);
  dir.writeFile("level3.input", "30 mouse-move 125 355\n"
                                "31 mouse-down 1 125 355\n"
                                "32 mouse-up 1 125 355\n"
                                "40 key-down d\n"
                                "300 key-down j\n"
                                "301 key-up j\n"
                                "400 key-down space\n"
                                "401 key-up space\n");
  timedRuns(state, {"--step-ms", "16", "--input", "level3.input", "--frames", "660"});
}
BENCHMARK(BM_ResidentMemory_Level3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
