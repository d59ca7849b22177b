// Velquor: starts the engine with the game's bootstrap state, or checks a
// level file (--check-level FILE) and reports what is wrong with it.
#include "engine/Engine.h"
#include "engine/Translate.h"
#include "play/LevelCheck.h"

#include <iostream>
#include <memory>
#include <string>
#include <vector>

int main(int argc, char **argv) {
  Zeni::start_translation();
  std::vector<std::string> rest;
  std::string levelFile;
  bool checking = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--check-level") {
      if (i + 1 >= argc) {
        std::cerr << "Option --check-level expects a level file (see --help)\n";
        return 2;
      }
      checking = true;
      levelFile = argv[++i];
    } else if (arg.rfind("--check-level=", 0) == 0) {
      checking = true;
      levelFile = arg.substr(14);
    } else {
      rest.push_back(arg);
    }
  }
  if (checking) return runLevelCheck(levelFile, rest);
  return Zeni::run_main(argc, argv, [](const std::vector<std::string> &args) -> Zeni::Gamestate {
    return std::make_shared<Zeni::Gamestate_One>(args);
  });
}
