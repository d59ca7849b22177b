// Runs a game binary (the build's, unless told another) and gathers its
// exit status and what it printed: the one way tests start the game. The
// run has a kill timer, the dummy video and audio drivers unless the
// environment given says otherwise, and may first run shell set-up (limits,
// traps) in the shell that then becomes the game, so the status is the
// game's own.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace harness {

struct GameRun {
  int exitCode = -1;     // -1: ended by a signal
  int signal = 0;        // the signal that ended it, 0 when it exited
  bool timedOut = false; // the kill timer ended it
  std::string output;    // standard output, and standard error unless kept apart
  std::string errors;    // standard error, when kept apart

  // Exited by itself, and no sanitizer report and no crash message in what
  // the game printed.
  bool clean() const;
};

struct GameCommand {
  // Given to the binary as shell words ("--frames 3 --input 'a b.txt'").
  std::string arguments;
  std::filesystem::path binary;    // empty: the build's game
  std::filesystem::path directory; // empty: the current one
  // Variables set for the game over the current environment (after the
  // dummy video and audio drivers, so these may replace them).
  std::vector<std::pair<std::string, std::string>> environment;
  // Shell commands run first in the shell that becomes the game
  // ("ulimit -f 0;").
  std::string setup;
  // The game's own redirections, applied after the capture ("> /dev/full").
  std::string redirect;
  bool errorsApart = false;                                      // standard error into errors, not output
  std::chrono::milliseconds timeout = std::chrono::seconds(120); // then it is killed
};

GameRun runGame(const GameCommand &command);
// The build's game with these arguments; standard output and error together.
GameRun runGameWith(const std::string &arguments);
// Headless, seed 1, 16 ms steps, the input script (written to input.txt in
// the current directory) for a bounded number of frames.
GameRun runGame(const std::string &inputScript, long frames = 10);

} // namespace harness
