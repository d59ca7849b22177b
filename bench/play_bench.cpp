// The play state's cost per frame, headless at 800 x 600: the logic step on
// each shipped level after 5 s of automatic play and on generated levels of
// 100 to 5,000 characters; the render step split into preparation (game and
// engine) and the software rasteriser's fill, with the geometry submissions
// and texture binds of a frame; and the whole main-loop pass.
#include "BenchSupport.h"
#include "RenderCounters.h"

#include "engine/Gamestate.h"
#include "engine/Testing.h"
#include "engine/Video.h"
#include "harness/AutoPlayer.h"
#include "play/PlayState.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

namespace {

using velquor_bench::renderCounters;
using velquor_bench::session;
using velquor_bench::textureName;
using Clock = std::chrono::steady_clock;

constexpr float frameTime = 0.016f;    // the engine's virtual clock step
constexpr int shippedWarmFrames = 313; // 5 s of play
constexpr int stressWarmFrames = 63;   // 1 s: the crowd has landed
constexpr int windowFrames = 125;      // frames measured before the level is built anew

double seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

// Level numbers: 1 to 3 are the shipped levels, 100 + n a stress level of n
// characters (over 3, so a win there ends the game instead of loading another
// level inside a measured step).
int stressLevelNumber(int characters) {
  return 100 + characters;
}

// Level numbers of the scale cases (over 3, as above): spread levels of n
// characters on n platforms, crowds, and the boss pile.
constexpr int spreadBase = 1000000;
constexpr int crowdBase = 2000000;
constexpr int pileBase = 3000000;

bool prepareLevel(int level, benchmark::State &state) {
  velquor_bench::Session &s = session();
  const std::string file = "levels/Level" + std::to_string(level) + ".txt";
  if (level >= pileBase) {
    s.dir.writeFile(file, velquor_bench::bossPile(level - pileBase));
    return true;
  }
  if (level >= crowdBase) {
    s.dir.writeFile(file, velquor_bench::crowdLevel(level - crowdBase));
    return true;
  }
  if (level >= spreadBase) {
    const int n = level - spreadBase;
    s.dir.writeFile(file, velquor_bench::stressLevel(n, n));
    return true;
  }
  if (level <= 3) {
    if (!velquor_bench::levelShipped(level)) {
      state.SkipWithError(("data/levels/Level" + std::to_string(level) + ".txt is not shipped yet").c_str());
      return false;
    }
    s.dir.copyLevel(level, level);
  } else {
    s.dir.writeFile("levels/Level" + std::to_string(level) + ".txt",
                    velquor_bench::stressLevel(level - 100, 200));
  }
  return true;
}

// One level in play with its automatic player; rebuilt when the level ends
// or the measured window is used up.
class PlayRun {
public:
  // scripted: a fixed pattern of keys instead of the automatic player (whose
  // route planning over hundreds of platforms would dominate the run time of
  // the stress levels; it is never inside the measured time).
  PlayRun(int level, int warmFrames, bool throughEngine, bool scripted = false)
      : level_(level), warmFrames_(warmFrames), throughEngine_(throughEngine), scripted_(scripted) {}

  PlayState &state() { return *state_; }
  int frame() const { return frame_; }

  // True once the level has ended (the state popped itself).
  bool ended() const { return Zeni::get_Game().top_state().get() != state_.get(); }

  // Builds the level anew and plays the warm-up frames.
  void restart() {
    Zeni::get_Game().clear();
    srand(1);
    state_ = std::make_shared<PlayState>(level_, 0);
    Zeni::get_Game().push_state(state_);
    player_ = autoplay::AutoPlayer();
    frame_ = 0;
    while (frame_ < warmFrames_ && !ended()) {
      drive();
      if (throughEngine_) {
        session().engine->step();
        ++frame_;
      } else {
        logic();
      }
    }
  }

  // Makes sure a level is in play inside its measured window.
  void keepGoing() {
    if (!state_ || ended() || frame_ >= warmFrames_ + windowFrames) restart();
    if (ended()) restart(); // lost during the warm-up: once more
  }

  // The player's control flags for the next frame, as the keyboard would set
  // them.
  void drive() {
    if (!scripted_) {
      player_.control(*state_);
      return;
    }
    // Walk right, jump now and then, fire in bursts, try a latch.
    Player &me = *state_->player;
    me.controls[Player::Right] = true;
    me.controls[Player::Jump] = frame_ % 90 == 0;
    me.controls[Player::Fire] = frame_ % 20 < 2;
    me.controls[Player::Latch] = frame_ % 150 == 75;
  }

