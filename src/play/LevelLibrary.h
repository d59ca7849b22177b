// The levels a player can choose from: the campaign's three, the player's
// own (mylevels/), and level packs. A pack is a folder of level files
// played in the order of their names ("1-Docks.txt" before "2-Lab.txt",
// "10-..." after "9-..."), each with its optional scene beside it, and a
// description "pack.info":
//   Name Harbour Nights
//   Author Ada
// (one keyword and the rest of the line; '#' lines are comments). Folders
// and files are what a user gives: only regular files are read, each within
// a bound, and what cannot be used is told, naming the file, never trusted.
#pragma once

#include "world/Vector2.h"

#include <cstddef>
#include <string>
#include <vector>

struct LevelEntry {
  std::string path; // the level file
  // The level's name (its file's first word, '_' shown as a space); the
  // file's name when the file gives none.
  std::string name;
  int campaignNumber = 0; // 1 to 3 for a campaign level, else 0
};

struct LevelPack {
  static constexpr const char *descriptionFile = "pack.info";
  std::string folder;
  std::string name; // the folder's name when the description gives none
  std::string author;
  std::vector<LevelEntry> levels; // in play order
  // What could not be used: no description, a line of it, files that are
  // not levels, a FIFO or a file too large in the level's place.
  std::vector<std::string> problems;
};

struct LevelLibrary {
  std::vector<LevelEntry> campaign;
  std::vector<LevelEntry> own;       // by name
  std::vector<LevelPack> packs;      // by name
  std::vector<std::string> problems; // of the folders themselves
};

// Bounds no real library meets.
struct LibraryLimits {
  std::size_t folderEntries = 2000; // looked at in one folder
  std::size_t packs = 200;
  std::size_t descriptionBytes = 16 * 1024;
  std::size_t nameChars = 60; // of a level's, a pack's or an author's name
};

// The whole library as it is on disk now (engine/Paths.h says where).
LevelLibrary readLevelLibrary(const LibraryLimits &limits = LibraryLimits());
// One pack folder, anywhere (a folder dropped on the window, too).
LevelPack readPack(const std::string &folder, const LibraryLimits &limits = LibraryLimits());
// The levels of a folder in play order, with what was skipped and why.
std::vector<LevelEntry> readLevelFolder(const std::string &folder, std::vector<std::string> &problems,
                                        const LibraryLimits &limits = LibraryLimits());
// A level file's entry: its name read from the file's start.
LevelEntry levelEntry(const std::string &path, const LibraryLimits &limits = LibraryLimits());
// Whether folder is a pack: it holds a description.
bool isPackFolder(const std::string &folder);
// The files of the levels after file in its pack, in play order; none for a
// level that is not in a pack.
std::vector<std::string> levelsAfter(const std::string &file);

// "Harbour Nights" as the level file keeps it ("Harbour_Nights") and back.
std::string levelNameForFile(const std::string &shown);
std::string shownLevelName(const std::string &inFile);
// The same for a level of the campaign, in the player's language (the
// shipped names are translated; a name the player gave stays as it is).
std::string campaignLevelName(const std::string &inFile);
// "2 before 10": names compared with their digit runs as numbers, letters
// without regard to case.
bool naturalLess(const std::string &a, const std::string &b);

// Where the slug of a new level starts: on the street, as in the shipped
// levels (the street lies under the lowest object).
inline constexpr float newLevelStartX = 150.0f, newLevelStartY = 537.5f;

// A new level named name (as typed) in folder: a file of its own that
// holds the player's start above the street and "End", named after the
// level (numbered after the pack's levels in a pack, so that it plays
// last); never replaces a file. Returns its path, or "" with why.
std::string createLevel(const std::string &folder, const std::string &name, bool inPack, std::string &why);
// A new pack folder in the player's packs/ with its description. Returns
// the folder, or "" with why.
std::string createPack(const std::string &name, const std::string &author, std::string &why);
