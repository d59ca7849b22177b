// Velquor: starts the engine with the game's bootstrap state.
#include "engine/Engine.h"

#include <memory>

int main(int argc, char **argv) {
  return Zeni::run_main(argc, argv, [](const std::vector<std::string> &args) -> Zeni::Gamestate {
    return std::make_shared<Zeni::Gamestate_One>(args);
  });
}
