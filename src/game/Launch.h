// What the command line asks the game to open at once: --play FILE plays a
// level file, --edit FILE edits one (a file not there yet is a new level,
// made by the first save). Either opens over the title menu.
#pragma once

#include <string>
#include <vector>

struct Launch {
  std::string play; // absolute path, or ""
  std::string edit;
  // The arguments that are not these options, in order.
  std::vector<std::string> rest;
  // A misuse of the options ("" when none): the message to print.
  std::string error;
};

// Reads --play FILE, --play=FILE, --edit FILE, --edit=FILE out of args
// (without the program's name); a file is checked here: one to play must be
// a regular file, one to edit a regular file or nothing at all in a folder
// that exists.
Launch readLaunch(const std::vector<std::string> &args);
// Pushes what launch asks for over the title menu on top of the stack.
void openLaunch(const Launch &launch);
