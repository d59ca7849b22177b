#include "harness/GameBinary.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace harness {

bool GameRun::clean() const {
  return output.find("Sanitizer") == std::string::npos && output.find("runtime error") == std::string::npos;
}

GameRun runGameWith(const std::string &arguments) {
  const std::string command =
      std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -s KILL 120 ") + VELQUOR_GAME_BINARY +
      " " + arguments + " > run.txt 2>&1";
  const int status = std::system(command.c_str());
  GameRun run;
  if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
  std::ifstream in("run.txt");
  std::ostringstream text;
  text << in.rdbuf();
  run.output = text.str();
  return run;
}

GameRun runGame(const std::string &inputScript, long frames) {
  std::ofstream("input.txt") << inputScript;
  return runGameWith("--headless --seed 1 --step-ms 16 --frames " + std::to_string(frames) +
                     " --input input.txt");
}

} // namespace harness
