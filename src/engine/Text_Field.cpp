/*
 * Edits one line of UTF-8 text and keeps the process-wide switch for text input. Text enters the
 * field through type, whether typed, pasted or set from outside, and printable_char decides there
 * what may stay; so text_ holds whole valid characters, at most max_chars_ of them, which
 * Backspace relies on. on_key turns keys into edits or a verdict for the screen, and render draws
 * the text without changing it.
 */
#include "engine/Text_Field.h"

#include "engine/Clipboard.h"
#include "engine/Color.h"
#include "engine/Databases.h"
#include "engine/Video.h"

#include <SDL.h>

#include <utility>

namespace Zeni {

namespace {

// Records the wish even while SDL's video is not initialized, when start and stop leave SDL alone.
bool text_input = false;

// The byte length of the valid, printable UTF-8 character at text[at], or 0.
std::size_t printable_char(const std::string &text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x20 || lead == 0x7f) return 0;
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  std::uint32_t code = 0;
  if ((lead & 0xe0) == 0xc0) {
    length = 2;
    code = lead & 0x1f;
  } else if ((lead & 0xf0) == 0xe0) {
    length = 3;
    code = lead & 0x0f;
  } else if ((lead & 0xf8) == 0xf0) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xc0) != 0x80) return 0;
    // Each continuation byte adds six bits: 0xC3 0xA9 gives 3, then 3 << 6 | 0x29 = 233, which is
    // é.
    code = (code << 6) | (byte(at + i) & 0x3f);
  }
  // Overlong forms, surrogates, beyond Unicode, and the C1 controls.
  static constexpr std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  // least is indexed by length: 0xC0 0x80 decodes to 0, below the 0x80 that two bytes must reach.
  if (code < least[length] || (code >= 0xd800 && code <= 0xdfff) || code > 0x10ffff) return 0;
  if (code >= 0x80 && code < 0xa0) return 0;
  return length;
}

} // namespace

void start_text_input() {
  text_input = true;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StartTextInput();
}

void stop_text_input() {
  text_input = false;
  if (SDL_WasInit(SDL_INIT_VIDEO)) SDL_StopTextInput();
}

bool text_input_on() {
  return text_input;
}

std::size_t utf8_length(const std::string &text) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < text.size(); ++count) {
    const std::size_t n = printable_char(text, i);
    i += n ? n : 1;
  }
  return count;
}

Text_Field::Text_Field(std::size_t max_chars, std::string text) : max_chars_(max_chars) {
  set_text(text);
}

void Text_Field::set_text(const std::string &text) {
  text_.clear();
  type(text);
}

bool Text_Field::type(const std::string &utf8) {
  bool taken = false;
  // Counted once and then kept in step: with room for one more, "ab" adds the a and still returns
  // true.
  std::size_t length = utf8_length(text_);
  for (std::size_t i = 0; i < utf8.size() && length < max_chars_;) {
    const std::size_t n = printable_char(utf8, i);
    if (n == 0) {
      ++i;
      continue;
    }
    text_.append(utf8, i, n);
    i += n;
    ++length;
    taken = true;
  }
  return taken;
}

Text_Field::Key_Result Text_Field::on_key(const Key_Event &event) {
  if (!event.pressed) {
    // The releases of the field's own keys are its own too.
    switch (event.sym) {
    case Key::Backspace:
    case Key::Return:
    case Key::KPEnter:
    case Key::Escape:
      return Key_Result::Edited;
    default:
      return Key_Result::Ignored;
    }
  }
  switch (event.sym) {
  case Key::Backspace: {
    // Edited even with nothing to erase, so that the screen does not take the key for its own use.
    if (text_.empty()) return Key_Result::Edited;
    // Back over the continuation bytes to the start of the last character.
    std::size_t at = text_.size() - 1;
    while (at > 0 && (static_cast<unsigned char>(text_[at]) & 0xc0) == 0x80) --at;
    // For a followed by é (61 C3 A9) at stops at 1, and the a remains.
    text_.erase(at);
    return Key_Result::Edited;
  }
  case Key::Return:
  case Key::KPEnter:
    return Key_Result::Accepted;
  case Key::Escape:
    return Key_Result::Cancelled;
  case Key::V:
    if (event.mod & Mod::Ctrl) {
      const std::string pasted = clipboard_text();
      // With no line break find_first_of gives npos, and the whole text is typed.
      type(pasted.substr(0, pasted.find_first_of("\r\n")));
      return Key_Result::Edited;
    }
    return Key_Result::Ignored;
  default:
    return Key_Result::Ignored;
  }
}

void Text_Field::render(const std::string &font_name, const Point2f &upper_left, const Point2f &lower_right,
                        std::uint64_t now_ms) const {
  Video &video = get_Video();
  video.render_rectangle(upper_left, lower_right, Color(1.0f, 1.0f, 1.0f, 1.0f));
  const Font &font = get_Fonts()[font_name];
  const float margin = 6.0f;
  // The 4 leaves space for the caret, which starts 1 past the text and is 2 wide; a box 200 wide
  // has room for 184.
  const float room = lower_right.x - upper_left.x - 2.0f * margin - 4.0f;
  // The end of the text, where typing happens, stays in view.
  std::string shown = text_;
  while (!shown.empty() && font.get_text_width(shown) > room) {
    std::size_t n = printable_char(shown, 0);
    shown.erase(0, n ? n : 1);
  }
  const float top = (upper_left.y + lower_right.y - font.get_text_height()) / 2.0f;
  const Color black(1.0f, 0.0f, 0.0f, 0.0f);
  font.render_text(shown, Point2f(upper_left.x + margin, top), black);
  // The caret shows in alternate half seconds: on from 0 to 499, off from 500 to 999.
  if ((now_ms / 500) % 2 == 0) {
    const float x = upper_left.x + margin + font.get_text_width(shown) + 1.0f;
    video.render_rectangle(Point2f(x, top), Point2f(x + 2.0f, top + font.get_text_height()), black);
  }
}

} // namespace Zeni
