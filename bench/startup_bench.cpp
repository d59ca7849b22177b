// The real game binary, headless, started again and again: the time from
// process start to its exit after the first frame (the bootstrap loads every
// database, the title menu is pushed and drawn), which bounds the time to the
// first title frame from above; the peak resident memory at the title menu
// and while level 3 is played; and, in a window, the start to the first
// presented frame against a bare SDL program, and the windowed peak memory.
// Each run works in a temporary directory.
#include "BenchSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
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
  // Launch to the first frame shown in a window (the first_present library
  // preloaded); negative when none was.
  double firstPresentSeconds = -1;
};

std::int64_t monotonicNanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// Runs a program with these arguments in the current directory and waits;
// with watchPresent, the first_present library beside this program is
// preloaded into it and tells when its first frame reached the window.
ChildRun runProgram(std::vector<std::string> all, bool watchPresent = false) {
  std::vector<char *> argv;
  for (std::string &a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment;
  const std::string presentFile = (std::filesystem::current_path() / "first-present.txt").string();
  for (char **e = environ; *e; ++e) {
    const std::string entry = *e;
    if (watchPresent &&
        (entry.rfind("LD_PRELOAD=", 0) == 0 || entry.rfind("VELQUOR_FIRST_PRESENT_FILE=", 0) == 0))
      continue;
    environment.push_back(entry);
  }
  if (watchPresent) {
    environment.push_back(
        "LD_PRELOAD=" +
        (std::filesystem::path(velquor_bench::gameBinary()).parent_path() / "libfirst_present.so").string());
    environment.push_back("VELQUOR_FIRST_PRESENT_FILE=" + presentFile);
    std::filesystem::remove(presentFile);
  }
  std::vector<char *> envp;
  for (std::string &e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  ChildRun run;
  const std::int64_t startNs = monotonicNanoseconds();
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0) return run;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  run.peakKilobytes = usage.ru_maxrss;
  if (watchPresent) {
    std::ifstream told(presentFile);
    long long presentNs = 0;
    if (told >> presentNs && presentNs >= startNs) run.firstPresentSeconds = (presentNs - startNs) * 1e-9;
  }
  return run;
}

// Runs the game headless with these arguments.
ChildRun runGame(const std::vector<std::string> &arguments) {
  std::vector<std::string> all{velquor_bench::gameBinary(), "--headless"};
  all.insert(all.end(), arguments.begin(), arguments.end());
  return runProgram(all);
}

bool haveDisplay(benchmark::State &state) {
  const char *driver = std::getenv("SDL_VIDEODRIVER");
  if (std::getenv("DISPLAY") && !(driver && std::strcmp(driver, "dummy") == 0)) return true;
  state.SkipWithError("needs a display (scripts/bench runs it under xvfb-run)");
  return false;
}

double median(std::vector<double> v) {
  if (v.empty()) return 0.0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2.0;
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

// The peak resident memory of the game in a window, each level played for
// five seconds from the title menu ("Play" starts the file of level 1,
// which here holds level N and its scene), ten runs each.
void BM_WindowedPeakMemory(benchmark::State &state) {
  if (!haveDisplay(state)) return;
  const int level = static_cast<int>(state.range(0));
  if (!velquor_bench::levelShipped(level)) {
    state.SkipWithError("no shipped level");
    return;
  }
  velquor_bench::WorkDir dir;
  dir.copyLevel(level, 1);
  const std::filesystem::path scene =
      velquor_bench::dataDir() / "levels" / ("Level" + std::to_string(level) + ".scene");
  std::error_code ignored;
  std::filesystem::copy_file(scene, "levels/Level1.scene", std::filesystem::copy_options::overwrite_existing,
                             ignored);
  dir.writeFile("play.input", "30 mouse-move 125 355\n"
                              "31 mouse-down 1 125 355\n"
                              "32 mouse-up 1 125 355\n"
                              "40 key-down d\n"
                              "200 key-down j\n"
                              "201 key-up j\n"
                              "250 key-down space\n"
                              "251 key-up space\n");
  std::vector<double> peaks;
  for (auto _ : state) {
    const ChildRun run = runProgram(
        {velquor_bench::gameBinary(), "--step-ms", "16", "--input", "play.input", "--frames", "360"});
    if (!run.ok) {
      state.SkipWithError("the game did not start and end cleanly");
      return;
    }
    state.SetIterationTime(run.seconds);
    peaks.push_back(static_cast<double>(run.peakKilobytes) / 1024.0);
  }
  if (peaks.empty()) return;
  state.counters["peak_rss_MB_max"] = *std::max_element(peaks.begin(), peaks.end());
  state.counters["peak_rss_MB_min"] = *std::min_element(peaks.begin(), peaks.end());
  state.SetLabel("Level" + std::to_string(level));
}
BENCHMARK(BM_WindowedPeakMemory)
    ->DenseRange(1, 3)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);

// The game in a window against the bare SDL program (bare_window) that opens
// a window of the same size and presents once, run in turns in the same run,
// both timed the same way: from launch to the first frame shown in the window
// (the first_present library preloaded into each), and from launch to exit.
// bare_title, timed in the same turns, shows what the title itself costs with
// the game's libraries (its picture and words), however the game orders its work.
void BM_WindowedStartAgainstBareSDL(benchmark::State &state) {
  if (!haveDisplay(state)) return;
  workDir();
  const std::string bare =
      (std::filesystem::path(velquor_bench::gameBinary()).parent_path() / "bare_window").string();
  const std::string bareTitle =
      (std::filesystem::path(velquor_bench::gameBinary()).parent_path() / "bare_title").string();
  std::vector<double> game, floor, gameExit, floorExit, gameAfter, floorAfter, title;
  long peak = 0;
  bool gameFirst = false;
  for (auto _ : state) {
    ChildRun runs[2];
    for (int k = 0; k < 2; ++k) {
      const bool isGame = (k == 0) == gameFirst;
      runs[isGame] = isGame ? runProgram({velquor_bench::gameBinary(), "--frames", "1"}, true)
                            : runProgram({bare}, true);
    }
    gameFirst = !gameFirst;
    const ChildRun titleRun = runProgram({bareTitle}, true);
    if (!titleRun.ok || titleRun.firstPresentSeconds < 0) {
      state.SkipWithError("bare_title failed");
      return;
    }
    title.push_back(titleRun.firstPresentSeconds * 1e3);
    if (!runs[0].ok || !runs[1].ok) {
      state.SkipWithError(!runs[1].ok ? "the game did not start and end cleanly" : "bare_window failed");
      return;
    }
    if (runs[0].firstPresentSeconds < 0 || runs[1].firstPresentSeconds < 0) {
      state.SkipWithError("no first frame was seen reaching the window (libfirst_present.so not preloaded?)");
      return;
    }
    state.SetIterationTime(runs[1].firstPresentSeconds);
    game.push_back(runs[1].firstPresentSeconds * 1e3);
    floor.push_back(runs[0].firstPresentSeconds * 1e3);
    gameExit.push_back(runs[1].seconds * 1e3);
    floorExit.push_back(runs[0].seconds * 1e3);
    gameAfter.push_back((runs[1].seconds - runs[1].firstPresentSeconds) * 1e3);
    floorAfter.push_back((runs[0].seconds - runs[0].firstPresentSeconds) * 1e3);
    peak = std::max(peak, runs[1].peakKilobytes);
  }
  state.counters["game_ms"] = median(game);
  state.counters["bare_ms"] = median(floor);
  state.counters["ratio"] = median(floor) > 0 ? median(game) / median(floor) : 0.0;
  state.counters["title_ms"] = median(title);
  state.counters["title_ratio"] = median(floor) > 0 ? median(title) / median(floor) : 0.0;
  state.counters["game_exit_ms"] = median(gameExit);
  state.counters["bare_exit_ms"] = median(floorExit);
  state.counters["exit_ratio"] = median(floorExit) > 0 ? median(gameExit) / median(floorExit) : 0.0;
  // From the first presented frame to the end of the process.
  state.counters["game_after_ms"] = median(gameAfter);
  state.counters["bare_after_ms"] = median(floorAfter);
  state.counters["peak_rss_MB"] = static_cast<double>(peak) / 1024.0;
}
BENCHMARK(BM_WindowedStartAgainstBareSDL)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(21);

} // namespace

BENCHMARK_MAIN();
