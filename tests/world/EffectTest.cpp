/*
 * Steps explosion and blood effects through time by hand and checks which picture each one shows.
 * An update adds to a timer, moves on one frame once the interval is passed, and copies that
 * frame's name into the first texture name. An effect ends when its frame index runs past the last
 * frame.
 */
#include "world/BloodEffect.h"
#include "world/ExplosionEffect.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(EffectTest, ExplosionStartsOnItsFirstFrame) {
  const ExplosionEffect e({0, 0});
  EXPECT_EQ(e.textureNames, std::vector<std::string>{"Explosion1"});
  ASSERT_EQ(e.layerColors.size(), 1u);
  EXPECT_EQ(e.frameNames.size(), 6u);
  EXPECT_EQ(e.frameNames[5], "Explosion6");
  EXPECT_FLOAT_EQ(e.frameDuration, 0.1f);
  EXPECT_EQ(e.shape.vertices[0], Vector2(-75, -75));
  EXPECT_EQ(e.shape.vertices[2], Vector2(75, 75));
  EXPECT_FALSE(e.isFinished());
}

TEST(EffectTest, ExplosionStepsEveryThirdTwentiethOfASecond) {
  ExplosionEffect e({0, 0});
  // The leftover time is dropped at each step. The timer runs 0.05, 0.10, 0.15, steps and starts
  // again from zero, so 18 updates give six steps.
  for (int update = 1; update <= 18; ++update) {
    e.update(0.05f);
    const int frame = update / 3; // 0.1 is not above 0.1: the third update moves on
    EXPECT_EQ(e.frameIndex, frame) << update;
    // At update 18 the index is 6, one past the end, while the picture stays on Explosion6.
    const int shown = frame < 6 ? frame : 5;
    EXPECT_EQ(e.textureNames[0], "Explosion" + std::to_string(shown + 1)) << update;
    EXPECT_EQ(e.isFinished(), update == 18) << update;
  }
}

TEST(EffectTest, BloodFrameStepDependsOnTheStrictInterval) {
  struct Case {
    float dt;
    int frameIndex;
    const char *shown;
  };
  // A 100 second update still moves on by just one frame, so a long pause cannot skip the
  // animation.
  const Case cases[] = {{0.05f, 0, "Blood1"}, {0.06f, 1, "Blood2"}, {100.0f, 1, "Blood2"}};
  for (const Case &c : cases) {
    BloodEffect e({0, 0});
    EXPECT_EQ(e.size, Vector2(50, 50));
    EXPECT_EQ(e.frameNames.size(), 4u);
    e.update(c.dt);
    EXPECT_EQ(e.frameIndex, c.frameIndex) << c.dt;
    EXPECT_EQ(e.textureNames[0], c.shown) << c.dt;
  }
}

TEST(EffectTest, BloodFinishesAfterItsFourthFrame) {
  BloodEffect e({0, 0});
  for (int i = 0; i < 3; ++i) e.update(0.06f);
  EXPECT_EQ(e.textureNames[0], "Blood4");
  EXPECT_FALSE(e.isFinished());
  e.update(0.06f);
  EXPECT_TRUE(e.isFinished());
  EXPECT_EQ(e.textureNames[0], "Blood4");
}

TEST(EffectTest, AnEffectWithAVelocityDrifts) {
  BloodEffect e({10, 10});
  e.velocity = {100, -50};
  e.update(0.1f);
  e.update(0.1f);
  EXPECT_NEAR(e.position.x, 30.0f, 1e-4f);
  EXPECT_NEAR(e.position.y, 0.0f, 1e-4f);
}

} // namespace
