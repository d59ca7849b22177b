// The system clipboard's text (UTF-8), through SDL. Without SDL's video (a
// headless run) the text is kept in the process instead, so that copying and
// pasting between the game's own screens still works and tests can see it.
#pragma once

#include <string>

namespace Zeni {

// False when the system refused the text (it is then not on the clipboard).
bool set_clipboard_text(const std::string &text);
// "" when the clipboard holds no text.
std::string clipboard_text();

} // namespace Zeni
