// How a run of a level ended, told to whoever started it (the level
// browser, the editor's trial) through a shared sink that the play state
// fills as it ends. A pack's run hands the sink from level to level: it
// holds the last level played and the score so far.
#pragma once

#include <string>

struct PlayOutcome {
  enum class Result { None, Won, Lost, Left };
  Result result = Result::None;
  std::string levelName; // as shown ('_' as spaces)
  int score = 0;
  float elapsedTime = 0.0f; // in the last level played
  // Won on the first frame: the level holds no Boss.
  bool noBoss = false;
  // The levels won in this run (a pack's run may win several).
  int levelsWon = 0;
};
