// The level file: whitespace-separated tokens holding the level name, the
// player's start and the object records, ended by "End". Positions are
// centres and sizes full width and height, in world pixels (y down). One
// reader and one writer, shared by the play state and the editor.
#pragma once

#include "world/Vector2.h"

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

// One object record: keyword "Platform", "Civilian", "Enemy", "Boss" or
// "HealthPack". size and texture are meaningful for "Platform" only.
struct LevelRecord {
  std::string keyword;
  Vector2 position;
  Vector2 size;
  std::string texture;
  // A civilian's shirt, which decides the weapon it gives: the colour index
  // 0 red (Uzi), 1 yellow (LaserGun), 2 black (Shuriken), 3 orange (BigGun),
  // kept in the file as the colour's name after the position ("Civilian 300
  // 450 yellow"); -1 when the file names none and play draws one at random.
  int shirt = -1;
  int line = 0, column = 0; // 1-based position of the keyword in the file
};

// How reading went, so that callers can tell a level that was read to its
// end from one whose rest would be lost by saving over it.
struct LevelReadReport {
  bool missing = false; // no file at the path: the editor may create it
  std::string refused;  // non-empty: something is there but it is not a regular file we may read (FIFO,
                        // device, folder, unreadable); the editor must not save over it; says why
  bool stoppedEarly =
      false; // the reader stopped before "End" at a bad token or a bound (not at End, not at end of file)
  int line = 0, column = 0; // 1-based position of the token that stopped it
  std::string token;        // that token, as read (callers quote it safely before printing)
  std::string reason; // e.g. "unknown keyword", "not a number", "a token longer than 4096 bytes", "more than
                      // 100000 records"
};

// playerStart is (0, 0) when nothing could be read for it.
struct LevelData {
  std::string name;
  Vector2 playerStart;
  std::vector<LevelRecord> records;
  LevelReadReport report;
  int playerLine = 0, playerColumn = 0; // where the player record starts; 0 when none was read
  // What follows "End", exactly as it stands (notes, a final line break);
  // the editor writes it back after "End". Empty when reading stopped.
  std::string afterEnd;
};

// Bounds no real level meets; reading stops at them as at a bad token. The
// records are as many as play and the editor (everything in view) still
// take at 60 frames a second; the editor adds no more.
struct LevelLimits {
  std::size_t tokenBytes = 4096;
  std::size_t records = 100000;
  std::size_t textBytes = 64 * 1024 * 1024;
};

// Never throws; a file that cannot be opened gives an empty LevelData (with
// report.missing, or report.refused for anything but a regular file, which
// is never opened in a way that could block).
LevelData readLevelFile(const std::string &path);
// The name comes first, then the player's start, which must be the keyword
// "Player". Reading stops at the first unknown keyword or value that is not
// wholly a number (the records before stay, the one being read is dropped),
// at the end of the stream, and at "End", whose following text is kept as
// it stands. A stop anywhere but at "End" or between records at the end of
// the stream is noted in the report with the token's line and column; a
// record cut short by the end counts as such a stop. Reading also stops at a
// bound of limits, as at a bad token (also after "End").
LevelData readLevel(std::istream &in, const LevelLimits &limits = LevelLimits());

// "red", "yellow", "black", "orange" for shirts 0 to 3; null for any other.
const char *shirtName(int shirt);
// The shirt a token names, or -1.
int shirtNamed(const std::string &token);

// Writes one record as a line of the file ("Platform x y width height
// texture", or the keyword and x y); nothing for an empty keyword.
void writeRecord(std::ostream &out, const LevelRecord &record);
// Writes the level in the layout the reader expects; numbers in the
// shortest text that reads back exactly (the stream's six-digit notation
// where that is exact); no line break after "End".
// levelRecords (play/LevelObjects.h) gives the records of a level's lists.
void writeLevel(std::ostream &out, const std::string &levelName, Vector2 playerPosition,
                const std::vector<LevelRecord> &records);

// "levels/Level" + levelNumber + ".txt".
std::string levelFileName(int levelNumber);
