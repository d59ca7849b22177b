/*
 * Follows a slug into a civilian and out again, then checks where the rider and the weapon are
 * attached. A set leapTarget makes update steer the slug towards the target's riderAnchor; on
 * arrival the player gets a new human body and its slug moves to storedBody, and leaveHost
 * reverses that swap. A leap can also end without a host, when the target is destroyed, dies or
 * stays out of reach. The attachment tests pose a body by facing, frame and angle and compare
 * riderAnchor, placeAttachments and weaponPoint with offsets worked out by hand.
 */
#include "characters/Player.h"

#include "CharacterFixtures.h"
#include "characters/Boss.h"
#include "characters/Civilian.h"
#include "characters/Enemy.h"
#include "characters/Person.h"
#include "engine/Databases.h"

#include <gtest/gtest.h>

using character_test::platform;
using character_test::playerInHost;

TEST(PossessionTest, PossessingTakesTheCiviliansHealthPositionAndColourAndGivesTheMatchingWeapon) {
  const char *weapons[] = {"Uzi", "LaserGun", "Shuriken", "BigGun"};
  for (int colour = 0; colour < 4; ++colour) {
    Player player(Vector2(0.0f, 0.0f));
    // The raw pointer is taken before possess because the same slug object has to end up in
    // storedBody; the check below compares addresses.
    SpriteObject *slug = player.body.get();
    Civilian civilian(Vector2(120.0f, -40.0f));
    civilian.setColour(colour);
    civilian.body->health = 37;
    player.possess(civilian);
    EXPECT_TRUE(player.humanBody);
    EXPECT_EQ(player.storedBody.get(), slug);
    EXPECT_EQ(slug->textureNames[0], "BrainSlug1");
    ASSERT_NE(dynamic_cast<Person *>(player.body.get()), nullptr);
    EXPECT_NE(player.body.get(), civilian.body.get()) << "a new body, the civilian keeps its own";
    EXPECT_EQ(player.body->position, Vector2(120.0f, -40.0f));
    EXPECT_EQ(player.body->health, 37);
    EXPECT_EQ(player.body->maxHealth, 80);
    EXPECT_EQ(player.body->baseName, "PersonWeapon");
    EXPECT_EQ(player.body->textureNames[0], "PersonWeaponStillShirt");
    EXPECT_EQ(player.body->textureNames[1], "PersonWeaponStill");
    EXPECT_EQ(player.colourIndex, colour);
    EXPECT_EQ(player.body->layerColors[0], Zeni::get_Colors()[Player::colourName(colour)]);
    ASSERT_NE(player.weapon, nullptr);
    // The shirt's colour index doubles as the weapon kind: a civilian with colour 3 yields a
    // weapon of kind 3, drawn as BigGun.
    EXPECT_EQ(player.weapon->kind, colour);
    EXPECT_EQ(player.weapon->textureNames[0], weapons[colour]);
    EXPECT_TRUE(player.weapon->owner.refersTo(&player));
    EXPECT_EQ(player.weapon->ownerKind, 0);
    EXPECT_FLOAT_EQ(player.walkSpeed, 300.0f);
  }
}

TEST(PossessionTest, TheLeapAimsAtTheRiderAnchorAtTwiceTheWalkSpeedAndPossessesOnArrival) {
  std::vector<std::unique_ptr<Player>> characters;
  characters.push_back(std::make_unique<Civilian>(Vector2(100.0f, 0.0f)));
  Player &civilian = *characters.back();
  Player player(Vector2(0.0f, 0.0f));
  player.leapTarget = civilian.ref();
  player.controls[Player::Right] = true; // not read while leaping

  const Vector2 anchor = civilian.riderAnchor();
  const Vector2 aim = anchor.normalized();
  player.update(0.01f);
  EXPECT_NEAR(player.body->velocity.x, aim.x * 600.0f, 1e-3f);
  // Gravity still acts during the leap: 500 * 0.01 s adds 5 to the downward speed.
  EXPECT_NEAR(player.body->velocity.y, aim.y * 600.0f + 5.0f, 1e-3f);
  EXPECT_FALSE(civilian.toRemove);

  player.body->moveTo(civilian.riderAnchor() + Vector2(2.0f, 2.0f)); // 8 < radius 17.7
  player.update(0.01f);
  // Arrival flags the civilian for removal rather than destroying it; the vector still owns it
  // here.
  EXPECT_TRUE(civilian.toRemove);
  EXPECT_TRUE(player.humanBody);
  EXPECT_FALSE(player.leapTarget);
  EXPECT_NE(player.weapon, nullptr);
}

