/*
 * Checks the translation of SDL2 keys, modifiers and mouse buttons into SDL 1.2 numbers, the text
 * forms of key symbols, and input scripts read and written as text. All of these share one
 * numbering of symbols: Return is 13 whether it arrives from SDL2 or stands as a number in a
 * script. The functions are called directly, without a window or an engine, and a malformed script
 * shows itself as an Error.
 */
#include "engine/Input.h"
#include "engine/Error.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <sstream>

using namespace Zeni;

// Keys that stand for a character keep its code, such as 97 for a. SDL2 numbers most others as a
// scancode with bit 30 set, so Up is 0x40000052 there and has to be mapped to 273. Keys without a
// counterpart, such as the audio and brightness keys, give 0.
TEST(KeyTranslationTest, MapsSdl2KeyCodesToSdl12Symbols) {
  const struct {
    int sdl2;
    int sdl12;
  } cases[] = {
      {SDLK_RETURN, 13},
      {SDLK_ESCAPE, 27},
      {SDLK_SPACE, 32},
      {SDLK_a, 97},
      {SDLK_z, 122},
      {SDLK_p, 112},
      {SDLK_0, 48},
      {SDLK_9, 57},
      {SDLK_BACKSPACE, 8},
      {SDLK_TAB, 9},
      {SDLK_DELETE, 127},
      {SDLK_MINUS, 45},
      {SDLK_UP, 273},
      {SDLK_DOWN, 274},
      {SDLK_RIGHT, 275},
      {SDLK_LEFT, 276},
      {SDLK_INSERT, 277},
      {SDLK_HOME, 278},
      {SDLK_END, 279},
      {SDLK_PAGEUP, 280},
      {SDLK_PAGEDOWN, 281},
      {SDLK_F1, 282},
      {SDLK_F4, 285},
      {SDLK_F5, 286},
      {SDLK_F12, 293},
      {SDLK_F15, 296},
      {SDLK_RCTRL, 305},
      {SDLK_LCTRL, 306},
      {SDLK_RSHIFT, 303},
      {SDLK_LSHIFT, 304},
      {SDLK_RALT, 307},
      {SDLK_LALT, 308},
      {SDLK_LGUI, 311},
      {SDLK_RGUI, 312},
      {SDLK_KP_0, 256},
      {SDLK_KP_1, 257},
      {SDLK_KP_9, 265},
      {SDLK_KP_PERIOD, 266},
      {SDLK_KP_DIVIDE, 267},
      {SDLK_KP_MULTIPLY, 268},
      {SDLK_KP_MINUS, 269},
      {SDLK_KP_PLUS, 270},
      {SDLK_KP_ENTER, 271},
      {SDLK_KP_EQUALS, 272},
      {SDLK_NUMLOCKCLEAR, 300},
      {SDLK_CAPSLOCK, 301},
      {SDLK_SCROLLLOCK, 302},
      {SDLK_PAUSE, 19},
      {SDLK_PRINTSCREEN, 316},
      {SDLK_MENU, 319},
      {SDLK_AUDIOPLAY, 0},
      {SDLK_BRIGHTNESSUP, 0},
  };
  for (const auto &c : cases) EXPECT_EQ(translate_sdl2_key(c.sdl2), c.sdl12) << SDL_GetKeyName(c.sdl2);
}

TEST(KeyTranslationTest, KeepsModifierBitsAndDropsOthers) {
  EXPECT_EQ(translate_sdl2_mod(KMOD_LCTRL), Mod::LCtrl);
  EXPECT_EQ(translate_sdl2_mod(KMOD_RCTRL), Mod::RCtrl);
  // Modifiers are a bit set, so each held key has to be carried over on its own and the results
  // combined.
  EXPECT_EQ(translate_sdl2_mod(KMOD_LALT | KMOD_LSHIFT), Mod::LAlt | Mod::LShift);
  EXPECT_EQ(translate_sdl2_mod(KMOD_RALT), Mod::RAlt);
  EXPECT_EQ(translate_sdl2_mod(KMOD_NUM | KMOD_CAPS), Mod::Num | Mod::Caps);
  // Scroll Lock has a key symbol, 302, but no modifier bit here, so it is dropped.
  EXPECT_EQ(translate_sdl2_mod(KMOD_SCROLL), 0);
}

