// Runs the game binary in the current directory under a kill timer with the
// dummy video and audio drivers, and gathers its exit code and everything it
// printed.
#pragma once

#include <string>

namespace harness {

struct GameRun {
  int exitCode = -1; // -1: ended by a signal
  std::string output;

  // No sanitizer report and no crash message in what the game printed.
  bool clean() const;
};

// The binary with these arguments; standard output and error together.
GameRun runGameWith(const std::string &arguments);
// Headless, seed 1, 16 ms steps, the input script for a bounded number of
// frames.
GameRun runGame(const std::string &inputScript, long frames = 10);

} // namespace harness