// The landing distance therefore works out at about 4.2 pixels, the square root of 17.68.
TEST(PossessionTest, ArrivalComparesTheSquaredDistanceWithTheRadius) {
  Civilian civilian(Vector2(100.0f, 0.0f));
  Player player(Vector2(0.0f, 0.0f));
  player.leapTarget = civilian.ref();
  // 4.3 pixels away: 18.49 squared is more than the slug's radius of 17.68.
  player.body->moveTo(civilian.riderAnchor() + Vector2(4.3f, 0.0f));
  player.update(0.01f);
  EXPECT_FALSE(player.humanBody);
  EXPECT_FALSE(civilian.toRemove);
}

TEST(PossessionTest, ALeapTargetDestroyedInFlightEndsTheLeapLeavingABareSlugInTheAir) {
  auto civilian = std::make_unique<Civilian>(Vector2(300.0f, -100.0f));
  Player player(Vector2(0.0f, 0.0f));
  player.leapTarget = civilian->ref();
  player.update(0.01f);
  const Vector2 flight = player.body->velocity;
  ASSERT_GT(flight.x, 0.0f);

  // The next update notices that the character behind leapTarget is gone. That frame just ends the
  // leap: Left is already held, but velocity.x keeps its flight value until the following update.
  civilian.reset();
  player.controls[Player::Left] = true;
  player.update(0.01f);
  EXPECT_FALSE(player.leapTarget);
  EXPECT_FALSE(player.humanBody);
  EXPECT_EQ(player.storedBody, nullptr);
  EXPECT_FLOAT_EQ(player.body->velocity.x, flight.x) << "carries on through the air";
  EXPECT_FLOAT_EQ(player.body->velocity.y, flight.y + 5.0f) << "and falls";

  player.update(0.01f);
  EXPECT_FLOAT_EQ(player.body->velocity.x, -300.0f) << "controls are read again";
}

TEST(PossessionTest, ALeapTargetThatDiesInFlightIsNotPossessed) {
  Civilian civilian(Vector2(100.0f, 0.0f));
  Player player(Vector2(0.0f, 0.0f));
  player.leapTarget = civilian.ref();
  player.update(0.01f);
  // The civilian still exists and the slug is placed exactly on the anchor, so its zero health
  // alone stands in the way of possession.
  civilian.body->health = 0;
  player.body->moveTo(civilian.riderAnchor());
  player.update(0.01f);
  EXPECT_FALSE(player.humanBody);
  EXPECT_FALSE(civilian.toRemove);
  EXPECT_FALSE(player.leapTarget);
}

