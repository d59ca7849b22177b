/*
 * Checks how Zeni::quoted turns a string into text fit for a terminal message: it is put in double
 * quotes, control and malformed bytes become visible escapes, and well-formed UTF-8 letters stay.
 * One test compares whole results from a table; the other checks only pieces of the results for
 * text around and beyond quoted_limit, where the end is cut and the byte count added.
 */
#include "engine/Error.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// text is a std::string so that a row can hold a NUL: the NUL row passes its length, 4, and so
// keeps the bytes after it.
struct Case {
  const char *what;
  std::string text;
  std::string expected;
};

TEST(QuotedTest, EscapesWhatATerminalWouldObey) {
  const Case cases[] = {
      {"plain name", "Platform", "\"Platform\""},
      {"empty", "", "\"\""},
      {"path with spaces", "levels/My Level.txt", "\"levels/My Level.txt\""},
      {"escape sequence that clears the screen", "\x1b[2J\x1b]0;owned\x07", "\"\\x1b[2J\\x1b]0;owned\\x07\""},
      {"line breaks and tabs", "a\nb\r\tc", "\"a\\nb\\r\\tc\""},
      {"quote and backslash cannot fake the end", "x\" y\\", "\"x\\\" y\\\\\""},
      {"NUL and DEL", std::string("a\0b\x7f", 4), "\"a\\x00b\\x7f\""},
      {"UTF-8 letters stay",
       "Stra\xc3\x9f"
       "e \xe2\x82\xac \xf0\x9f\x90\x8c",
       "\"Stra\xc3\x9f"
       "e \xe2\x82\xac \xf0\x9f\x90\x8c\""},
      {"C1 control (CSI) in UTF-8",
       "\xc2\x9b"
       "2J",
       "\"\\xc2\\x9b"
       "2J\""},
      {"raw CSI byte and stray continuation", "\x9b\x80", "\"\\x9b\\x80\""},
      {"overlong slash and a surrogate", "\xc0\xaf\xed\xa0\x80", "\"\\xc0\\xaf\\xed\\xa0\\x80\""},
      // Well-formed leads and continuations, but a code a shorter form has.
      {"overlong slash in three and four bytes", "\xe0\x80\xaf\xf0\x80\x80\xaf",
       "\"\\xe0\\x80\\xaf\\xf0\\x80\\x80\\xaf\""},
      {"truncated sequence at the end", "ab\xe2\x82", "\"ab\\xe2\\x82\""},
  };
  for (const Case &c : cases) EXPECT_EQ(Zeni::quoted(c.text), c.expected) << c.what;
}

TEST(QuotedTest, CutsLongTextAndGivesItsLength) {
  const std::string atLimit(Zeni::quoted_limit, 'a');
  EXPECT_EQ(Zeni::quoted(atLimit), "\"" + atLimit + "\"");

  const std::string huge(100 * 1024 * 1024, 'x');
  const std::string message = Zeni::quoted(huge);
  // The 40 spare bytes cover what is added to the cut text: two quotes, a three-byte ellipsis and
  // the 18 characters of " (104857600 bytes)", 23 in all.
  EXPECT_LT(message.size(), Zeni::quoted_limit + 40);
  EXPECT_EQ(message.substr(0, 4), "\"xxx");
  EXPECT_NE(message.find("x\xe2\x80\xa6\" (104857600 bytes)"), std::string::npos) << message;

  // A cut never splits a character, and escapes count against the limit only
  // as the bytes they stand for.
  std::string euros;
  for (int i = 0; i < 100; ++i) euros += "\xe2\x82\xac";
  const std::string cut = Zeni::quoted(euros);
  // The three bytes before the ellipsis must be one whole euro sign; a cut inside a character
  // would leave other bytes there.
  EXPECT_EQ(cut.substr(cut.find("\xe2\x80\xa6") - 3, 3), "\xe2\x82\xac") << cut;
  EXPECT_NE(cut.find("(300 bytes)"), std::string::npos);
  const std::string escapes = Zeni::quoted(std::string(1000, '\x1b'));
  EXPECT_EQ(escapes.find('\x1b'), std::string::npos);
  EXPECT_NE(escapes.find("(1000 bytes)"), std::string::npos);
}

} // namespace
