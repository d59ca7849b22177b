/*
 * Steps a human body by itself and checks the frames, contact box, fall after death and loss of
 * ground that follow. Ground, moving and health are the inputs the tests write; update picks the
 * frame from them, so a test that wants a standing or walking body must set ground first, and zero
 * acceleration keeps it from falling away meanwhile.
 */
#include "characters/Person.h"

#include "CharacterFixtures.h"

#include <gtest/gtest.h>

using character_test::platform;

TEST(PersonTest, ContactBoxIsNarrowedToTheFigureButKeepsTheFullHeight) {
  Person person(Vector2(0.0f, 0.0f));
  const auto &v = person.shape.vertices;
  ASSERT_EQ(v.size(), 4u);
  // About -14.65 on the left and 17.58 on the right, so the box is not centred on the body.
  EXPECT_FLOAT_EQ(v[0].x, -37.5f + 75.0f * 39.0f / 128.0f);
  EXPECT_FLOAT_EQ(v[1].x, 37.5f - 75.0f * 34.0f / 128.0f);
  EXPECT_FLOAT_EQ(v[0].y, -75.0f);
  EXPECT_FLOAT_EQ(v[2].y, 75.0f);
  EXPECT_EQ(person.health, 80);
  EXPECT_EQ(person.maxHealth, 80);
  EXPECT_FLOAT_EQ(person.acceleration.y, 500.0f);
}

TEST(PersonTest, StandingShowsStillAndTheFirstMovingUpdateShowsWalk1) {
  auto floor = platform(Vector2(0.0f, 100.0f), Vector2(1000.0f, 50.0f));
  Person person(Vector2(0.0f, 0.0f));
  person.ground = floor.get();
  person.acceleration = Vector2();
  person.update(0.016f);
  EXPECT_EQ(person.textureNames[1], "PersonStill");
  EXPECT_EQ(person.textureNames[0], "PersonStillShirt");
  EXPECT_EQ(person.frameIndex, 0);

  person.moving = true;
  // A step as short as 0.016 s is enough, because the standing update before it left the frame
  // timer ready to turn over.
  person.update(0.016f);
  EXPECT_EQ(person.textureNames[1], "PersonWalk1");
  EXPECT_EQ(person.textureNames[0], "PersonWalk1Shirt");
  EXPECT_EQ(person.frameIndex, 1);
}

TEST(PersonTest, WalkCycleRunsWalk1StillWalk2StillEachForJustOverAnEighthOfASecond) {
  auto floor = platform(Vector2(0.0f, 100.0f), Vector2(1000.0f, 50.0f));
  Person person(Vector2(0.0f, 0.0f));
  person.ground = floor.get();
  person.acceleration = Vector2();
  person.update(0.0f); // standing primes the timer
  person.moving = true;
  const char *expected[] = {"PersonWalk1", "PersonStill", "PersonWalk2", "PersonStill", "PersonWalk1"};
  for (const char *frame : expected) {
    person.update(0.13f);
    EXPECT_EQ(person.textureNames[1], frame);
  }
  // 0.125 exactly is not yet over the frame time.
  person.frameTimer = 0.0f;
  person.update(0.125f);
  EXPECT_EQ(person.textureNames[1], "PersonWalk1");
}

TEST(PersonTest, InTheAirShowsTheJumpFrame) {
  Person person(Vector2(0.0f, 0.0f));
  person.moving = true;
  person.update(0.016f);
  EXPECT_EQ(person.textureNames[1], "PersonJump");
  EXPECT_EQ(person.textureNames[0], "PersonJumpShirt");
}

TEST(PersonTest, AgentAndBossLooksNeverGetAShirtOverlay) {
  for (const char *base : {"Agent", "Boss1"}) {
    Person person(Vector2(0.0f, 0.0f));
    person.textureNames[0] = "";
    // Frame names are built from baseName during update, so changing it here switches the look.
    person.baseName = base;
    person.update(0.016f);
    EXPECT_EQ(person.textureNames[0], "") << base;
    EXPECT_EQ(person.textureNames[1], std::string(base) + "Jump");
  }
}

TEST(PersonTest, DeadBodyStopsSidewaysTipsOverWithinASecondAndExpiresAfterFour) {
  Person person(Vector2(0.0f, 0.0f));
  person.acceleration = Vector2();
  person.velocity = Vector2(200.0f, 0.0f);
  person.health = 0;
  person.update(0.1f);
  EXPECT_FLOAT_EQ(person.velocity.x, 0.0f);
  EXPECT_EQ(person.textureNames[1], "PersonStill");
  // Tipping at Pi / 2 a second takes 1 s; by 1.2 s the body must have stopped exactly on its side.
  for (int i = 0; i < 11; ++i) person.update(0.1f);
  EXPECT_FLOAT_EQ(person.angle, -Pi / 2.0f);
  EXPECT_FLOAT_EQ(person.angularVelocity, 0.0f);
  EXPECT_FALSE(person.expired);
  for (int i = 0; i < 27; ++i) person.update(0.1f);
  EXPECT_FALSE(person.expired) << "deathTimer " << person.deathTimer;
  // The time since death goes from 3.9 to 4.1 s; a step of 0.1 would land on 4.0, where rounding
  // could decide the result.
  person.update(0.2f);
  EXPECT_TRUE(person.expired);
}

TEST(PersonTest, DeadBossBodyIsFirstSetUprightAtFullSize) {
  Person person(Vector2(0.0f, 0.0f));
  person.baseName = "Boss1";
  person.resize(Vector2(100.0f, 100.0f));
  person.rotateTo(1.0f);
  person.angularVelocity = 4.0f * Pi;
  person.health = -5;
  // A step of 0 separates the reset from the fall: the angle is still 0 while the tipping speed is
  // already set.
  person.update(0.0f);
  EXPECT_FLOAT_EQ(person.size.x, 100.0f);
  EXPECT_FLOAT_EQ(person.size.y, 200.0f);
  EXPECT_FLOAT_EQ(person.angle, 0.0f);
  EXPECT_FLOAT_EQ(person.angularVelocity, -Pi / 2.0f);
}

TEST(PersonTest, GroundIsForgottenOnceTheBodyNoLongerOverlapsItHorizontally) {
  auto ledge = platform(Vector2(0.0f, 100.0f), Vector2(100.0f, 50.0f));
  Person person(Vector2(0.0f, 0.0f));
  person.ground = ledge.get();
  // The narrowed box's left edge is 22.85 right of the drawn rectangle's.
  struct Case {
    float x;
    bool keepsGround;
  } cases[] = {{60.0f, true}, {64.0f, true}, {65.0f, false}, {-67.0f, true}, {-68.0f, false}};
  // The ledge spans -50 to 50. At x 64 the box's left edge is at 49.35 and still over it, at 65 it
  // is at 50.35; at -67 the right edge is at -49.42, at -68 at -50.42.
  for (const Case &c : cases) {
    // Restored for each case, since the one before may have cleared it.
    person.ground = ledge.get();
    person.moveTo(Vector2(c.x, 0.0f));
    person.checkGround();
    EXPECT_EQ(person.ground != nullptr, c.keepsGround) << "at x " << c.x;
  }
}