TEST(PossessionTest, LeavingAHostPopsTheSlugUpAndHandsBackTheHostInTheCivilianLook) {
  auto player = playerInHost(Vector2(50.0f, 0.0f), 1);
  auto floor = platform(Vector2(0.0f, 85.0f), Vector2(2000.0f, 20.0f));
  player->body->health = 44;
  // A turned slug with a floor under it lets the checks below tell a reset from a value that was
  // never changed.
  player->storedBody->rotateTo(0.7f);
  player->storedBody->ground = floor.get();
  SpriteObject *slug = player->storedBody.get();
  const Zeni::Color shirt = player->body->layerColors[0];

  std::unique_ptr<SpriteObject> host = player->leaveHost();
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(player->body.get(), slug);
  EXPECT_EQ(player->storedBody, nullptr);
  EXPECT_FALSE(player->humanBody);
  EXPECT_EQ(player->weapon, nullptr);
  EXPECT_EQ(slug->velocity, Vector2(0.0f, -350.0f));
  EXPECT_FLOAT_EQ(slug->angle, 0.0f);
  EXPECT_EQ(slug->ground, nullptr);
  EXPECT_EQ(host->baseName, "Person");
  EXPECT_EQ(host->textureNames[0], "PersonStillShirt");
  EXPECT_EQ(host->textureNames[1], "PersonStill");
  EXPECT_EQ(host->layerColors[0], shirt);

  // What the play state then does with the host.
  Civilian left(std::move(host));
  // The body brings its health and tint along, but the colour index belongs to the character, so
  // it is handed over separately.
  left.setColour(player->colourIndex);
  EXPECT_EQ(left.body->health, 44);
  EXPECT_EQ(left.body->layerColors[0], Zeni::get_Colors()["yellow"]);
  EXPECT_EQ(left.weapon, nullptr);

  EXPECT_EQ(player->leaveHost(), nullptr) << "a bare slug has no host to leave";
  EXPECT_EQ(player->body.get(), slug);
}

TEST(AttachmentTest, TheRiderSitsBehindTheHeadBobsOnWalkingFramesAndTurnsWithTheBody) {
  Enemy agent(Vector2(0.0f, 0.0f));
  const float r = agent.body->boundingRadius();
  const float up = -(r - 7.0f);
  // The anchor lies 12 pixels behind the centre, so its x changes sign with the facing. On frames
  // 1 and 3 it moves half a pixel towards the centre on both axes. The offset is then rotated by
  // the negated body angle: at -Pi/2, (-12, up) becomes (-up, -12).
  struct Case {
    bool flipped;
    int frameIndex;
    float angle;
    Vector2 expected;
  } cases[] = {
      {false, 0, 0.0f, Vector2(-12.0f, up)},
      {true, 0, 0.0f, Vector2(12.0f, up)},
      {false, 1, 0.0f, Vector2(-11.5f, up + 0.5f)},
      {true, 3, 0.0f, Vector2(11.5f, up + 0.5f)},
      {false, 2, 0.0f, Vector2(-12.0f, up)},
      {false, 0, -Pi / 2.0f, Vector2(-up, -12.0f)}, // tipped over: the head points right
  };
  for (const Case &c : cases) {
    agent.body->flipped = c.flipped;
    agent.body->frameIndex = c.frameIndex;
    agent.body->rotateTo(c.angle);
    const Vector2 at = agent.riderAnchor();
    EXPECT_NEAR(at.x, c.expected.x, 1e-3f) << c.flipped << c.frameIndex << c.angle;
    EXPECT_NEAR(at.y, c.expected.y, 1e-3f) << c.flipped << c.frameIndex << c.angle;
  }
}

TEST(AttachmentTest, OnAJumpingOrChargingBossTheRiderIsTurnedAQuarterFurther) {
  Boss boss(Vector2(0.0f, 0.0f));
  boss.body->setFrame("Boss1Attack");
  const float r = boss.body->boundingRadius();
  const Vector2 v(-12.0f, -(r - 7.0f));
  // The extra turn is Pi/4, or 45 degrees, and its sign follows the facing: added when not
  // flipped, subtracted when flipped. The body's own angle enters negated, so 0.5 on a flipped
  // boss gives -0.5 - Pi/4.
  const Vector2 expected = v.rotated(Pi / 4.0f);
  EXPECT_VECTOR_NEAR(boss.riderAnchor(), expected.x, expected.y, 1e-3f);
  boss.body->flipped = true;
  boss.body->setFrame("Boss1Jump");
  boss.body->rotateTo(0.5f);
  const Vector2 expectedFlipped = Vector2(12.0f, -(r - 7.0f)).rotated(-0.5f - Pi / 4.0f);
  EXPECT_VECTOR_NEAR(boss.riderAnchor(), expectedFlipped.x, expectedFlipped.y, 1e-3f);
}

