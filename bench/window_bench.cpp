// A frame of each level (logic step, render step, fill and presentation) in
// a real window against the same frame headless, and the resident memory
// with each. Needs a display: scripts/bench runs it under Xvfb with the X11 video
// driver. The engine's frame limiter is left out of the measured time. In a
// window a helper shows each frame while the next is drawn: a frame's time
// includes waiting for the one before it to be shown, so the times add up
// to the frames a player gets a second; where the measurement pauses (a
// level restarted, the end of a run) the frame in hand is shown within the
// time.
#include "BenchSupport.h"

#include "engine/Gamestate.h"
#include "engine/Testing.h"
#include "play/PlayState.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Scans the kernel's status text for the line beginning "VmRSS:" and lets atof skip the padding
// after those six characters. The figure is in kilobytes, so "VmRSS: 51200 kB" gives 50.0. A
// missing file or line gives 0.0 rather than an error.
double residentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0.0;
}

// Why a run cannot be measured here, or empty.
std::string cannotRun(int level, bool headless) {
  if (!headless) {
    const char *driver = std::getenv("SDL_VIDEODRIVER");
    if (!std::getenv("DISPLAY") || (driver && std::strcmp(driver, "dummy") == 0))
      return "needs a display (scripts/bench runs it under xvfb-run)";
  }
  if (!velquor_bench::levelShipped(level)) return "level not shipped";
  return "";
}

// A level played in an engine of its own, headless or in a window, with
// scripted controls (right, a step back left, jumps, shots).
class Run {
public:
  Run(int level, bool headless) : level_(level), headless_(headless) {
    dir_.copyLevel(level, level);
    // The level's scene (its backdrops) beside it.
    const std::string scene = "Level" + std::to_string(level) + ".scene";
    std::error_code ignored;
    std::filesystem::copy_file(velquor_bench::dataDir() / "levels" / scene,
                               std::filesystem::path("levels") / scene,
                               std::filesystem::copy_options::overwrite_existing, ignored);
    Zeni::Options options = velquor_bench::headlessOptions();
    options.headless = headless;
    engine_ = std::make_unique<Zeni::Engine>(options);
    std::srand(1);
    play_ = std::make_shared<PlayState>(level, 0);
    Zeni::get_Game().push_state(std::make_shared<Zeni::Gamestate_Base>());
    Zeni::get_Game().push_state(play_);
  }
  ~Run() {
    Zeni::get_Game().clear();
    engine_.reset();
  }
  Run(const Run &) = delete;
  Run &operator=(const Run &) = delete;

  std::string label() const {
    if (headless_) return "headless";
    SDL_Window *window = Zeni::Testing::window();
    return Zeni::Testing::presenter_name() + " of a " +
           SDL_GetPixelFormatName(SDL_GetWindowPixelFormat(window)) + " window";
  }
  bool playing() const { return Zeni::get_Game().top_state() == play_; }
  int frames() const { return frame_; }
  double presenting() const { return presenting_; }

  // One frame, in seconds; last: the measurement pauses after it. False
  // when the level ended.
  double frame(bool last) {
    const auto start = Clock::now();
    Player &me = *play_->player;
    me.controls[Player::Right] = frame_ % 240 < 200;
    me.controls[Player::Left] = frame_ % 240 >= 200;
    me.controls[Player::Jump] = frame_ % 90 == 0;
    me.controls[Player::Fire] = frame_ % 20 < 2;
    play_->runFrame(0.016f);
    Zeni::Testing::begin_frame();
    play_->render();
    Zeni::Testing::end_frame();
    ++frame_;
    // Back to the start before the level can end.
    const bool restart = frame_ % 600 == 0;
    if (!headless_) {
      const auto presentStart = Clock::now();
      Zeni::Testing::present();
      if (last || restart) Zeni::Testing::finish_presenting();
      presenting_ += std::chrono::duration<double>(Clock::now() - presentStart).count();
    }
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    if (restart) {
      Zeni::get_Game().pop_state();
      play_ = std::make_shared<PlayState>(level_, 0);
      Zeni::get_Game().push_state(play_);
    }
    return took;
  }

private:
  int level_;
  bool headless_;
  velquor_bench::WorkDir dir_;
  std::unique_ptr<Zeni::Engine> engine_;
  std::shared_ptr<PlayState> play_;
  int frame_ = 0;
  double presenting_ = 0.0;
};