// SDL 1.2 reports the wheel as buttons 4 and 5, the very numbers SDL2 gives its two extra buttons.
// They move up by two, to 6 and 7, so that they are not taken for wheel turns.
TEST(KeyTranslationTest, MouseButtonsKeepOneToThreeAndMoveExtraButtonsPastTheWheel) {
  EXPECT_EQ(translate_sdl2_button(SDL_BUTTON_LEFT), 1);
  EXPECT_EQ(translate_sdl2_button(SDL_BUTTON_MIDDLE), 2);
  EXPECT_EQ(translate_sdl2_button(SDL_BUTTON_RIGHT), 3);
  EXPECT_EQ(translate_sdl2_button(SDL_BUTTON_X1), 6);
  EXPECT_EQ(translate_sdl2_button(SDL_BUTTON_X2), 7);
}

// Every symbol the settings can hold is written so that it reads back as
// itself (a capital letter or a lone digit would read as another key).
TEST(KeyNameTest, EverySymbolReadsBackAsItself) {
  // Starts at 1 because 0 is what an untranslatable key gives, and ends at the largest symbol that
  // fits in 16 bits.
  for (int sym = 1; sym <= 0xFFFF; ++sym)
    if (key_from_name(key_name(sym)) != sym) {
      ADD_FAILURE() << sym << " is written as " << key_name(sym) << ", read back as "
                    << key_from_name(key_name(sym));
      // Stops at the first mismatch, since one wrong rule could otherwise report thousands of
      // symbols.
      break;
    }
}

TEST(KeyNameTest, NamesAndNumbersReadBack) {
  // 1 to 7 and 10 are symbols without names (a one-digit number would read
  // back as that digit's key).
  for (int sym :
       {1, 7, 8, 10, 13, 27, 32, 48, 53, 97, 122, 127, 256, 271, 273, 276, 282, 286, 296, 305, 306}) {
    EXPECT_EQ(key_from_name(key_name(sym)), sym) << key_name(sym);
  }
  // Upper and lower case do not matter for names, so "A" is the key a, 97.
  EXPECT_EQ(key_from_name("escape"), 27);
  EXPECT_EQ(key_from_name("A"), 97);
  // A lone digit means the key with that digit, so "5" gives 53 and not symbol 5, while "286" is
  // taken as the symbol number. An unknown name gives -1, which no symbol uses.
  EXPECT_EQ(key_from_name("5"), '5');
  EXPECT_EQ(key_from_name("286"), 286);
  EXPECT_EQ(key_from_name("NoSuchKey"), -1);
}

