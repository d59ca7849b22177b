// A token is a number as a whole or not at all, with the range asked for;
// floats are written so that they read back exactly.
#include "engine/Parse.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

using Zeni::Parse_Status;

TEST(Parse, FloatsAreReadWholeOrNotAtAll) {
  struct Case {
    const char *text;
    Parse_Status status;
    float value;
  };
  // The limit is that of float, about 3.4e38, so "1e39" is out of range although a double could
  // hold it. Too small is not an error: "1e-400" reads as 0.
  const Case cases[] = {
      {"50", Parse_Status::ok, 50.0f},
      {"-0.5", Parse_Status::ok, -0.5f},
      {"+2", Parse_Status::ok, 2.0f},
      {".5", Parse_Status::ok, 0.5f},
      {"5.", Parse_Status::ok, 5.0f},
      {"1e+06", Parse_Status::ok, 1e6f},
      {"1E3", Parse_Status::ok, 1000.0f},
      {"1e-50", Parse_Status::ok, 0.0f}, // too small for a float: nearest, as the C library reads it
      {"0x10", Parse_Status::not_a_number, 0},
      {"4.5.6", Parse_Status::not_a_number, 0},
      {"47o", Parse_Status::not_a_number, 0},
      {"1e", Parse_Status::not_a_number, 0},
      {"e5", Parse_Status::not_a_number, 0},
      {".", Parse_Status::not_a_number, 0},
      {"", Parse_Status::not_a_number, 0},
      {"+-1", Parse_Status::not_a_number, 0},
      {" 1", Parse_Status::not_a_number, 0},
      {"1 ", Parse_Status::not_a_number, 0},
      {"inf", Parse_Status::not_a_number, 0},
      {"nan", Parse_Status::not_a_number, 0},
      {"1e39", Parse_Status::out_of_range, 0},
      {"-1e39", Parse_Status::out_of_range, 0},
      {"1e400", Parse_Status::out_of_range, 0},
      {"1e-400", Parse_Status::ok, 0.0f},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    // A value that no case yields, so the check below shows that a failed parse leaves the
    // caller's variable alone.
    float out = 123.0f;
    EXPECT_EQ(Zeni::parse_float(c.text, out), c.status);
    EXPECT_EQ(out, c.status == Parse_Status::ok ? c.value : 123.0f);
  }
  float out = 0.0f;
  // The upper limit itself is allowed: 100 passes and 101 does not.
  EXPECT_EQ(Zeni::parse_float("101", out, 0.0f, 100.0f), Parse_Status::out_of_range);
  EXPECT_EQ(Zeni::parse_float("100", out, 0.0f, 100.0f), Parse_Status::ok);
}

TEST(Parse, WholeNumbersTakeTheirRangeAndNothingAfterThem) {
  struct Case {
    const char *text;
    Parse_Status status;
    int value;
  };
  // Form and range are told apart: twenty nines are still a number, merely out of range, whereas
  // "1.0" is no whole number even though its value would fit.
  const Case cases[] = {
      {"100", Parse_Status::ok, 100},
      {"0", Parse_Status::ok, 0},
      {"+7", Parse_Status::ok, 7},
      {"-0", Parse_Status::ok, 0},
      {"101", Parse_Status::out_of_range, 0},
      {"-1", Parse_Status::out_of_range, 0},
      {"99999999999999999999", Parse_Status::out_of_range, 0},
      {"5x", Parse_Status::not_a_number, 0},
      {"0x10", Parse_Status::not_a_number, 0},
      {"1.0", Parse_Status::not_a_number, 0},
      {"", Parse_Status::not_a_number, 0},
      {"+", Parse_Status::not_a_number, 0},
      {"++1", Parse_Status::not_a_number, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.text);
    // Lies outside the range 0 to 100, so it cannot be mistaken for a parsed value.
    int out = -5;
    EXPECT_EQ(Zeni::parse_whole(c.text, out, 0, 100), c.status);
    EXPECT_EQ(out, c.status == Parse_Status::ok ? c.value : -5);
  }
  // Without limits the whole range of the type counts. This text is 2^64 - 1, which a signed
  // 64-bit step on the way could not hold.
  std::uint64_t big = 0;
  EXPECT_EQ(Zeni::parse_whole("18446744073709551615", big), Parse_Status::ok);
  EXPECT_EQ(big, std::numeric_limits<std::uint64_t>::max());
}

TEST(Parse, SwitchesTakeTheSameSpellingsEverywhere) {
  for (const char *yes : {"true", "yes", "1"}) {
    // Starts as the opposite of the expected value, so a parse that succeeds without writing it is
    // caught.
    bool out = false;
    EXPECT_TRUE(Zeni::parse_switch(yes, out) && out) << yes;
  }
  for (const char *no : {"false", "no", "0"}) {
    bool out = true;
    EXPECT_TRUE(Zeni::parse_switch(no, out) && !out) << no;
  }
  // The spelling has to match exactly: a capital letter or a trailing space is refused, and out
  // keeps its value.
  for (const char *neither : {"", "True", "on", "2", "yes "}) {
    bool out = true;
    EXPECT_FALSE(Zeni::parse_switch(neither, out)) << neither;
    EXPECT_TRUE(out);
  }
}

// The stream's own six-digit text where that is exact (so levels keep the
// text they have), more digits where it is not; every float comes back.
TEST(Parse, FloatsAreWrittenInTheShortestTextThatReadsBackExactly) {
  struct Case {
    float value;
    const char *text;
  };
  // Six digits would turn 1234567 into 1.23457e+06, which reads back as 1234570, so a seventh is
  // written. 16777216 needs eight, while 1e+06 is already exact and stays as it is.
  const Case cases[] = {
      {50.0f, "50"},   {0.5f, "0.5"},         {-12.25f, "-12.25"},       {537.5f, "537.5"},
      {1e6f, "1e+06"}, {100000.0f, "100000"}, {1234567.0f, "1234567"},   {9876543.0f, "9876543"},
      {0.1f, "0.1"},   {-0.0f, "-0"},         {16777216.0f, "16777216"},
  };
  for (const Case &c : cases) EXPECT_EQ(Zeni::float_text(c.value), c.text);

  // Floats across the whole range, by their bit patterns.
  for (std::uint32_t bits = 0; bits < 0x7f800000u; bits += 0x00012345u) {
    // The loop stops below 0x7f800000, the pattern of infinity, so each value is finite and not
    // negative. The odd step varies the low bits as well and gives about 28,700 values, each also
    // tried negated.
    float value = 0.0f;
    static_assert(sizeof value == sizeof bits);
    // Copying the bytes is the defined way to view an integer's bits as a float, and it relies on
    // the equal sizes asserted above.
    std::memcpy(&value, &bits, sizeof value);
    for (const float v : {value, -value}) {
      const std::string text = Zeni::float_text(v);
      float back = 1.0f;
      ASSERT_EQ(Zeni::parse_float(text, back), Parse_Status::ok) << text;
      // Needed beside the comparison of values, because -0 equals 0 and a lost sign would go
      // unnoticed.
      ASSERT_EQ(std::signbit(back), std::signbit(v)) << text;
      ASSERT_EQ(back, v) << text;
    }
  }
}
