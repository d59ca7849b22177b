// Checks of a level as the game would play it: where and why reading stops,
// platform textures that are not installed, health packs below the street
// (wholly under the top of the ground, which lies under the lowest platform
// or character), a level without a boss (won the moment it starts), and
// objects, the player's start above all, outside the walls' reach (play
// would move them). Shared by the editor, which shows the findings when it
// opens a level, and by "velquor --check-level FILE".
#pragma once

#include "play/LevelFile.h"

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

// Play keeps every position within these bounds (y within the walls' height).
inline constexpr float levelHorizontalLimit = 1.0e7f;
inline constexpr float levelVerticalLimit = 40000.0f;

struct LevelFinding {
  int line = 0, column = 0; // 1-based; 0 when the finding is about the whole level
  std::string text;         // untrusted names already quoted
};

// installed tells whether a texture name is in the game's texture database.
// Building the characters needs a running engine (their shirt colours).
std::vector<LevelFinding> checkLevel(const LevelData &level,
                                     const std::function<bool(const std::string &)> &installed);

// "file:line:column: text", or "file: text" without a position.
std::string formatFinding(const std::string &file, const LevelFinding &finding);

// Reads and checks the file with the running engine's textures, writes one
// line per finding (or that the level is sound) to out; 0 when sound, 1 when
// anything was found, 2 (and why on err) when nothing could be checked (no
// file, or a folder, FIFO or device in its place) or the report could not
// be written.
int checkLevelFile(const std::string &file, std::ostream &out, std::ostream &err);

// "velquor --check-level FILE [options]": starts the engine without a window
// or sound (the other options, --data among them, as for a game) and checks
// the file; 0 when sound, 1 when anything was found, 2 when the check could
// not run (a bad option, no data, no level file) or not report.
int runLevelCheck(const std::string &file, const std::vector<std::string> &options);