TEST(InputScriptTest, ParsesEveryEventKindSkippingCommentsAndBlankLines) {
  // Two of the lines end in a carriage return and a newline. The carriage return must not end up
  // in the modifier name or in the dropped path.
  std::istringstream in("# a comment\n"
                        "\n"
                        "1 key-down Escape\n"
                        "1 key-up 13\n"
                        "2 key-down F4 lalt\r\n"
                        "3 mouse-move 100 -5\n"
                        "   4 mouse-down 1 50 331   \n"
                        "4 mouse-up 3 7 8\n"
                        "9 quit\n"
                        "10 text Grüße  aus Köln\n"
                        "11 drop /tmp/My Levels/Dock 1.txt\r\n");
  const auto events = parse_input_script(in, "script");
  // Eleven lines go in, and the comment and the blank line yield no event.
  ASSERT_EQ(events.size(), 9u);
  EXPECT_EQ(events[0].frame, 1);
  EXPECT_EQ(events[0].event.type, Event_Type::Key_Down);
  EXPECT_EQ(events[0].event.key.sym, Key::Escape);
  EXPECT_EQ(events[1].event.type, Event_Type::Key_Up);
  EXPECT_EQ(events[1].event.key.sym, Key::Return);
  EXPECT_EQ(events[2].event.key.sym, Key::F4);
  EXPECT_EQ(events[2].event.key.mod, Mod::LAlt);
  EXPECT_EQ(events[3].event.type, Event_Type::Mouse_Motion);
  EXPECT_EQ(events[3].event.motion.x, 100);
  EXPECT_EQ(events[3].event.motion.y, -5);
  // This line is indented and has trailing spaces, neither of which changes its fields.
  EXPECT_EQ(events[4].frame, 4);
  EXPECT_EQ(events[4].event.type, Event_Type::Mouse_Button_Down);
  EXPECT_EQ(events[4].event.button.button, 1);
  EXPECT_EQ(events[4].event.button.y, 331);
  EXPECT_EQ(events[5].event.type, Event_Type::Mouse_Button_Up);
  EXPECT_EQ(events[5].event.button.button, 3);
  EXPECT_EQ(events[6].event.type, Event_Type::Quit);
  // Text and paths are the rest of the line, inner spaces kept.
  EXPECT_EQ(events[7].event.type, Event_Type::Text_Input);
  EXPECT_EQ(events[7].event.text, "Grüße  aus Köln");
  EXPECT_EQ(events[8].event.type, Event_Type::Drop_File);
  EXPECT_EQ(events[8].event.text, "/tmp/My Levels/Dock 1.txt");
}

TEST(InputScriptTest, AMalformedLineIsAnErrorNamingTheLine) {
  // Covers frames below 1 or not numeric, arguments missing or left over, unknown keys, modifiers
  // and commands, and a button number of 0.
  const char *bad[] = {
      "0 key-down Escape",
      "x key-down Escape",
      "3",
      "3 key-down",
      "3 key-down Nope",
      "3 key-down a hyper",
      "3 mouse-move 1",
      "3 mouse-move 1 y",
      "3 mouse-down 1 2",
      "3 mouse-down 0 1 2",
      "3 quit now",
      "3 focus-lost 1",
      "3 jump",
      "-1 quit",
      "3 mouse-up 1 2 3 4",
      "3 text",
      "3 drop",
  };
  for (const char *line : bad) {
    std::istringstream in(std::string("1 quit\n# fine\n") + line + "\n");
    try {
      parse_input_script(in, "moves.txt");
      // Records the failure without leaving the test, so the remaining lines are still tried.
      ADD_FAILURE() << "accepted: " << line;
    } catch (const Error &e) {
      EXPECT_NE(std::string(e.what()).find("moves.txt:3"), std::string::npos) << e.what();
    }
  }
}

TEST(InputScriptTest, FormattedEventsParseBackToTheSameEvents) {
  // Key::Hash is the case to watch: # also begins a comment in a script, so this key needs a
  // written form that still parses as a key.
  const Event events[] = {Event::key_down(Key::Space),
                          Event::key_up(Key::F5, Mod::LCtrl | Mod::LAlt),
                          Event::key_down(Key::Hash),
                          Event::mouse_move(12, 34),
                          Event::mouse_down(5, 1, 2),
                          Event::mouse_up(1, 799, 599),
                          Event::active(false),
                          Event::active(true),
                          Event::text_input("é a"),
                          Event::drop_file("/x y/z.txt"),
                          Event::quit()};
  std::string script;
  for (const Event &e : events) script += format_scripted_event(7, e) + "\n";
  std::istringstream in(script);
  const auto parsed = parse_input_script(in, "record");
  // Has to be an ASSERT, because the loop below indexes events by the parsed count.
  ASSERT_EQ(parsed.size(), std::size(events));
  for (std::size_t i = 0; i < parsed.size(); ++i) {
    EXPECT_EQ(parsed[i].frame, 7);
    // Comparing the formatted lines covers each kind of event with one check, for the fields that
    // the format writes.
    EXPECT_EQ(format_scripted_event(7, parsed[i].event), format_scripted_event(7, events[i]));
  }
}
