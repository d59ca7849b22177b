// What a level shows and plays besides its objects: the two pictures of its
// backdrop, its music loop, and the signs placed in its world. They are read
// from a side file beside the level file ("levels/Level1.scene" beside
// "levels/Level1.txt"), so the level file keeps its format and an editor
// that saves the level leaves them alone. A level without one gets the
// defaults. World pixels, y down.
//
// One record a line; a line starting with '#' and a blank line are skipped:
//   Backdrop NEAR FAR   textures of the near band and of the far band above it
//   Music NAME          the loop sounds/NAME.ogg (letters, digits, '-' and '_')
//   Sign X Y TEXT       a sign centred at (X, Y); TEXT is the rest of the line
// A sign's text is English and goes through the translation function when
// drawn. In it "|" breaks the line, {left} {right} {jump} {fire} {latch}
// {pause} name the key bound to that action, and [Name] draws the texture of
// that name as a small picture. A line that cannot be used is skipped and
// noted in problems; the rest of the file still counts.
#pragma once

#include "world/Vector2.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct Sign {
  Vector2 position;
  std::string text;
  int line = 0; // in the side file, 1-based
};

struct LevelScene {
  static constexpr const char *defaultNearBackdrop = "Background1";
  static constexpr const char *defaultFarBackdrop = "Background2";
  static constexpr const char *defaultMusic = "sounds/BackgroundMusic.ogg";
  // Bounds no real scene meets.
  static constexpr std::size_t maxBytes = 256 * 1024;
  static constexpr std::size_t maxSigns = 500;
  static constexpr std::size_t maxTextBytes = 400;

  std::string nearBackdrop = defaultNearBackdrop;
  std::string farBackdrop = defaultFarBackdrop;
  std::string music = defaultMusic; // relative to the data, as the engine names it
  std::vector<Sign> signs;
  // "levels/Level1.scene:4: ..." for each line skipped, and a file that
  // could not be read at all.
  std::vector<std::string> problems;
};

// The scene text of source (named in problems). Music names are checked
// against the shipped sounds/ folder.
LevelScene parseScene(std::string_view text, const std::string &source);
// Never throws: no file gives the defaults without a problem; a file that is
// not a regular file, or is too large, gives the defaults with one.
LevelScene readScene(const std::string &path);

// The side file of a level file: its name with ".txt" (or nothing) replaced
// by ".scene".
std::string sceneFileFor(const std::string &levelPath);
// The scene of level n: the player's own levels/LevelN.scene when there is
// one, else the shipped one.
std::string sceneReadPath(int levelNumber);
