/*
 * Checks the text made from a time in seconds: fractions round up, seconds take two digits, and
 * extreme values still give text.
 */
#include "play/FormatTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(FormatTime, RoundsUpToWholeSecondsAndPadsTheSeconds) {
  const struct {
    float seconds;
    const char *text;
  } cases[] = {
      {0.0f, "0:00"},  {0.016f, "0:01"}, {0.2f, "0:01"},  {1.0f, "0:01"},    {9.5f, "0:10"},
      {59.5f, "1:00"}, {60.0f, "1:00"},  {61.0f, "1:01"}, {600.0f, "10:00"}, {3599.1f, "60:00"},
  };
  for (const auto &c : cases) EXPECT_EQ(formatTime(c.seconds), c.text) << c.seconds;
}

TEST(FormatTime, OutOfRangeTimesDoNotOverflow) {
  EXPECT_EQ(formatTime(std::numeric_limits<float>::quiet_NaN()), "0:00");
  EXPECT_FALSE(formatTime(std::numeric_limits<float>::infinity()).empty());
  EXPECT_FALSE(formatTime(1e30f).empty());
  EXPECT_FALSE(formatTime(-1e30f).empty());
}

} // namespace
