#include "editor/FrameClock.h"

#include <gtest/gtest.h>

TEST(FrameClock, FirstReadingIsZeroThenMillisecondsBecomeSecondsCutAtATenth) {
  FrameClock clock;
  EXPECT_FLOAT_EQ(clock.tick(5000), 0.0f);
  EXPECT_FLOAT_EQ(clock.tick(5016), 0.016f);
  EXPECT_FLOAT_EQ(clock.tick(5116), 0.1f);
  // A long pause, as when the editor is opened again later, counts 0.1 s.
  EXPECT_FLOAT_EQ(clock.tick(65116), 0.1f);
  EXPECT_FLOAT_EQ(clock.tick(65121), 0.005f);
}

TEST(FrameClock, AClockThatStartsOverCountsNoTime) {
  FrameClock clock;
  clock.tick(90000);
  EXPECT_FLOAT_EQ(clock.tick(16), 0.0f);
  EXPECT_FLOAT_EQ(clock.tick(32), 0.016f);
}

// The editor compares gathered time with "more than 0.01 s": one 10 ms step
// must not already be more.
TEST(FrameClock, TenMillisecondsAreNotMoreThanAHundredthOfASecond) {
  FrameClock clock;
  clock.tick(0);
  EXPECT_FALSE(clock.tick(10) > 0.01f);
  EXPECT_EQ(clock.tickMs(15), 5u);
  EXPECT_EQ(clock.tickMs(100000), FrameClock::longestStepMs);
}
