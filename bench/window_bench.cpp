// A frame of each level (logic step, render step, fill and presentation) in
// a real window against the same frame headless, and the resident memory
// with each. Needs a display: scripts/bench runs it under Xvfb with the X11 video
// driver. The engine's frame limiter is left out of the measured time.
#include "BenchSupport.h"

#include "engine/Gamestate.h"
#include "engine/Testing.h"
#include "play/PlayState.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

double residentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atof(line.c_str() + 6) / 1024.0;
  return 0.0;
}

void frames(benchmark::State &state, bool headless) {
  const int level = static_cast<int>(state.range(0));
  if (!headless) {
    const char *driver = std::getenv("SDL_VIDEODRIVER");
    if (!std::getenv("DISPLAY") || (driver && std::strcmp(driver, "dummy") == 0)) {
      state.SkipWithError("needs a display (scripts/bench runs it under xvfb-run)");
      return;
    }
  }
  if (!velquor_bench::levelShipped(level)) {
    state.SkipWithError("level not shipped");
    return;
  }
  velquor_bench::WorkDir dir;
  dir.copyLevel(level, level);
  // The level's scene (its backdrops) beside it.
  const std::string scene = "Level" + std::to_string(level) + ".scene";
  std::error_code ignored;
  std::filesystem::copy_file(velquor_bench::dataDir() / "levels" / scene,
                             std::filesystem::path("levels") / scene,
                             std::filesystem::copy_options::overwrite_existing, ignored);
  Zeni::Options options = velquor_bench::headlessOptions();
  options.headless = headless;
  auto engine = std::make_unique<Zeni::Engine>(options);
  {
    SDL_Renderer *renderer = Zeni::Testing::renderer();
    SDL_RendererInfo info{};
    SDL_Window *window = Zeni::Testing::window();
    if (SDL_GetRendererInfo(renderer, &info) == 0)
      state.SetLabel(headless ? "headless"
                              : Zeni::Testing::presenter_name() + " of a " +
                                    SDL_GetPixelFormatName(SDL_GetWindowPixelFormat(window)) + " window");
    std::srand(1);
    auto play = std::make_shared<PlayState>(level, 0);
    Zeni::get_Game().push_state(std::make_shared<Zeni::Gamestate_Base>());
    Zeni::get_Game().push_state(play);
    int frame = 0;
    double presenting = 0.0;
    const auto oneFrame = [&] {
      Player &me = *play->player;
      me.controls[Player::Right] = frame % 240 < 200;
      me.controls[Player::Left] = frame % 240 >= 200;
      me.controls[Player::Jump] = frame % 90 == 0;
      me.controls[Player::Fire] = frame % 20 < 2;
      play->runFrame(0.016f);
      Zeni::Testing::begin_frame();
      play->render();
      Zeni::Testing::end_frame();
      if (!headless) {
        const auto presentStart = Clock::now();
        Zeni::Testing::present();
        presenting += std::chrono::duration<double>(Clock::now() - presentStart).count();
      }
      ++frame;
    };
    for (int i = 0; i < 120; ++i) oneFrame();
    for (auto _ : state) {
      if (Zeni::get_Game().top_state() != play) {
        state.SkipWithError("the level ended during the measurement");
        break;
      }
      const auto start = Clock::now();
      oneFrame();
      state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
      if (frame % 600 == 0) {
        // Back to the start before the level can end.
        Zeni::get_Game().pop_state();
        play = std::make_shared<PlayState>(level, 0);
        Zeni::get_Game().push_state(play);
      }
    }
    state.counters["rss_MB"] = residentMegabytes();
    if (frame > 0)
      state.counters["clears_left_out"] =
          static_cast<double>(Zeni::Testing::statistics().clears_left_out) / static_cast<double>(frame);
    if (state.iterations() > 0) state.counters["present_us"] = presenting / static_cast<double>(frame) * 1e6;
    Zeni::get_Game().clear();
  }
  engine.reset();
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

} // namespace

BENCHMARK_MAIN();
