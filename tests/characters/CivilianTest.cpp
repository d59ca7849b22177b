/*
 * Checks how a civilian is built and how behave sets its control flags: fleeing a bare slug,
 * wandering by random draws, waiting between decisions and jumping when stuck. Random choices are
 * predicted by seeding std::rand, making the same draws in the test, then seeding again before the
 * call, so the number and order of draws inside the civilian's code are part of what these tests
 * fix.
 */
#include "characters/Civilian.h"

#include "CharacterFixtures.h"
#include "characters/Person.h"
#include "engine/Databases.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>

using character_test::playerInHost;

namespace {
const std::vector<std::unique_ptr<Platform>> noPlatforms;
const std::vector<std::unique_ptr<Player>> noCharacters;

// True when flag is set and the other five are clear. A flag of -1 matches none of them, so it
// asks for all six to be clear.
bool onlyFlag(const Player &c, int flag) {
  for (int f : {Player::Left, Player::Right, Player::Up, Player::Down, Player::Jump, Player::Fire})
    if (c.controls[f] != (f == flag)) return false;
  return true;
}
} // namespace

TEST(CivilianTest, CivilianHasARandomShirtColourOnTheCivilianLook) {
  for (unsigned seed = 1; seed <= 10; ++seed) {
    std::srand(seed);
    // Draws 0 to 6 halve to 0, 0, 1, 1, 2, 2, 3, so index 3 comes up about half as often as the
    // others.
    const int expected = (std::rand() % 7) / 2;
    std::srand(seed);
    Civilian civilian(Vector2(10.0f, 20.0f));
    EXPECT_EQ(civilian.colourIndex, expected);
    EXPECT_EQ(civilian.kind, 1);
    EXPECT_TRUE(civilian.humanBody);
    EXPECT_EQ(civilian.weapon, nullptr);
    EXPECT_EQ(civilian.storedBody, nullptr);
    EXPECT_FLOAT_EQ(civilian.walkSpeed, 200.0f);
    EXPECT_FLOAT_EQ(civilian.jumpVelocity, -400.0f);
    EXPECT_EQ(civilian.body->baseName, "Person");
    EXPECT_EQ(civilian.body->layerColors[0], Zeni::get_Colors()[Player::colourName(expected)]);
  }
}

TEST(CivilianTest, CivilianAroundAGivenBodyKeepsItsHealthAndColoursUntilRecoloured) {
  auto body = std::make_unique<Person>(Vector2(30.0f, 40.0f));
  body->setLayerColour(0, "black");
  body->health = 33;
  SpriteObject *raw = body.get();
  Civilian civilian(std::move(body));
  // Same address: the given body is taken over, not copied.
  EXPECT_EQ(civilian.body.get(), raw);
  EXPECT_EQ(civilian.body->health, 33);
  EXPECT_EQ(civilian.body->layerColors[0], Zeni::get_Colors()["black"]);
  EXPECT_TRUE(civilian.humanBody);
  EXPECT_EQ(civilian.lastPosition, Vector2(30.0f, 40.0f));
  civilian.setColour(1);
  EXPECT_EQ(civilian.body->layerColors[0], Zeni::get_Colors()["yellow"]);
}

TEST(CivilianTest, FleesTheBareSlugWithinTwoHundredAndRunsRightWhenLevelWithIt) {
  struct Case {
    Vector2 slug;
    int flag;
  } cases[] = {
      {Vector2(100.0f, 0.0f), Player::Left},     {Vector2(-100.0f, 0.0f), Player::Right},
      {Vector2(0.0f, 50.0f), Player::Right},     {Vector2(200.9f, 0.0f), Player::Left},
      {Vector2(-141.0f, 141.9f), Player::Right}, {Vector2(0.5f, 0.0f), Player::Right},
  };
  // Distances of 200.9 and about 200.04 still count as within 200, and an offset of 0.5 still
  // counts as level, so the civilian runs right, towards the slug's side.
  for (const Case &c : cases) {
    Civilian civilian(Vector2(0.0f, 0.0f));
    civilian.controls[Player::Fire] = true;
    civilian.decisionInterval = 0.6f;
    Player slug(c.slug);
    civilian.behave(noPlatforms, noCharacters, slug, 0.016f);
    EXPECT_TRUE(onlyFlag(civilian, c.flag)) << c.slug.x << "," << c.slug.y;
    EXPECT_FLOAT_EQ(civilian.decisionInterval, 0.0f);
    EXPECT_FLOAT_EQ(civilian.decisionTimer, 0.0f);
  }
}

