// Input translation and scripted input. SDL2 key codes and modifiers become
// the SDL 1.2 symbols of engine/Events.h. A script holds one event a line:
//   FRAME key-down SYM [MODS]   FRAME key-up SYM [MODS]
//   FRAME mouse-move X Y        FRAME mouse-down BUTTON X Y
//   FRAME mouse-up BUTTON X Y   FRAME quit
//   FRAME focus-lost            FRAME focus-gained
//   FRAME text TEXT             FRAME drop PATH
// TEXT (typed text) and PATH (a file dropped on the window) are the rest of
// the line after one space. SYM is a symbol number or a name ("Escape", "a",
// "F5"); MODS is a number or names joined by '+' ("lctrl+lalt"). Frames
// count from 1; blank lines and lines starting with '#' are ignored.
#pragma once

#include "engine/Events.h"

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

namespace Zeni {

int translate_sdl2_key(int sdl2_keycode);
int translate_sdl2_mod(int sdl2_mod);
// SDL2 mouse button (1 left, 2 middle, 3 right, 4 X1, 5 X2) to the SDL 1.2
// numbering (X1 and X2 become 6 and 7; 4 and 5 are the wheel).
int translate_sdl2_button(int sdl2_button);

// "Escape", "a", "F5", ...; the number as text when the symbol has no name.
std::string key_name(int sym);
// The symbol of a name or a number; -1 when unknown.
int key_from_name(const std::string &name);

struct Scripted_Event {
  long frame = 0;
  Event event;
};

// Bounds no real script meets, each an error naming the script.
inline constexpr std::size_t max_script_line_bytes = 64 * 1024;
inline constexpr long max_script_lines = 4000000;

// Throws Error naming source and the line number of a malformed line (a
// number out of range is one: X and Y are ints, BUTTON from 1 to 255).
std::vector<Scripted_Event> parse_input_script(std::istream &in, const std::string &source);
// path "-" is standard input; anything else must be a regular file.
std::vector<Scripted_Event> read_input_script(const std::string &path);
// One line in the script format, without the newline; empty for the events
// the format has no line for (joystick, window size, expose).
std::string format_scripted_event(long frame, const Event &event);

} // namespace Zeni
