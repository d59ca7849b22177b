/*
 * Builds input events, turns SDL2 key, modifier and button codes into the engine's SDL 1.2 style
 * numbers, and reads and writes input scripts as text. read_input_script opens the source and
 * parse_input_script takes it line by line, using key_from_name and mod_from_text for the key
 * words. format_scripted_event writes the same line form through key_name and mod_text. Both
 * directions share the name tables, so a change to one side needs its match on the other. A
 * malformed line throws an Error that gives the source and line number.
 */
#include "engine/Input.h"

#include "engine/Error.h"
#include "engine/Files.h"
#include "engine/Parse.h"
#include "engine/Translate.h"

#include <SDL.h>

#include <array>
#include <cctype>
#include <iostream>
#include <limits>
#include <memory>
#include <sstream>
#include <utility>

namespace Zeni {

Event Event::key_down(int sym, int mod) {
  Event e;
  e.type = Event_Type::Key_Down;
  e.key = Key_Event{true, sym, mod};
  return e;
}

Event Event::key_up(int sym, int mod) {
  Event e;
  e.type = Event_Type::Key_Up;
  e.key = Key_Event{false, sym, mod};
  return e;
}

Event Event::mouse_move(int x, int y) {
  Event e;
  e.type = Event_Type::Mouse_Motion;
  // The relative movement is left at zero; only the absolute position is known here.
  e.motion = Mouse_Motion_Event{x, y, 0, 0};
  return e;
}

Event Event::mouse_down(int button, int x, int y) {
  Event e;
  e.type = Event_Type::Mouse_Button_Down;
  e.button = Mouse_Button_Event{true, button, x, y};
  return e;
}

Event Event::mouse_up(int button, int x, int y) {
  Event e;
  e.type = Event_Type::Mouse_Button_Up;
  e.button = Mouse_Button_Event{false, button, x, y};
  return e;
}

Event Event::quit() {
  // Relies on a default-constructed Event being a quit event; a new default type would need
  // setting here.
  return Event{};
}

Event Event::active(bool gained) {
  Event e;
  e.type = Event_Type::Active;
  e.window.gained = gained;
  return e;
}

Event Event::resize(int width, int height) {
  Event e;
  e.type = Event_Type::Resize;
  e.window.width = width;
  e.window.height = height;
  return e;
}

Event Event::expose() {
  Event e;
  e.type = Event_Type::Expose;
  return e;
}

Event Event::text_input(std::string text) {
  Event e;
  e.type = Event_Type::Text_Input;
  e.text = std::move(text);
  return e;
}

Event Event::drop_file(std::string path) {
  Event e;
  e.type = Event_Type::Drop_File;
  e.text = std::move(path);
  return e;
}

// One builder serves the axis, ball, hat and button types. The caller picks the type, and on_event
// passes xrel and yrel on for a ball only.
Event Event::joystick(Event_Type type, int which, int index, int value, int xrel, int yrel) {
  Event e;
  e.type = type;
  e.joy = Joystick_Event{which, index, value, xrel, yrel};
  return e;
}

// Codes up to 255 are settled by range and the larger ones by the switch. A key that is not
// listed, or a negative code, becomes Key::Unknown.
int translate_sdl2_key(int code) {
  // ASCII keys (and SDL 1.2's "world" keys 160..255) keep their code.
  if (code >= 0 && code <= 255) {
    // Letter keys have lower case symbols only: 'A' (65) becomes 'a' (97).
    if (code >= 'A' && code <= 'Z') return code - 'A' + 'a';
    // Codes 128 to 159 lie between ASCII and the world keys and stand for no key.
    if (code < 128 || code >= 160) return code;
    return Key::Unknown;
  }
  // Keypad digits and function keys are runs of consecutive symbols counted from KP0 and F1, so F4
  // is F1 + 3. The name table below counts in the same way.
  switch (code) {
  case SDLK_KP_0:
    return Key::KP0;
  case SDLK_KP_1:
    return Key::KP0 + 1;
  case SDLK_KP_2:
    return Key::KP0 + 2;
  case SDLK_KP_3:
    return Key::KP0 + 3;
  case SDLK_KP_4:
    return Key::KP0 + 4;
  case SDLK_KP_5:
    return Key::KP0 + 5;
  case SDLK_KP_6:
    return Key::KP0 + 6;
  case SDLK_KP_7:
    return Key::KP0 + 7;
  case SDLK_KP_8:
    return Key::KP0 + 8;
  case SDLK_KP_9:
    return Key::KP0 + 9;
  case SDLK_KP_PERIOD:
    return Key::KPPeriod;
  case SDLK_KP_DIVIDE:
    return Key::KPDivide;
  case SDLK_KP_MULTIPLY:
    return Key::KPMultiply;
  case SDLK_KP_MINUS:
    return Key::KPMinus;
  case SDLK_KP_PLUS:
    return Key::KPPlus;
  case SDLK_KP_ENTER:
    return Key::KPEnter;
  case SDLK_KP_EQUALS:
    return Key::KPEquals;
  case SDLK_UP:
    return Key::Up;
  case SDLK_DOWN:
    return Key::Down;
  case SDLK_RIGHT:
    return Key::Right;
  case SDLK_LEFT:
    return Key::Left;
  case SDLK_INSERT:
    return Key::Insert;
  case SDLK_HOME:
    return Key::Home;
  case SDLK_END:
    return Key::End;
  case SDLK_PAGEUP:
    return Key::PageUp;
  case SDLK_PAGEDOWN:
    return Key::PageDown;
  case SDLK_F1:
    return Key::F1;
  case SDLK_F2:
    return Key::F1 + 1;
  case SDLK_F3:
    return Key::F1 + 2;
  case SDLK_F4:
    return Key::F1 + 3;
  case SDLK_F5:
    return Key::F1 + 4;
  case SDLK_F6:
    return Key::F1 + 5;
  case SDLK_F7:
    return Key::F1 + 6;
  case SDLK_F8:
    return Key::F1 + 7;
  case SDLK_F9:
    return Key::F1 + 8;
  case SDLK_F10:
    return Key::F1 + 9;
  case SDLK_F11:
    return Key::F1 + 10;
  case SDLK_F12:
    return Key::F1 + 11;
  case SDLK_F13:
    return Key::F1 + 12;
  case SDLK_F14:
    return Key::F1 + 13;
  case SDLK_F15:
    return Key::F1 + 14;
  case SDLK_NUMLOCKCLEAR:
    return Key::NumLock;
  case SDLK_CAPSLOCK:
    return Key::CapsLock;
  case SDLK_SCROLLLOCK:
    return Key::ScrollLock;
  case SDLK_RSHIFT:
    return Key::RShift;
  case SDLK_LSHIFT:
    return Key::LShift;
  case SDLK_RCTRL:
    return Key::RCtrl;
  case SDLK_LCTRL:
    return Key::LCtrl;
  case SDLK_RALT:
    return Key::RAlt;
  case SDLK_LALT:
    return Key::LAlt;
  case SDLK_LGUI:
    return Key::LSuper;
  case SDLK_RGUI:
    return Key::RSuper;
  case SDLK_MODE:
    return Key::Mode;
  case SDLK_APPLICATION:
    return 314; // compose
  case SDLK_HELP:
    return Key::Help;
  case SDLK_PRINTSCREEN:
    return Key::Print;
  case SDLK_SYSREQ:
    return Key::SysReq;
  case SDLK_PAUSE:
    return Key::Pause;
  case SDLK_MENU:
    return Key::Menu;
  case SDLK_POWER:
    return 320;
  case SDLK_UNDO:
    return 322;
  case SDLK_CLEAR:
    return Key::Clear;
  // This key and the keypad comma share the symbol of the ordinary key, so a state cannot tell the
  // two apart.
  case SDLK_KP_CLEAR:
    return Key::Clear;
  case SDLK_KP_COMMA:
    return Key::Comma;
  case SDLK_KP_EQUALSAS400:
    return Key::KPEquals;
  default:
    return Key::Unknown;
  }
}

// Bits outside the mask are dropped, so an SDL2 modifier the engine does not know never reaches a
// state.
int translate_sdl2_mod(int mod) {
  // SDL2 kept SDL 1.2's bit layout for these; the GUI keys sit where Meta was.
  return mod & (Mod::Shift | Mod::Ctrl | Mod::Alt | Mod::LMeta | Mod::RMeta | Mod::Num | Mod::Caps | 0x4000);
}

// SDL 1.2 reports the wheel as buttons 4 and 5, so SDL2's two side buttons, which carry those
// numbers, move to 6 and 7. Other numbers pass unchanged.
int translate_sdl2_button(int button) {
  switch (button) {
  case 1:
    return 1;
  case 2:
    return 2;
  case 3:
    return 3;
  case 4:
    return 6;
  case 5:
    return 7;
  default:
    return button;
  }
}

namespace {

// The names are part of the script format: renaming an entry makes scripts that use the old name
// unreadable. Both lookups take the first match, so if two entries had the same symbol, the
// earlier name would be the one written.
const std::vector<std::pair<int, std::string>> &named_keys() {
  static const std::vector<std::pair<int, std::string>> table = [] {
    std::vector<std::pair<int, std::string>> t = {
        {Key::Unknown, "Unknown"},
        {Key::Backspace, "Backspace"},
        {Key::Tab, "Tab"},
        {Key::Clear, "Clear"},
        {Key::Return, "Return"},
        {Key::Pause, "Pause"},
        {Key::Escape, "Escape"},
        {Key::Space, "Space"},
        {Key::Delete, "Delete"},
        {Key::KPPeriod, "KPPeriod"},
        {Key::KPDivide, "KPDivide"},
        {Key::KPMultiply, "KPMultiply"},
        {Key::KPMinus, "KPMinus"},
        {Key::KPPlus, "KPPlus"},
        {Key::KPEnter, "KPEnter"},
        {Key::KPEquals, "KPEquals"},
        {Key::Up, "Up"},
        {Key::Down, "Down"},
        {Key::Right, "Right"},
        {Key::Left, "Left"},
        {Key::Insert, "Insert"},
        {Key::Home, "Home"},
        {Key::End, "End"},
        {Key::PageUp, "PageUp"},
        {Key::PageDown, "PageDown"},
        {Key::NumLock, "NumLock"},
        {Key::CapsLock, "CapsLock"},
        {Key::ScrollLock, "ScrollLock"},
        {Key::RShift, "RShift"},
        {Key::LShift, "LShift"},
        {Key::RCtrl, "RCtrl"},
        {Key::LCtrl, "LCtrl"},
        {Key::RAlt, "RAlt"},
        {Key::LAlt, "LAlt"},
        {Key::RMeta, "RMeta"},
        {Key::LMeta, "LMeta"},
        {Key::LSuper, "LSuper"},
        {Key::RSuper, "RSuper"},
        {Key::Mode, "Mode"},
        {Key::Help, "Help"},
        {Key::Print, "Print"},
        {Key::SysReq, "SysReq"},
        {Key::Break, "Break"},
        {Key::Menu, "Menu"},
    };
    // Appended rather than "KP" + ...: g++ 12 warns wrongly about the latter.
    for (int i = 0; i < 10; ++i) t.emplace_back(Key::KP0 + i, std::string("KP").append(std::to_string(i)));
    // The names count from 1 and the symbols from 0: i = 3 gives F1 + 3 the name "F4".
    for (int i = 0; i < 15; ++i) t.emplace_back(Key::F1 + i, std::string("F").append(std::to_string(i + 1)));
    return t;
  }();
  return table;
}

bool parse_int(const std::string &text, long &out) {
  return parse_whole(text, out) == Parse_Status::ok;
}

std::string lower(std::string s) {
  // The cast to unsigned char is needed because tolower is undefined for negative values, which a
  // plain char can hold for bytes above 127.
  for (char &c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The order matters. The first ten entries are the names mod_text writes; the last three are
// shorthands for reading only, and each means the left key. A new modifier goes before the
// shorthands, and the count in mod_text must grow with it.
const std::vector<std::pair<std::string, int>> &mod_names() {
  static const std::vector<std::pair<std::string, int>> t = {
      {"lshift", Mod::LShift}, {"rshift", Mod::RShift}, {"lctrl", Mod::LCtrl},  {"rctrl", Mod::RCtrl},
      {"lalt", Mod::LAlt},     {"ralt", Mod::RAlt},     {"lmeta", Mod::LMeta},  {"rmeta", Mod::RMeta},
      {"num", Mod::Num},       {"caps", Mod::Caps},     {"shift", Mod::LShift}, {"ctrl", Mod::LCtrl},
      {"alt", Mod::LAlt}};
  return t;
}

// Reads either one number from 0 to 65535 or names joined by '+', in any case. The result is -1
// for anything unknown, which no valid mask can be. "LCtrl+alt" gives Mod::LCtrl | Mod::LAlt.
int mod_from_text(const std::string &text) {
  long number = 0;
  if (parse_int(text, number)) return number >= 0 && number <= 0xFFFF ? static_cast<int>(number) : -1;
  int mod = 0;
  std::stringstream parts(text);
  std::string part;
  while (std::getline(parts, part, '+')) {
    bool found = false;
    for (const auto &[name, bit] : mod_names()) {
      if (lower(part) == name) {
        mod |= bit;
        found = true;
        break;
      }
    }
    // One unknown part spoils the whole text. An empty part, as in "lctrl++lalt", matches no name
    // and ends here too.
    if (!found) return -1;
  }
  return mod;
}

// Writes the names of the set bits joined by '+', in table order. Zero gives an empty string, so
// format_scripted_event leaves the word out in that case.
std::string mod_text(int mod) {
  std::string out;
  int rest = mod;
  // Stops before the three shorthands; otherwise the left shift bit would come out as
  // "lshift+shift".
  for (std::size_t i = 0; i < 10; ++i) {
    const auto &[name, bit] = mod_names()[i];
    if (mod & bit) {
      if (!out.empty()) out += '+';
      out += name;
      rest &= ~bit;
    }
  }
  // Some bit has no name, so the whole mask is written as a number, named bits included, and
  // nothing is lost on reading back.
  if (rest) return std::to_string(mod);
  return out;
}

} // namespace

// Tries the table, then the character itself, then a number: 97 gives "a", 65 gives "65" and 5
// gives "05". The result must not contain a space, because the script reader splits lines into
// words there; hence the character range starts above 32.
std::string key_name(int sym) {
  for (const auto &[value, name] : named_keys()) {
    if (value == sym) return name;
  }
  // A character reads back as its lower case key: a capital is written as
  // its number.
  if (sym > 32 && sym < 127 && !std::isupper(sym)) return std::string(1, static_cast<char>(sym));
  // One digit alone names the digit's key: a symbol below 10 keeps a leading
  // zero so that it reads back as itself.
  return (sym >= 0 && sym < 10 ? "0" : "") + std::to_string(sym);
}

// Reads what key_name writes, and also capitals and names in any case. Returns -1 for an unknown
// name, so callers test for a negative result.
int key_from_name(const std::string &name) {
  // A single character is that key ("5" is the digit key, not symbol 5).
  if (name.size() == 1) {
    const unsigned char c = static_cast<unsigned char>(name[0]);
    // "A" and "a" both give 97, since a key has no capital symbol of its own.
    if (c > 32 && c < 127) return std::tolower(c);
    return -1;
  }
  long number = 0;
  // Only texts of two or more characters get this far, so "05" is symbol 5 and "65" stays 65
  // without being turned to lower case.
  if (parse_int(name, number)) return number >= 0 && number <= 0xFFFF ? static_cast<int>(number) : -1;
  const std::string wanted = lower(name);
  for (const auto &[value, text] : named_keys()) {
    if (lower(text) == wanted) return value;
  }
  return -1;
}

namespace {

// One line of at most limit bytes, without its '\n'. False at the end of the
// input; too_long when the line goes on past the limit (the rest is not read).
bool read_line(std::streambuf &in, std::string &line, std::size_t limit, bool &too_long) {
  line.clear();
  too_long = false;
  int c = in.sbumpc();
  // Only an end before the first byte counts as the end of input. A last line without '\n' is
  // still returned, and a final '\n' does not add an empty line.
  if (c == std::char_traits<char>::eof()) return false;
  while (c != std::char_traits<char>::eof() && c != '\n') {
    // Tested before the byte is added, so a line of exactly limit bytes passes and only one more
    // byte makes it too long. Memory use stays bounded whatever the input holds.
    if (line.size() == limit) {
      too_long = true;
      return true;
    }
    line += static_cast<char>(c);
    c = in.sbumpc();
  }
  return true;
}

// A whole number from low to high.
bool parse_in(const std::string &text, long low, long high, long &out) {
  // The bounds are checked as part of parsing, so the casts to int made later from these values
  // lose nothing.
  return parse_whole(text, out, low, high) == Parse_Status::ok;
}

} // namespace

// Returns the events in the order of their lines; the frame numbers are neither sorted nor
// required to rise. The first bad line throws, so a caller gets the whole script or nothing.
std::vector<Scripted_Event> parse_input_script(std::istream &in, const std::string &source) {
  std::vector<Scripted_Event> events;
  // The usual FILE:LINE form, unless the name itself needs escaping.
  const std::string quoted_source = Zeni::quoted(source);
  // Quoting adds two marks, so a result exactly two characters longer had nothing escaped and the
  // bare name can be shown.
  const std::string where = quoted_source.size() == source.size() + 2 ? source : quoted_source;
  std::string line;
  long line_number = 0;
  bool too_long = false;
  constexpr long int_low = std::numeric_limits<int>::min(), int_high = std::numeric_limits<int>::max();
  const std::string coordinates =
      " (X and Y from " + std::to_string(int_low) + " to " + std::to_string(int_high) + ")";
  // Reads from the stream's buffer rather than with std::getline, which would store a line of any
  // length before its size could be tested.
  while (in.rdbuf() && read_line(*in.rdbuf(), line, max_script_line_bytes, too_long)) {
    ++line_number;
    // Captures by reference, so the message shows the line and number current at the time of the
    // throw.
    const auto bad = [&](const std::string &why) {
      return Error(where + ":" + std::to_string(line_number) + ": " + why + ": " + Zeni::quoted(line));
    };
    if (too_long) throw bad("a line longer than " + std::to_string(max_script_line_bytes) + " bytes");
    // Blank and comment lines count too, because this comes before they are skipped. Exactly
    // max_script_lines lines are accepted.
    if (line_number > max_script_lines)
      throw Error(where + ": more than " + std::to_string(max_script_lines) + " lines");
    // Lets scripts with Windows line ends read the same; otherwise the '\r' would become part of a
    // text or path.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    // A word read with >> is never empty, so its first character exists. '#' starts a comment only
    // as the first character of the first word; later in a line it is ordinary text.
    if (w.empty() || w[0][0] == '#') continue;

    Scripted_Event scripted;
    // Frames count from 1, so 0 is refused.
    if (!parse_in(w[0], 1, std::numeric_limits<long>::max(), scripted.frame))
      throw bad("expected a frame number from 1 to " + std::to_string(std::numeric_limits<long>::max()));
    if (w.size() < 2) throw bad("expected an event after the frame number");
    const std::string &kind = w[1];
    long a = 0, b = 0, c = 0;
    if (kind == "key-down" || kind == "key-up") {
      if (w.size() < 3 || w.size() > 4) throw bad("expected " + kind + " SYM [MODS]");
      const int sym = key_from_name(w[2]);
      if (sym < 0)
        throw bad("unknown key symbol " + Zeni::quoted(w[2]) + " (a name or a number from 0 to 65535)");
      // The modifiers are optional and default to none, matching the writer, which leaves them out
      // when zero.
      const int mod = w.size() == 4 ? mod_from_text(w[3]) : 0;
      if (mod < 0)
        throw bad("unknown modifiers " + Zeni::quoted(w[3]) + " (names or a number from 0 to 65535)");
      scripted.event = kind == "key-down" ? Event::key_down(sym, mod) : Event::key_up(sym, mod);
    } else if (kind == "mouse-move") {
      // Negative coordinates are accepted. The word count is tested first, because w[2] and w[3]
      // may not exist.
      if (w.size() != 4 || !parse_in(w[2], int_low, int_high, a) || !parse_in(w[3], int_low, int_high, b))
        throw bad("expected mouse-move X Y" + coordinates);
      scripted.event = Event::mouse_move(static_cast<int>(a), static_cast<int>(b));
    } else if (kind == "mouse-down" || kind == "mouse-up") {
      if (w.size() != 5 || !parse_in(w[2], 1, 255, a) || !parse_in(w[3], int_low, int_high, b) ||
          !parse_in(w[4], int_low, int_high, c))
        throw bad("expected " + kind + " BUTTON X Y (BUTTON from 1 to 255," + coordinates.substr(2));
      scripted.event = kind == "mouse-down"
                           ? Event::mouse_down(static_cast<int>(a), static_cast<int>(b), static_cast<int>(c))
                           : Event::mouse_up(static_cast<int>(a), static_cast<int>(b), static_cast<int>(c));
    } else if (kind == "quit") {
      // Extra words are an error rather than ignored, so a mistyped line does not pass as a valid
      // event.
      if (w.size() != 2) throw bad("expected nothing after quit");
      scripted.event = Event::quit();
    } else if (kind == "focus-lost" || kind == "focus-gained") {
      if (w.size() != 2) throw bad("expected nothing after " + kind);
      scripted.event = Event::active(kind == "focus-gained");
    } else if (kind == "text" || kind == "drop") {
      // The rest of the line after one space, spaces and all.
      const std::size_t at = line.find(kind, line.find(w[0]) + w[0].size()) + kind.size();
      // Cut from the line itself because the word list has lost the spacing. In "12 text  hi" the
      // search starts at 2, after the frame number, finds the kind at 3 and sets at to 7; the rest
      // from 8 is " hi", with its second space kept.
      const std::string rest = at < line.size() ? line.substr(at + 1) : "";
      // A line that ends at the kind, or after one space, has nothing to deliver.
      if (rest.empty()) throw bad(kind == "text" ? "expected text TEXT" : "expected drop PATH");
      scripted.event = kind == "text" ? Event::text_input(rest) : Event::drop_file(rest);
    } else {
      throw bad("unknown event " + Zeni::quoted(kind));
    }
    events.push_back(scripted);
  }
  if (in.bad()) throw Error("Cannot read input script " + Zeni::quoted(source));
  return events;
}

std::vector<Scripted_Event> read_input_script(const std::string &path) {
  // "-": standard input, which the user names and so may be a pipe.
  if (path == "-") return parse_input_script(std::cin, "standard input");
  // Anything else only as a regular file: a FIFO could wait for ever, and a
  // device such as /dev/zero never ends.
  const std::unique_ptr<std::istream> in =
      descriptor_stream(open_regular_file(path, tr_noop("input script")));
  // The path doubles as the source name in error messages. The stream is owned here and is
  // released even if parsing throws.
  return parse_input_script(*in, path);
}

// Gives one script line without a line break, or an empty string for an event that has no script
// form, which the caller must not write out. Key 'a' pressed with left shift on frame 12 gives "12
// key-down a lshift".
std::string format_scripted_event(long frame, const Event &event) {
  std::string out = std::to_string(frame) + " ";
  switch (event.type) {
  case Event_Type::Key_Down:
  case Event_Type::Key_Up:
    out += event.type == Event_Type::Key_Down ? "key-down " : "key-up ";
    out += key_name(event.key.sym);
    // Left out when zero; an empty modifier word would only add a trailing space.
    if (event.key.mod) out.append(" ").append(mod_text(event.key.mod));
    break;
  case Event_Type::Mouse_Motion:
    out += "mouse-move " + std::to_string(event.motion.x) + " " + std::to_string(event.motion.y);
    break;
  case Event_Type::Mouse_Button_Down:
  case Event_Type::Mouse_Button_Up:
    out += event.type == Event_Type::Mouse_Button_Down ? "mouse-down " : "mouse-up ";
    // Button first and then the position, the order in which the reader takes them.
    out += std::to_string(event.button.button) + " " + std::to_string(event.button.x) + " " +
           std::to_string(event.button.y);
    break;
  case Event_Type::Quit:
    out += "quit";
    break;
  case Event_Type::Active:
    out += event.window.gained ? "focus-gained" : "focus-lost";
    break;
  case Event_Type::Text_Input:
  case Event_Type::Drop_File:
    // A line break would end the line early; SDL sends none in either.
    if (event.text.empty() || event.text.find_first_of("\r\n") != std::string::npos) return {};
    // Written without quotes or escapes: the reader takes everything after one space, so leading
    // spaces in the text survive.
    out += (event.type == Event_Type::Text_Input ? "text " : "drop ") + event.text;
    break;
  default:
    // Joystick and window-size events change nothing a replay needs: the
    // keys a gamepad stands for are recorded as keys.
    return {};
  }
  return out;
}

} // namespace Zeni
