// Engine errors. Every failure the engine reports derives from Zeni::Error and
// carries a message naming what went wrong (the file, the asset name).
#pragma once

#include <stdexcept>
#include <string>

namespace Zeni {

class Error : public std::runtime_error {
public:
  explicit Error(const std::string &message) : std::runtime_error(message) {}
};

// Raised by Game::pop_state on an empty stack.
class Zero_Gamestate : public Error {
public:
  Zero_Gamestate() : Error("Zeni Gamestate State is Empty") {}
};

// Raised to end the main loop: window close, Alt+F4, the title menu's Quit.
class Quit_Event : public Error {
public:
  Quit_Event() : Error("Quit Event Detected") {}
};

} // namespace Zeni
