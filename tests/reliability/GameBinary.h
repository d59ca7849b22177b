// Runs the game binary headless in the current directory with a scripted
// input (the --input format), for a bounded number of frames, and gathers
// its exit code and everything it printed.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace velquor_test {

struct GameRun {
  int exitCode = -1; // -1: ended by a signal
  std::string output;

  // No sanitizer report and no crash message in what the game printed.
  bool clean() const {
    return output.find("Sanitizer") == std::string::npos && output.find("runtime error") == std::string::npos;
  }
};

inline GameRun runGame(const std::string &inputScript, long frames = 10) {
  std::ofstream("input.txt") << inputScript;
  const std::string command =
      std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -s KILL 120 ") + VELQUOR_GAME_BINARY +
      " --headless --seed 1 --step-ms 16 --frames " + std::to_string(frames) +
      " --input input.txt > run.txt 2>&1";
  const int status = std::system(command.c_str());
  GameRun run;
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  std::ifstream in("run.txt");
  std::ostringstream text;
  text << in.rdbuf();
  run.output = text.str();
  return run;
}

} // namespace velquor_test
