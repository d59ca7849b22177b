// Velquor: starts the engine with the game's bootstrap state (which opens a
// level given with --play FILE or --edit FILE over the title menu), or
// checks a level file (--check-level FILE) and reports what is wrong with it.
#include "engine/Engine.h"
#include "engine/Translate.h"
#include "game/Launch.h"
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
        std::cerr << Zeni::tr("Option --check-level expects a level file (see --help)") << '\n';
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
  const Launch launch = readLaunch(rest);
  if (!launch.error.empty()) {
    std::cerr << launch.error << '\n';
    return 2;
  }
  // The engine sees the other options; the bootstrap reads these again from
  // the whole command line and opens the file over the title menu.
  std::vector<std::string> engineArgs{argc > 0 ? argv[0] : "velquor"};
  engineArgs.insert(engineArgs.end(), launch.rest.begin(), launch.rest.end());
  std::vector<char *> engineArgv;
  for (std::string &arg : engineArgs) engineArgv.push_back(arg.data());
  engineArgv.push_back(nullptr);
  const std::vector<std::string> whole(argv, argv + argc);
  return Zeni::run_main(static_cast<int>(engineArgs.size()), engineArgv.data(),
                        [&whole](const std::vector<std::string> &) -> Zeni::Gamestate {
                          return std::make_shared<Zeni::Gamestate_One>(whole);
                        });
}
