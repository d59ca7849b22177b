#include "harness/AutoplayRun.h"

#include "engine/Events.h"
#include "engine/Gamestate.h"
#include "harness/NovicePlayer.h"
#include "play/GameOver.h"
#include "play/PlayState.h"

#include <memory>
#include <optional>
#include <sstream>

namespace autoplay {

namespace {

std::unique_ptr<Driver> makeDriver(const RunOptions &run) {
  std::unique_ptr<Driver> driver;
  if (run.novice)
    driver = std::make_unique<NovicePlayer>();
  else
    driver = std::make_unique<AutoPlayer>();
  driver->debug = run.debug;
  return driver;
}

Zeni::Options engineOptions(std::int64_t seed, const RunOptions &run) {
  Zeni::Options options;
  options.headless = true;
  options.seed = seed;
  options.step_ms = 16;
  options.screenshots = run.screenshots;
  return options;
}

PlayState *topPlayState() {
  return dynamic_cast<PlayState *>(Zeni::get_Game().top_state().get());
}

// One frame of play. Without rendering the play state's logic runs on its
// own, with the frame time the virtual clock would give; a handle is held
// meanwhile because a finished level pops itself.
bool stepPlay(Zeni::Engine &engine, const RunOptions &run) {
  if (run.render) return engine.step();
  const Zeni::Gamestate top = Zeni::get_Game().top_state();
  auto *state = dynamic_cast<PlayState *>(top.get());
  if (!state) return engine.step();
  state->runFrame(0.016f);
  return true;
}

GameOver *topPicture() {
  return dynamic_cast<GameOver *>(Zeni::get_Game().top_state().get());
}

// The score a play state had when it popped itself, from its trace line
// "pop PlayState <level> <score>".
std::optional<int> poppedScore(const std::string &trace, int level) {
  const std::string key = "pop PlayState " + std::to_string(level) + " ";
  const std::size_t at = trace.rfind(key);
  if (at == std::string::npos) return std::nullopt;
  std::istringstream in(trace.substr(at + key.size()));
  int score = 0;
  if (in >> score) return score;
  return std::nullopt;
}

} // namespace

LevelResult playLevel(int level, std::int64_t seed, const RunOptions &run) {
  std::ostringstream trace;
  Zeni::Options options = engineOptions(seed, run);
  options.trace = true;
  options.trace_out = &trace;
  Zeni::Engine engine(options);
  Zeni::Game &game = Zeni::get_Game();
  // The bootstrap seeds rand from the engine's calendar time (the seed) and
  // brings up the title menu, as at a real start.
  game.push_state(std::make_shared<Zeni::Gamestate_One>());
  engine.step();
  game.push_state(std::make_shared<PlayState>(level, 0));

  LevelResult result;
  result.level = level;
  result.seed = seed;
  const std::unique_ptr<Driver> driver = makeDriver(run);
  Driver &player = *driver;
  float lastTime = 0.0f;
  int lastScore = 0;
  while (true) {
    PlayState *state = topPlayState();
    if (!state || state->levelNumber != level) break;
    if (state->elapsedTime >= run.timeLimit) break;
    player.control(*state);
    if (!stepPlay(engine, run)) break;
    if (PlayState *after = topPlayState(); after == state) {
      lastTime = state->elapsedTime;
      lastScore = state->score;
      if (result.firstHostTime < 0.0f && state->player->humanBody) result.firstHostTime = state->elapsedTime;
      if (run.onFrame) run.onFrame(engine, *state, player);
    }
  }
  result.gameTime = lastTime;
  result.score = poppedScore(trace.str(), level).value_or(lastScore);
  result.hostChanges = player.hostChanges;
  result.healthPacks = player.healthPacksTaken;
  result.stuck = player.stuck;
  if (const GameOver *picture = topPicture()) {
    result.won = picture->textureName != "Lose";
    result.outcome = result.won ? "won" : "lost";
    // The frame that ended the level counts too.
    result.gameTime += 0.016f;
  } else {
    result.outcome = "time";
  }
  return result;
}

GameResult playGame(std::int64_t seed, std::ostream *traceOut, const RunOptions &run) {
  std::ostringstream ownTrace;
  Zeni::Options options = engineOptions(seed, run);
  options.trace = true;
  options.trace_out = &ownTrace;
  Zeni::Engine engine(options);
  Zeni::Game &game = Zeni::get_Game();
  // The engine's trace lines, passed on as they come.
  std::size_t forwarded = 0;
  const auto step = [&] {
    const bool going = engine.step();
    if (traceOut) {
      const std::string lines = ownTrace.str();
      *traceOut << lines.substr(forwarded) << std::flush;
      forwarded = lines.size();
    }
    return going;
  };
  game.push_state(std::make_shared<Zeni::Gamestate_One>());
  step();

  // A person looks at the menu for a moment, then clicks "Play": the button
  // is the rectangle (50, 330)-(200, 380).
  for (int i = 0; i < 30; ++i) step();
  engine.queue_event(Zeni::Event::mouse_move(125, 355));
  step();
  engine.queue_event(Zeni::Event::mouse_down(1, 125, 355));
  step();
  engine.queue_event(Zeni::Event::mouse_up(1, 125, 355));
  step();

  GameResult result;
  const std::unique_ptr<Driver> driver = makeDriver(run);
  Driver &player = *driver;
  int pictureFrames = 0;
  long framesLeft = static_cast<long>(3.0f * run.timeLimit / 0.016f) + 10000;
  while (framesLeft-- > 0) {
    if (PlayState *state = topPlayState()) {
      if (state->elapsedTime >= run.timeLimit) break;
      player.control(*state);
      if (!(run.render ? step() : stepPlay(engine, run))) break;
      if (topPlayState() == state) {
        result.score = state->score;
        if (run.onFrame) run.onFrame(engine, *state, player);
      }
      result.gameTime += 0.016f;
      continue;
    }
    if (const GameOver *picture = topPicture()) {
      // Look at the picture for a second, then press and release Return.
      if (++pictureFrames < 60) {
        step();
        continue;
      }
      pictureFrames = 0;
      const std::string name = picture->textureName;
      if (name == "LevelComplete") ++result.levelsWon;
      if (name == "YouWin") {
        ++result.levelsWon;
        result.won = true;
      }
      engine.queue_event(Zeni::Event::key_down(Zeni::Key::Return));
      step();
      engine.queue_event(Zeni::Event::key_up(Zeni::Key::Return));
      step();
      if (name != "LevelComplete") break;
      continue;
    }
    break;
  }
  if (const auto final = poppedScore(ownTrace.str(), 3)) result.score = *final;
  result.backAtTitle = game.size() == 1 && !topPlayState() && !topPicture();
  result.hostChanges = player.hostChanges;
  result.healthPacks = player.healthPacksTaken;
  return result;
}

} // namespace autoplay
