// Engine errors. Every failure the engine reports derives from Zeni::Error and
// carries a message naming what went wrong (the file, the asset name).
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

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

// Text from a file or the command line, made safe to print: in double quotes,
// with control characters, bytes that are not UTF-8, the quote and the
// backslash escaped (\n, \t, \", \\, \xNN), so a name can neither steer a
// terminal nor fake the end of the quotes. Text longer than quoted_limit
// bytes is cut at a character boundary, marked with "…" and followed by its
// length: "abc…" (104857600 bytes).
std::string quoted(std::string_view text);
inline constexpr std::size_t quoted_limit = 200;

} // namespace Zeni
