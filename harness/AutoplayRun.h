// Runs the automatic player (the expert, or the novice) headless on the real state flow: one level on
// its own (bootstrap, title menu, then a play state for that level), or the
// whole game from the title menu's "Play" button to "YouWin" and back.
// Fixed seed and a 16 ms virtual clock; game time in seconds. Reads the
// level files from levels/ in the working directory.
#pragma once

#include "engine/Engine.h"
#include "harness/AutoPlayer.h"
#include "harness/Driver.h"

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace autoplay {

struct LevelResult {
  int level = 0;
  std::int64_t seed = 0;
  bool won = false;
  std::string outcome; // "won", "lost" or "time"
  float gameTime = 0.0f;
  int score = 0;
  int hostChanges = 0;
  int healthPacks = 0;
  float firstHostTime = -1.0f;      // game time of the first host taken; -1: none
  std::vector<Driver::Stuck> stuck; // where the player made no headway for a while
};

struct RunOptions {
  float timeLimit = 600.0f; // seconds of game time per level
  // false: frames of play run the play state's logic without the engine's
  // render step (the headless software renderer costs about 8 ms a frame,
  // over 95% of a run); the game logic is the same 16 ms frame either way.
  bool render = true;
  bool debug = false; // the player explains its goals in more detail
  // The first-time player (NovicePlayer) instead of the expert (AutoPlayer).
  bool novice = false;
  // Extra engine options (screenshots); headless, seed and step are set here.
  std::vector<std::pair<long, std::string>> screenshots;
  // Called after every frame of play (for screenshots or traces).
  std::function<void(Zeni::Engine &, PlayState &, const Driver &)> onFrame;
};

// Plays one level from a fresh start (score 0) until it is won, lost or the
// time limit passes.
LevelResult playLevel(int level, std::int64_t seed, const RunOptions &run = {});

struct GameResult {
  bool won = false;
  bool backAtTitle = false;
  int score = 0;
  int levelsWon = 0;
  float gameTime = 0.0f;
  int hostChanges = 0;
  int healthPacks = 0;
};

// Plays the whole game as a person would: clicks "Play" on the title menu,
// plays the three levels, presses Return on every picture and ends back on
// the title menu. With trace set the engine prints every push and pop there.
GameResult playGame(std::int64_t seed, std::ostream *traceOut, const RunOptions &run = {});

} // namespace autoplay
