// How far the player has come: the highest level of the campaign reached,
// kept in the player's folder as progress.xml (<progress><campaign
// reached="2"/></progress>) and read anew each time it is asked for, so
// every screen sees the same. Level 1 is always reached. A file that cannot
// be read counts as level 1 and is kept (PlayerXml).
#pragma once

#include <string>

struct ProgressRead {
  int reached = 1;
  std::string problem; // "" when the file was read (or is missing)
};

// The file's name in the player's folder.
inline constexpr const char *progressFileName = "progress.xml";

ProgressRead readProgress();
// The level is reached (a level before it was won); saved at once when it is
// beyond what was reached. Returns "" or why it could not be saved.
std::string reachLevel(int level);
