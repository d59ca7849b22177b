// A line of text being typed: a level's name, a pack's author. The screen
// that shows one hands it the text the window receives (Text_Input events,
// which arrive only while text input is on) and the keys; the field takes
// printable characters up to its length, Backspace, Ctrl+V, Return and
// Escape. Text is UTF-8; lengths count characters, not bytes.
#pragma once

#include "engine/Coordinate.h"
#include "engine/Events.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace Zeni {

// Text input (SDL's: typed characters, through the desktop's input method
// where it has one) for the window. Off from the engine's start, so that
// keys are only keys; a screen turns it on while a field takes text.
// Headless only the flag changes.
void start_text_input();
void stop_text_input();
bool text_input_on();

// The characters of a UTF-8 text (a broken sequence counts as one each).
std::size_t utf8_length(const std::string &text);

class Text_Field {
public:
  enum class Key_Result { Ignored, Edited, Accepted, Cancelled };

  explicit Text_Field(std::size_t max_chars = 40, std::string text = "");

  const std::string &text() const { return text_; }
  // Keeps what fits of the valid UTF-8 printable characters.
  void set_text(const std::string &text);
  // Appends what fits of it: control characters and broken UTF-8 are
  // dropped. False when nothing was taken.
  bool type(const std::string &utf8);
  // Backspace takes back one character, Ctrl+V types the clipboard's first
  // line, Return accepts and Escape cancels (each on the press); every other
  // key is Ignored, so the screen may use it (letters typed arrive as text).
  Key_Result on_key(const Key_Event &event);

  // A white box with the text in black and a caret after it (blinking with
  // now_ms), in the named font; the end of a text too long for the box
  // shows.
  void render(const std::string &font, const Point2f &upper_left, const Point2f &lower_right,
              std::uint64_t now_ms) const;

  std::size_t max_chars() const { return max_chars_; }

private:
  std::size_t max_chars_;
  std::string text_;
};

} // namespace Zeni