TEST(CivilianTest, NeverFleesThePlayerInAHost) {
  for (unsigned seed = 1; seed <= 8; ++seed) {
    Civilian civilian(Vector2(0.0f, 0.0f));
    auto host = playerInHost(Vector2(10.0f, 0.0f), 0);
    std::srand(seed);
    const int interval = std::rand() % 5 + 1;
    // Drawn after the interval, in the order behave uses; swapping the two would mix up both
    // results. Moves 0 and 1 stand still.
    const int move = std::rand() % 7;
    std::srand(seed);
    civilian.behave(noPlatforms, noCharacters, *host, 0.016f);
    EXPECT_FLOAT_EQ(civilian.decisionInterval, static_cast<float>(interval) * 0.2f);
    const int expectedFlag = move == 2 || move == 3   ? Player::Left
                             : move == 4 || move == 5 ? Player::Right
                             : move == 6              ? Player::Jump
                                                      : -1;
    EXPECT_TRUE(onlyFlag(civilian, expectedFlag)) << "draw " << move;
  }
}

TEST(CivilianTest, BetweenTwoHundredAndTwoHundredFiftyTheDecisionKeepsRunningAndDrawsOnlyTheInterval) {
  Civilian civilian(Vector2(0.0f, 0.0f));
  Player slug(Vector2(-230.0f, 0.0f));
  std::srand(11);
  const int interval = std::rand() % 5 + 1;
  // This is the second draw. If behave also drew a move, the std::rand after it would give the
  // third value instead.
  const int next = std::rand();
  std::srand(11);
  civilian.behave(noPlatforms, noCharacters, slug, 0.016f);
  EXPECT_TRUE(onlyFlag(civilian, Player::Right));
  EXPECT_FLOAT_EQ(civilian.decisionInterval, static_cast<float>(interval) * 0.2f);
  EXPECT_EQ(std::rand(), next);
}

TEST(CivilianTest, WaitsForItsIntervalBeforeTheNextDecision) {
  Civilian civilian(Vector2(0.0f, 0.0f));
  Player slug(Vector2(600.0f, 0.0f));
  civilian.decisionInterval = 0.4f;
  civilian.controls[Player::Left] = true;
  // A position other than the body's keeps the civilian from looking stuck, which would make it
  // jump.
  civilian.lastPosition = Vector2(1.0f, 0.0f);
  civilian.behave(noPlatforms, noCharacters, slug, 0.4f);
  EXPECT_TRUE(onlyFlag(civilian, Player::Left)) << "0.4 is not past 0.4";
}

TEST(CivilianTest, AStuckCivilianJumps) {
  Civilian civilian(Vector2(0.0f, 0.0f));
  Player slug(Vector2(600.0f, 0.0f));
  civilian.decisionInterval = 5.0f;
  civilian.controls[Player::Right] = true;
  // lastPosition still equals the body's position while Right is held, so the jump comes at once,
  // long before the 5 s interval ends.
  civilian.behave(noPlatforms, noCharacters, slug, 0.016f);
  EXPECT_TRUE(civilian.controls[Player::Jump]);
  EXPECT_TRUE(civilian.active);
}

TEST(CivilianTest, OffsetsBeyondAnyLevelCountAsFarAway) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Squaring 3.0e38 or 1.0e20 overflows a float to infinity, and ordered comparisons with NaN are
  // false; each offset must still leave the civilian inactive with no flag set.
  for (Vector2 at :
       {Vector2(3.0e38f, 3.0e38f), Vector2(-inf, 0.0f), Vector2(nan, nan), Vector2(0.0f, 1.0e20f)}) {
    Civilian civilian(Vector2(0.0f, 0.0f));
    civilian.decisionInterval = 5.0f;
    Player slug(at);
    civilian.behave(noPlatforms, noCharacters, slug, 0.016f);
    EXPECT_FALSE(civilian.active);
    EXPECT_TRUE(onlyFlag(civilian, -1)) << at.x << "," << at.y;
  }
}
