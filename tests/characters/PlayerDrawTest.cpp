/*
 * Checks what Player::draw and the derived characters send to the recording video engine: which
 * textures come out, in what order, and where the health bars land. A test poses a character, has
 * drawsOf draw it alone, and compares the recorded rectangles with ones worked out from the body's
 * shape. Y grows downwards, so a bar above a body has the smaller y.
 */
#include "characters/Player.h"

#include "CharacterFixtures.h"
#include "characters/Boss.h"
#include "characters/Civilian.h"
#include "characters/Enemy.h"
#include "engine/Databases.h"
#include "engine/Video.h"

#include <gtest/gtest.h>

using character_test::engine;
using character_test::playerInHost;

namespace {
// The records live in the shared engine, so they are cleared first; otherwise draws from an
// earlier call would shift the indices the tests rely on. The result is a copy and survives the
// next clear.
std::vector<Zeni::Draw_Record> drawsOf(const Player &character) {
  engine().clearRecords();
  character.draw();
  return engine().video().draws;
}

std::vector<Zeni::Draw_Record> bars(const std::vector<Zeni::Draw_Record> &draws) {
  std::vector<Zeni::Draw_Record> found;
  for (const auto &d : draws)
    if (d.texture == "HealthBar") found.push_back(d);
  return found;
}

void expectBar(const Zeni::Draw_Record &bar, float left, float top, float right, float bottom,
               const char *colour) {
  EXPECT_FLOAT_EQ(bar.upper_left.x, left);
  EXPECT_FLOAT_EQ(bar.upper_left.y, top);
  EXPECT_FLOAT_EQ(bar.lower_right.x, right);
  EXPECT_FLOAT_EQ(bar.lower_right.y, bottom);
  EXPECT_FLOAT_EQ(bar.angle, 0.0f);
  EXPECT_FALSE(bar.flipped);
  EXPECT_EQ(bar.color, Zeni::get_Colors()[colour]) << colour;
}
} // namespace

TEST(PlayerDrawTest, ThePlayerInAHostDrawsBodyWeaponArmRiderThenTheSlugAndHostBars) {
  auto host = playerInHost(Vector2(0.0f, 0.0f), 0);
  host->placeAttachments();
  host->body->health = 40;
  host->storedBody->health = 35;
  const auto draws = drawsOf(*host);
  std::vector<std::string> names;
  for (const auto &d : draws) names.push_back(d.texture);
  EXPECT_EQ(names, (std::vector<std::string>{"PersonWeaponStillShirt", "PersonWeaponStill",
                                             "PersonWeaponStillMarkUzi", "Uzi", "PersonWeaponArm",
                                             "BrainSlug1", "BrainSlugEye", "HealthBar", "HealthBar"}));
  const auto &v = host->body->shape.vertices;
  const float x = v[0].x;
  const float width = v[1].x - v[0].x;
  // The host's bar starts 22 pixels above the shape and the slug's bar ends 2 pixels above that.
  // With 40 of 80 and 35 of 70 health, both are half the shape's width.
  const float top = v[0].y - 7.0f - 15.0f;
  ASSERT_EQ(draws.size(), 9u);
  expectBar(draws[7], x, top - 7.0f, x + width / 2.0f, top - 2.0f, "green");
  expectBar(draws[8], x, top, x + width / 2.0f, top + 5.0f, "red");
}

TEST(PlayerDrawTest, BareSlugHasOneGreenBarAndACivilianOneRedBarJustAboveTheShape) {
  Player slug(Vector2(0.0f, 0.0f));
  auto slugBars = bars(drawsOf(slug));
  ASSERT_EQ(slugBars.size(), 1u);
  // The slug's top edge is at -12.5, and the bar spans from 7 to 2 pixels above it.
  expectBar(slugBars[0], -12.5f, -19.5f, 12.5f, -14.5f, "green");

  Civilian civilian(Vector2(0.0f, 0.0f));
  civilian.body->health = 20;
  const auto &v = civilian.body->shape.vertices;
  auto civilianBars = bars(drawsOf(civilian));
  ASSERT_EQ(civilianBars.size(), 1u);
  expectBar(civilianBars[0], v[0].x, -82.0f, v[0].x + (v[1].x - v[0].x) / 4.0f, -77.0f, "red");
}

TEST(PlayerDrawTest, AnAgentsBarSitsAboveItsRider) {
  Enemy agent(Vector2(0.0f, 0.0f));
  const auto draws = drawsOf(agent);
  const auto &v = agent.body->shape.vertices;
  auto agentBars = bars(draws);
  ASSERT_EQ(agentBars.size(), 1u);
  expectBar(agentBars[0], v[0].x, -97.0f, v[1].x, -92.0f, "red");
  EXPECT_EQ(draws[0].texture, "AgentStill") << "the empty overlay layer is not drawn";
  EXPECT_EQ(draws[2].texture, "AgentArm");
}

TEST(PlayerDrawTest, TheBossBarNarrowsWhileChargingAndCentresAboveItWhileJumping) {
  Boss charging(Vector2(0.0f, 0.0f));
  charging.startCharge();
  const auto &v = charging.body->shape.vertices;
  auto chargeBars = bars(drawsOf(charging));
  ASSERT_EQ(chargeBars.size(), 1u);
  expectBar(chargeBars[0], v[0].x + 12.5f, v[0].y - 22.0f, v[1].x - 12.5f, v[0].y - 17.0f, "red");

  Boss jumping(Vector2(100.0f, 0.0f));
  jumping.update(0.05f);
  ASSERT_EQ(jumping.body->frame(), "Boss1Jump");
  jumping.body->health = 150;
  // Taken after update, which can move the body. A bar 50 wide and centred on the boss would run
  // from -25 to +25; with 150 health the left half is filled.
  const Vector2 at = jumping.body->position;
  auto jumpBars = bars(drawsOf(jumping));
  ASSERT_EQ(jumpBars.size(), 1u);
  expectBar(jumpBars[0], at.x - 25.0f, at.y - 65.0f, at.x, at.y - 60.0f, "red");
}