TEST(AttachmentTest, TheRiderLeansAQuarterTurnBackExceptOnAJumpingOrChargingBoss) {
  Enemy agent(Vector2(0.0f, 0.0f));
  agent.body->rotateTo(0.2f);
  agent.placeAttachments();
  EXPECT_FLOAT_EQ(agent.storedBody->angle, 0.2f + Pi / 4.0f);
  EXPECT_EQ(agent.storedBody->position, agent.riderAnchor());
  agent.body->flipped = true;
  agent.placeAttachments();
  EXPECT_FLOAT_EQ(agent.storedBody->angle, 0.2f - Pi / 4.0f);
  EXPECT_TRUE(agent.weapon->flipped);

  Boss boss(Vector2(0.0f, 0.0f));
  // In these two frames the lean is dropped and the rider takes the body's angle unchanged; the
  // extra Pi/4 goes into its position through riderAnchor instead.
  for (const char *frame : {"Boss1Jump", "Boss1Attack"}) {
    boss.body->setFrame(frame);
    boss.body->rotateTo(1.1f);
    boss.placeAttachments();
    EXPECT_FLOAT_EQ(boss.storedBody->angle, 1.1f) << frame;
  }
}

TEST(AttachmentTest, WeaponIsHeldBesideTheShapeByKindFacingAndWearer) {
  // A person at (100, 200): its narrowed top edge runs from x 85.35 to 117.58.
  const float left = 100.0f - 37.5f + 75.0f * 39.0f / 128.0f;
  // The shape is 75 wide, but its top edge is cut in by 39/128 of that on the left and 34/128 on
  // the right: 62.5 + 22.85 = 85.35 and 137.5 - 19.92 = 117.58.
  const float right = 100.0f + 37.5f - 75.0f * 34.0f / 128.0f;
  // Offsets count from the top corner on the side the character faces: colour 1 facing right gives
  // 117.58 + 23 = 140.58. An index outside 0 to 3, here 9, gets the same offset as colours 0 and
  // 2.
  struct Case {
    int colour;
    bool flipped;
    float x, y;
  } cases[] = {
      {0, true, left - 19.0f, 178.0f},   {0, false, right + 17.0f, 178.0f}, {1, true, left - 25.0f, 179.0f},
      {1, false, right + 23.0f, 179.0f}, {2, true, left - 19.0f, 178.0f},   {2, false, right + 17.0f, 178.0f},
      {3, true, left - 10.0f, 164.0f},   {3, false, right + 8.0f, 164.0f},  {9, false, right + 17.0f, 178.0f},
  };
  for (const Case &c : cases) {
    auto host = playerInHost(Vector2(100.0f, 200.0f), 0);
    // The weapon made for colour 0 stays in place, so weaponPoint has to choose its offsets by
    // colourIndex and not by the weapon's kind.
    host->colourIndex = c.colour;
    host->body->flipped = c.flipped;
    EXPECT_VECTOR_NEAR(host->weaponPoint(), c.x, c.y, 1e-4f);

    Enemy agent(Vector2(100.0f, 200.0f));
    agent.colourIndex = c.colour;
    agent.body->flipped = c.flipped;
    // An agent holds the weapon one pixel lower and closer in, by 4 pixels when flipped and by 5
    // when not.
    const Vector2 shift = c.flipped ? Vector2(4.0f, 1.0f) : Vector2(-5.0f, 1.0f);
    EXPECT_VECTOR_NEAR(agent.weaponPoint(), c.x + shift.x, c.y + shift.y, 1e-4f);
  }
  auto host = playerInHost(Vector2(100.0f, 200.0f), 1);
  host->body->flipped = true;
  host->placeAttachments();
  EXPECT_VECTOR_NEAR(host->weapon->position, left - 25.0f, 179.0f, 1e-4f);
  EXPECT_TRUE(host->weapon->flipped);
}

