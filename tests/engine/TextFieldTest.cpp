#include "engine/Clipboard.h"
#include "engine/Events.h"
#include "engine/Text_Field.h"

#include <gtest/gtest.h>

#include <string>

using Zeni::Text_Field;

TEST(TextFieldTest, TakesPrintableUtf8UpToItsLengthAndDropsTheRest) {
  const struct {
    const char *typed;
    std::size_t room;
    const char *kept;
  } cases[] = {
      {"Harbour Nights", 40, "Harbour Nights"},
      {"Grüße", 40, "Grüße"},
      {"abcdef", 4, "abcd"},
      {"äöüß€x", 5, "äöüß€"}, // characters, not bytes
      {"a\tb\nc\x1b"
       "d\x7f",
       40, "abcd"},           // control characters
      {"a\xc3(b", 40, "a(b"}, // a broken sequence
      {"\xe2\x82", 40, ""},   // cut short
      {"\xc0\xaf"
       "ok",
       40, "ok"},                 // an overlong '/'
      {"\xed\xa0\x80!", 40, "!"}, // a surrogate
      {"\xc2\x85x", 40, "x"},     // a C1 control
      {"😀", 40, "😀"},
  };
  for (const auto &c : cases) {
    Text_Field field(c.room);
    field.type(c.typed);
    EXPECT_EQ(field.text(), c.kept) << c.typed;
  }
}

TEST(TextFieldTest, BackspaceTakesWholeCharactersAndTheEditKeysSayWhatTheyDid) {
  using Result = Text_Field::Key_Result;
  Text_Field field(10, "Kö€");
  EXPECT_EQ(field.on_key({true, Zeni::Key::Backspace, 0}), Result::Edited);
  EXPECT_EQ(field.text(), "Kö");
  field.on_key({true, Zeni::Key::Backspace, 0});
  EXPECT_EQ(field.text(), "K");
  field.on_key({true, Zeni::Key::Backspace, 0});
  field.on_key({true, Zeni::Key::Backspace, 0});
  EXPECT_EQ(field.text(), "");
  EXPECT_EQ(field.on_key({true, Zeni::Key::Return, 0}), Result::Accepted);
  EXPECT_EQ(field.on_key({true, Zeni::Key::KPEnter, 0}), Result::Accepted);
  EXPECT_EQ(field.on_key({true, Zeni::Key::Escape, 0}), Result::Cancelled);
  // Letters arrive as text; their keys are the screen's to ignore.
  EXPECT_EQ(field.on_key({true, Zeni::Key::P, 0}), Result::Ignored);
  EXPECT_EQ(field.text(), "");
  // The releases of the field's own keys are the field's.
  EXPECT_EQ(field.on_key({false, Zeni::Key::Return, 0}), Result::Edited);
  EXPECT_EQ(field.on_key({false, Zeni::Key::P, 0}), Result::Ignored);

  // Ctrl+V types the clipboard's first line, as far as it fits.
  Zeni::set_clipboard_text("Dock 9\nsecond line");
  EXPECT_EQ(field.on_key({true, Zeni::Key::V, Zeni::Mod::LCtrl}), Result::Edited);
  EXPECT_EQ(field.text(), "Dock 9");
  Zeni::set_clipboard_text("");
}