  // The logic step after the frame time: sound recycling and the frame order.
  void logic() {
    state_->recycleSounds();
    state_->runFrame(frameTime);
    ++frame_;
  }

  void countFrame() { ++frame_; }

private:
  int level_;
  int warmFrames_;
  bool throughEngine_;
  bool scripted_;
  std::shared_ptr<PlayState> state_;
  int frame_ = 0;
  autoplay::AutoPlayer player_;
};

struct SceneTotals {
  double characters = 0, projectiles = 0, effects = 0, frames = 0;
  void add(const PlayState &s) {
    characters += static_cast<double>(s.characters.size());
    projectiles += static_cast<double>(s.projectiles.size());
    effects += static_cast<double>(s.effects.size());
    frames += 1;
  }
  void report(benchmark::State &state) const {
    if (frames == 0) return;
    state.counters["characters"] = characters / frames;
    state.counters["projectiles"] = projectiles / frames;
    state.counters["effects"] = effects / frames;
  }
};

// One logic step of the play state.
void logicStep(benchmark::State &state, int level, int warmFrames, bool scripted) {
  if (!prepareLevel(level, state)) return;
  PlayRun run(level, warmFrames, false, scripted);
  SceneTotals scene;
  for (auto _ : state) {
    run.keepGoing();
    run.drive();
    const auto start = Clock::now();
    run.logic();
    state.SetIterationTime(seconds(Clock::now() - start));
    scene.add(run.state());
  }
  scene.report(state);
}

void BM_LogicStep_Shipped(benchmark::State &state) {
  const int level = static_cast<int>(state.range(0));
  state.SetLabel("Level" + std::to_string(level));
  logicStep(state, level, shippedWarmFrames, false);
}
BENCHMARK(BM_LogicStep_Shipped)->DenseRange(1, 3)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_LogicStep_Stress(benchmark::State &state) {
  const int characters = static_cast<int>(state.range(0));
  state.SetLabel(std::to_string(characters) + " characters, 200 platforms");
  logicStep(state, stressLevelNumber(characters), stressWarmFrames, true);
}
BENCHMARK(BM_LogicStep_Stress)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

// How the logic step grows with the level: characters and platforms spread
// at constant density (most characters asleep, far from the player), a crowd
// around the player, and a pile of bosses on one point.
void BM_LogicStep_Spread(benchmark::State &state) {
  const int n = static_cast<int>(state.range(0));
  state.SetLabel(std::to_string(n) + " characters, " + std::to_string(n) + " platforms, spread");
  logicStep(state, spreadBase + n, stressWarmFrames, true);
}
BENCHMARK(BM_LogicStep_Spread)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Arg(20000)
    ->Arg(40000)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

void BM_LogicStep_Crowd(benchmark::State &state) {
  const int n = static_cast<int>(state.range(0));
  state.SetLabel(std::to_string(n) + " characters near the start, " + std::to_string(n) + " platforms");
  logicStep(state, crowdBase + n, stressWarmFrames, true);
}
BENCHMARK(BM_LogicStep_Crowd)->Arg(1000)->Arg(5000)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_LogicStep_BossPile(benchmark::State &state) {
  const int n = static_cast<int>(state.range(0));
  state.SetLabel(std::to_string(n) + " bosses on one point");
  logicStep(state, pileBase + n, stressWarmFrames, true);
}
BENCHMARK(BM_LogicStep_BossPile)->Arg(10000)->UseManualTime()->Unit(benchmark::kMillisecond);

// One render step, as the engine runs it (clear, the state's render, the last
// batch sent), after a logic step of play. "fill" is the time inside SDL's
// geometry and clear calls; "prepare" the rest.
void renderStep(benchmark::State &state, int level, int warmFrames, bool scripted, bool byTexture = false) {
  if (!prepareLevel(level, state)) return;
  SDL_Renderer *renderer = Zeni::Testing::renderer();
  PlayRun run(level, warmFrames, false, scripted);
  SceneTotals scene;
  double fill = 0, prepare = 0, calls = 0, binds = 0, distinct = 0, vertices = 0;
  const std::size_t clearsBefore = Zeni::Testing::statistics().clears_left_out;
  std::map<std::string, double> fillByName;
  for (auto _ : state) {
    run.keepGoing();
    run.drive();
    run.logic();
    if (run.ended()) run.restart();
    renderCounters().reset();
    const auto start = Clock::now();
    Zeni::Testing::begin_frame();
    run.state().render();
    Zeni::Testing::end_frame();
    const auto flushStart = Clock::now();
    SDL_RenderFlush(renderer); // a no-op unless SDL batches
    const auto end = Clock::now();
    const double total = seconds(end - start);
    const double filled =
        static_cast<double>(renderCounters().fillNanoseconds) * 1e-9 + seconds(end - flushStart);
    state.SetIterationTime(total);
    fill += filled;
    prepare += total - filled;
    calls += static_cast<double>(renderCounters().geometryCalls);
    binds += static_cast<double>(renderCounters().textureBinds);
    distinct += static_cast<double>(renderCounters().distinctTextures.size());
    vertices += static_cast<double>(renderCounters().vertices);
    if (byTexture)
      for (const auto &[texture, ns] : renderCounters().fillByTexture)
        fillByName[textureName(texture)] += static_cast<double>(ns) * 1e-3;
    scene.add(run.state());
  }
  const double n = static_cast<double>(state.iterations());
  if (n > 0) {
    state.counters["prepare_us"] = prepare / n * 1e6;
    state.counters["fill_us"] = fill / n * 1e6;
    state.counters["geometry_calls"] = calls / n;
    state.counters["texture_binds"] = binds / n;
    state.counters["textures"] = distinct / n;
    state.counters["triangles"] = vertices / n / 3.0;
    state.counters["clears_left_out"] =
        static_cast<double>(Zeni::Testing::statistics().clears_left_out - clearsBefore) / n;
    for (const auto &[name, us] : fillByName) state.counters["fill_us:" + name] = us / n;
  }
  scene.report(state);
}

void BM_RenderStep_Shipped(benchmark::State &state) {
  const int level = static_cast<int>(state.range(0));
  state.SetLabel("Level" + std::to_string(level) + " 800x600");
  renderStep(state, level, shippedWarmFrames, false);
}
BENCHMARK(BM_RenderStep_Shipped)->DenseRange(1, 3)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_RenderStep_Stress(benchmark::State &state) {
  const int characters = static_cast<int>(state.range(0));
  state.SetLabel(std::to_string(characters) + " characters, 200 platforms, 800x600");
  renderStep(state, stressLevelNumber(characters), stressWarmFrames, true);
}
BENCHMARK(BM_RenderStep_Stress)->Arg(1000)->UseManualTime()->Unit(benchmark::kMicrosecond);

// Where the fill of a render step goes, by texture (a diagnosis for the
// figures above; not a target).
void BM_RenderFillByTexture(benchmark::State &state) {
  const int level = static_cast<int>(state.range(0));
  state.SetLabel("Level" + std::to_string(level));
  renderStep(state, level, shippedWarmFrames, false, true);
}
BENCHMARK(BM_RenderFillByTexture)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One whole pass of the engine's main loop with the play state on top:
// events, the logic step (16 ms of game time), the sound update, the render
// step and its fill.
void BM_Frame_Shipped(benchmark::State &state) {
  const int level = static_cast<int>(state.range(0));
  state.SetLabel("Level" + std::to_string(level) + " logic+render+fill");
  if (!prepareLevel(level, state)) return;
  PlayRun run(level, shippedWarmFrames, true);
  SceneTotals scene;
  double fill = 0;
  for (auto _ : state) {
    run.keepGoing();
    run.drive();
    renderCounters().reset();
    const auto start = Clock::now();
    session().engine->step();
    state.SetIterationTime(seconds(Clock::now() - start));
    run.countFrame();
    fill += static_cast<double>(renderCounters().fillNanoseconds) * 1e-9;
    if (!run.ended()) scene.add(run.state());
  }
  if (state.iterations() > 0)
    state.counters["fill_us"] = fill / static_cast<double>(state.iterations()) * 1e6;
  scene.report(state);
}
BENCHMARK(BM_Frame_Shipped)->DenseRange(1, 3)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The same frame of level 1 with SDL filling every primitive and a clear
// before each frame, as before the engine's own span loop: what the loop
// saves, measured in the same run.
void BM_Frame_Shipped_SDLFill(benchmark::State &state) {
  session(); // the engine
  Zeni::Video &video = Zeni::get_Video();
  video.own_fill = false;
  BM_Frame_Shipped(state);
  video.own_fill = true;
}
BENCHMARK(BM_Frame_Shipped_SDLFill)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