// At the longest frame time the re-aimed slug can step past the anchor on
// every frame; it must still land instead of circling the civilian for ever.
TEST(PossessionTest, AtTheLongestFrameTimeEveryLeapLands) {
  // A frame of 0.1 s carries the slug 60 pixels at 600 pixels per second, far more than the
  // landing distance. The grid tries 25 by 10 starting points, and 40 frames allow 4 seconds, less
  // than the 5 after which a leap is dropped.
  int circling = 0;
  for (float dx = -150.0f; dx <= 150.0f; dx += 12.5f) {
    for (float dy = -120.0f; dy <= 60.0f; dy += 20.0f) {
      Civilian civilian(Vector2(0.0f, 0.0f));
      Player player(civilian.riderAnchor() + Vector2(dx, dy));
      player.leapTarget = civilian.ref();
      for (int frame = 0; frame < 40 && !player.humanBody; ++frame) player.update(0.1f);
      if (!player.humanBody) ++circling;
    }
  }
  EXPECT_EQ(circling, 0);
}

TEST(PossessionTest, ALeapThatCannotLandIsDroppedAndTheControlsComeBack) {
  Civilian civilian(Vector2(0.0f, 0.0f));
  Player player(Vector2(-100.0f, 0.0f));
  player.leapTarget = civilian.ref();
  float flown = 0.0f;
  // Moving 20 pixels per 0.016 s frame is 1250 pixels per second, about twice the slug's 600. The
  // bound on flown ends the loop even if the leap is never dropped.
  while (player.leapTarget && flown < 10.0f) {
    civilian.body->moveTo(civilian.body->position + Vector2(20.0f, 0.0f)); // outruns the slug
    player.update(0.016f);
    flown += 0.016f;
  }
  EXPECT_FALSE(player.leapTarget);
  EXPECT_NEAR(flown, 5.0f, 0.05f);
  EXPECT_FALSE(player.humanBody);
  player.controls[Player::Left] = true;
  player.update(0.016f);
  EXPECT_FLOAT_EQ(player.body->velocity.x, -300.0f);
}

TEST(PossessionTest, TheSleeveMarkShowsTheShirtsWeaponInEveryFrameOnCivilianHostAndLeftBody) {
  const char *marks[] = {"Uzi", "Laser", "Shuriken", "Rocket"};
  for (int colour = 0; colour < 4; ++colour) {
    const std::string mark = std::string("Mark") + marks[colour];
    Civilian civilian(Vector2(0.0f, 0.0f));
    civilian.setColour(colour);
    EXPECT_EQ(civilian.body->textureNames[2], "PersonStill" + mark);
    // With no ground the next body update picks the jump frame, and layer 2 has to be renamed
    // along with the other layers.
    civilian.body->ground = nullptr;
    civilian.body->update(0.01f);
    EXPECT_EQ(civilian.body->textureNames[2], "PersonJump" + mark) << "the mark follows the frame";

    Player player(Vector2(0.0f, 0.0f));
    player.possess(civilian);
    // The civilian was in its jump frame, yet the host starts in the still frame, so the mark's
    // texture name is built afresh rather than copied.
    EXPECT_EQ(player.body->textureNames[2], "PersonWeaponStill" + mark);
    const auto left = player.leaveHost();
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->textureNames[2], "PersonStill" + mark);
  }
  // Agents and the boss wear no shirt and carry no mark.
  Enemy agent(Vector2(0.0f, 0.0f));
  agent.setColour(1);
  EXPECT_EQ(agent.body->textureNames[2], "");
  Boss boss(Vector2(0.0f, 0.0f));
  EXPECT_EQ(boss.body->textureNames[2], "");
}