constexpr int warm_up_frames = 120;

void frames(benchmark::State &state, bool headless) {
  const int level = static_cast<int>(state.range(0));
  if (const std::string why = cannotRun(level, headless); !why.empty()) {
    state.SkipWithError(why.c_str());
    return;
  }
  Run run(level, headless);
  for (int i = 0; i < warm_up_frames; ++i) run.frame(i + 1 == warm_up_frames);
  state.SetLabel(run.label());
  const double presentingBefore = run.presenting();
  const double waitedBefore = Zeni::Testing::presenter_waited();
  benchmark::IterationCount measured = 0;
  for (auto _ : state) {
    if (!run.playing()) {
      state.SkipWithError("the level ended during the measurement");
      break;
    }
    state.SetIterationTime(run.frame(++measured == state.max_iterations));
  }
  state.counters["rss_MB"] = residentMegabytes();
  if (run.frames() > 0)
    state.counters["clears_left_out"] =
        static_cast<double>(Zeni::Testing::statistics().clears_left_out) / static_cast<double>(run.frames());
  if (measured > 0) {
    const double frames = static_cast<double>(measured);
    state.counters["present_us"] = (run.presenting() - presentingBefore) / frames * 1e6;
    // Of a frame's time, waiting for the window's helper (at the hand-over
    // or at the first pixel).
    state.counters["waited_us"] = (Zeni::Testing::presenter_waited() - waitedBefore) / frames * 1e6;
  }
}

void BM_LevelFrame_Headless(benchmark::State &state) {
  frames(state, true);
}
BENCHMARK(BM_LevelFrame_Headless)
    ->DenseRange(1, 3)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1000);

void BM_LevelFrame_Window(benchmark::State &state) {
  frames(state, false);
}
BENCHMARK(BM_LevelFrame_Window)
    ->DenseRange(1, 3)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1000);

// The two in turns, a block of frames headless and one in a window, round
// after round (the order swapped every round), so that what else the
// machine does meanwhile weighs on both alike. The time is the window's
// frame; the counters give each side's frame over all its blocks, their
// ratio, the lowest and highest ratio of one round, and how much of the
// window's frame was waiting for its helper.
void BM_LevelFrame_WindowAgainstHeadless(benchmark::State &state) {
  const int level = static_cast<int>(state.range(0));
  if (const std::string why = cannotRun(level, false); !why.empty()) {
    state.SkipWithError(why.c_str());
    return;
  }
  constexpr int rounds = 6, block = 300;
  for (auto _ : state) {
    double total[2] = {0.0, 0.0}; // headless, window
    double waited = 0.0;
    std::vector<double> ratios;
    std::string label;
    for (int round = 0; round < rounds; ++round) {
      double took[2] = {0.0, 0.0};
      for (int turn = 0; turn < 2; ++turn) {
        const bool headless = (turn == 0) == (round % 2 == 0);
        Run run(level, headless);
        for (int i = 0; i < warm_up_frames; ++i) run.frame(i + 1 == warm_up_frames);
        if (!headless) label = run.label();
        const double waitedBefore = Zeni::Testing::presenter_waited();
        for (int i = 0; i < block; ++i) {
          if (!run.playing()) {
            state.SkipWithError("the level ended during the measurement");
            return;
          }
          took[headless ? 0 : 1] += run.frame(i + 1 == block);
        }
        waited += Zeni::Testing::presenter_waited() - waitedBefore;
      }
      total[0] += took[0];
      total[1] += took[1];
      ratios.push_back(took[1] / took[0]);
    }
    const double frames = static_cast<double>(rounds) * block;
    state.SetIterationTime(total[1] / frames);
    state.SetLabel(label);
    state.counters["headless_us"] = total[0] / frames * 1e6;
    state.counters["window_us"] = total[1] / frames * 1e6;
    state.counters["waited_us"] = waited / frames * 1e6;
    state.counters["ratio"] = total[1] / total[0];
    state.counters["round_ratio_min"] = *std::min_element(ratios.begin(), ratios.end());
    state.counters["round_ratio_max"] = *std::max_element(ratios.begin(), ratios.end());
  }
}
BENCHMARK(BM_LevelFrame_WindowAgainstHeadless)
    ->DenseRange(1, 3)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
