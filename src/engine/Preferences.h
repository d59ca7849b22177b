// The player's settings as the running engine has them, for the screens that
// show and change them. Every change applies at once; in a window it is also
// saved to the settings file at once (engine/Settings.h, same rules as the
// engine-wide keys). A headless engine starts from the defaults and never
// reads or writes the file, nor the player's other files. These throw Error when no engine is running.
#pragma once

#include "engine/Bindings.h"
#include "engine/Coordinate.h"
#include "engine/Settings.h"

#include <map>
#include <string>
#include <vector>

namespace Zeni {

const Settings &get_settings();

bool is_fullscreen();
void set_fullscreen(bool on);
// Whole multiples of the picture only (sharp pixels) or any scale (smooth).
void set_integer_scaling(bool on);
// The window's size when it is not fullscreen, clamped to the display's usable
// area; in fullscreen it is kept for when the window leaves it.
void set_window_size(int width, int height);
// The window's size when not fullscreen (window units); headless the picture's.
Point2i windowed_size();
// The window sizes worth offering: the picture's own and its whole and half
// multiples that fit the display's usable area, smallest first.
std::vector<Point2i> window_size_presets();

void set_sound(int music_percent, int effects_percent, bool muted);
void set_bindings(const Bindings &bindings);
void set_assists(const Assists &assists);

// Headless, the player's own files (progress, records) are kept here, by
// path, for the run, and those on disk neither read nor written, as with the
// settings: scripted runs do not depend on one another. Null in a window.
std::map<std::string, std::string> *headless_player_files();

// What the player now uses for an action, for texts that name it: "J",
// "Space", "Left Ctrl"; "X", "Start", "D-pad left".
std::string bound_key_label(Action action);
std::string bound_button_label(Action action);
// Whether the player's last press came from a gamepad (never headless), so
// texts that name a control name the pad's.
bool pad_in_use();

} // namespace Zeni
