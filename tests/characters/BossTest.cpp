/*
 * Steps a headless Boss through update and behave and checks its look, its charge, its spin in the
 * air and whom it charges. Nothing here resolves collisions, so a test puts the boss on the floor
 * by writing body->ground itself, and leaving that pointer unset means the boss is in the air. The
 * floor is declared before the boss, so it outlives the raw pointer. Tests of behave keep the boss
 * inside the characters list, which also holds the others it may have to stay clear of.
 */
#include "characters/Boss.h"

#include "CharacterFixtures.h"
#include "engine/Databases.h"

#include <gtest/gtest.h>

using character_test::platform;
using character_test::playerInHost;

namespace {
const std::vector<std::unique_ptr<Platform>> noPlatforms;
} // namespace

TEST(BossTest, BossIsALargeUnarmedAgentWithAYellowRider) {
  Boss boss(Vector2(0.0f, 0.0f));
  EXPECT_EQ(boss.kind, 3);
  EXPECT_EQ(boss.weapon, nullptr);
  EXPECT_EQ(boss.body->health, 300);
  EXPECT_EQ(boss.body->maxHealth, 300);
  EXPECT_FLOAT_EQ(boss.body->size.x, 100.0f);
  EXPECT_FLOAT_EQ(boss.body->size.y, 200.0f);
  EXPECT_EQ(boss.body->baseName, "Boss1");
  EXPECT_EQ(boss.body->textureNames[0], "");
  EXPECT_EQ(boss.body->textureNames[1], "Boss1Still");
  EXPECT_FLOAT_EQ(boss.walkSpeed, 350.0f);
  EXPECT_FLOAT_EQ(boss.jumpVelocity, -300.0f);
  EXPECT_EQ(boss.storedBody->layerColors[0], Zeni::get_Colors()["yellow"]);
}

TEST(BossTest, AChargeRunsHalfAgainAsFastInTheAttackShapeForPointSixFiveSecondsEveryTime) {
  auto floor = platform(Vector2(0.0f, 110.0f), Vector2(4000.0f, 20.0f));
  Boss boss(Vector2(0.0f, 0.0f));
  // Three rounds show that a charge leaves nothing behind: if the old speed were not put back, the
  // second round would start from 525 and reach 787.5. Seven steps of 52.5 pixels a round come to
  // about 1100 pixels, within the floor's 2000 to the right.
  for (int charge = 0; charge < 3; ++charge) {
    boss.body->ground = floor.get();
    boss.body->velocity = Vector2();
    boss.startCharge();
    EXPECT_EQ(boss.body->frame(), "Boss1Attack");
    EXPECT_FLOAT_EQ(boss.walkSpeed, 525.0f);
    EXPECT_FLOAT_EQ(boss.body->size.x, 150.0f);
    EXPECT_FLOAT_EQ(boss.body->size.y, 150.0f);
    boss.controls[Player::Right] = true;
    // Six steps of 0.1 s reach 0.6 s, still inside the 0.65 s charge; the seventh, after the loop,
    // reaches 0.7 s and ends it.
    for (int i = 0; i < 6; ++i) {
      boss.body->ground = floor.get();
      boss.update(0.1f);
      EXPECT_EQ(boss.body->frame(), "Boss1Attack") << "after " << (i + 1) * 0.1f << " s";
      EXPECT_FLOAT_EQ(boss.body->velocity.x, 525.0f);
    }
    boss.body->ground = floor.get();
    boss.update(0.1f);
    EXPECT_EQ(boss.body->frame(), "Boss1Still");
    EXPECT_FLOAT_EQ(boss.walkSpeed, 350.0f);
    EXPECT_FLOAT_EQ(boss.body->size.x, 100.0f);
    EXPECT_FLOAT_EQ(boss.body->size.y, 200.0f);
    EXPECT_FLOAT_EQ(boss.attackTimer, 0.0f);
  }
}

TEST(BossTest, AChargeStartedInMidJumpStopsTheSpinAndKeepsTheChargeShapeInTheAir) {
  Boss boss(Vector2(0.0f, 0.0f));
  // With no ground the boss spins from the first step, so these two steps leave a turned body for
  // startCharge to set upright.
  boss.update(0.05f);
  boss.update(0.05f);
  ASSERT_EQ(boss.body->frame(), "Boss1Jump");
  EXPECT_FLOAT_EQ(boss.body->size.y, 100.0f);
  EXPECT_FLOAT_EQ(boss.body->angularVelocity, -4.0f * Pi);
  ASSERT_NE(boss.body->angle, 0.0f);
  boss.startCharge();
  EXPECT_FLOAT_EQ(boss.body->angle, 0.0f);
  EXPECT_FLOAT_EQ(boss.body->angularVelocity, 0.0f);
  for (int i = 0; i < 6; ++i) {
    boss.update(0.1f);
    EXPECT_EQ(boss.body->frame(), "Boss1Attack");
    EXPECT_FLOAT_EQ(boss.body->angle, 0.0f);
    EXPECT_FLOAT_EQ(boss.body->size.x, 150.0f);
  }
  boss.update(0.1f);
  EXPECT_EQ(boss.body->frame(), "Boss1Still");
  // The step that ends the charge shows the still frame even in the air; the jump frame needs one
  // more update.
  boss.update(0.016f);
  EXPECT_EQ(boss.body->frame(), "Boss1Jump") << "still in the air";
}

TEST(BossTest, InTheAirTheBossSpinsInTheDirectionItFaces) {
  struct Case {
    bool flipped;
    float angularVelocity;
  } cases[] = {{false, -4.0f * Pi}, {true, 4.0f * Pi}};
  for (const Case &c : cases) {
    Boss boss(Vector2(0.0f, 0.0f));
    boss.body->flipped = c.flipped;
    boss.body->update(0.016f);
    EXPECT_EQ(boss.body->frame(), "Boss1Jump") << c.flipped;
    EXPECT_FLOAT_EQ(boss.body->angularVelocity, c.angularVelocity) << c.flipped;
    // The spin applies in the same step that sets it: 0.016 s at -4 Pi gives about -0.2 radians.
    EXPECT_FLOAT_EQ(boss.body->angle, 0.016f * c.angularVelocity) << c.flipped;
  }
}

TEST(BossTest, LandingFromAJumpRestoresTheUprightShape) {
  auto floor = platform(Vector2(0.0f, 110.0f), Vector2(4000.0f, 20.0f));
  Boss boss(Vector2(0.0f, 0.0f));
  boss.update(0.1f);
  ASSERT_EQ(boss.body->frame(), "Boss1Jump");
  boss.body->ground = floor.get();
  boss.update(0.016f);
  EXPECT_FLOAT_EQ(boss.body->angle, 0.0f);
  EXPECT_FLOAT_EQ(boss.body->angularVelocity, 0.0f);
  EXPECT_FLOAT_EQ(boss.body->size.y, 200.0f);
  EXPECT_EQ(boss.body->frame(), "Boss1Still");
}

TEST(BossTest, ChargesAPlayerLevelWithinFiftyTowardsIt) {
  struct Case {
    float x;
    int flag;
    bool flipped;
  } cases[] = {{300.0f, Player::Right, false}, {-300.0f, Player::Left, true}};
  for (const Case &c : cases) {
    std::vector<std::unique_ptr<Player>> characters;
    characters.push_back(std::make_unique<Boss>(Vector2(0.0f, 0.0f)));
    Player &boss = *characters.back();
    auto host = playerInHost(Vector2(c.x, 45.0f), 0);
    // 1.5 itself is not enough; the 0.001 s passed to behave takes the timer past it.
    boss.fireTimer = 1.5f;
    boss.behave(noPlatforms, characters, *host, 0.001f);
    EXPECT_TRUE(boss.controls[Player::Fire]) << c.x;
    EXPECT_TRUE(boss.controls[c.flag]) << c.x;
    EXPECT_FALSE(boss.controls[c.flag == Player::Left ? Player::Right : Player::Left]);
    EXPECT_EQ(boss.body->flipped, c.flipped);
    EXPECT_FLOAT_EQ(boss.decisionInterval, 1.0f);
  }
}

TEST(BossTest, HoldsTheChargeUntilOnePointFiveSecondsAndNeverChargesTheBareSlugOnTheFloor) {
  std::vector<std::unique_ptr<Player>> characters;
  characters.push_back(std::make_unique<Boss>(Vector2(0.0f, -100.0f)));
  Player &boss = *characters.back();
  boss.fireTimer = 1.5f;
  auto host = playerInHost(Vector2(300.0f, -75.0f), 0);
  boss.behave(noPlatforms, characters, *host, 0.0f);
  EXPECT_FALSE(boss.controls[Player::Fire]);
  Player slug(Vector2(300.0f, -12.5f)); // the floor at y 0
  // The slug's centre is 87.5 below the boss's, outside the 50 allowed, so there is no charge
  // although the second passed here takes the timer well past 1.5.
  boss.behave(noPlatforms, characters, slug, 1.0f);
  EXPECT_FALSE(boss.controls[Player::Fire]);
}

TEST(BossTest, KeepsApartFromAgentsButNotFromOtherBosses) {
  auto player = std::make_unique<Player>(Vector2(600.0f, 0.0f));
  std::vector<std::unique_ptr<Player>> characters;
  characters.push_back(std::make_unique<Boss>(Vector2(0.0f, 0.0f)));
  characters.push_back(std::make_unique<Boss>(Vector2(50.0f, 0.0f)));
  characters[0]->behave(noPlatforms, characters, *player, 0.016f);
  EXPECT_TRUE(characters[0]->controls[Player::Fire]);

  characters.push_back(std::make_unique<Enemy>(Vector2(-90.0f, 0.0f)));
  // The first call fired, so the timer is wound past the wait again and the flags are cleared;
  // otherwise a clear Fire flag could come from the timer alone.
  characters[0]->fireTimer = 2.0f;
  characters[0]->controls.fill(false);
  characters[0]->behave(noPlatforms, characters, *player, 0.016f);
  EXPECT_FALSE(characters[0]->controls[Player::Fire]);
  EXPECT_TRUE(characters[0]->controls[Player::Right]);
}

TEST(BossTest, ADeadBossIsUprightAtFullSize) {
  Boss boss(Vector2(0.0f, 0.0f));
  boss.startCharge();
  // Dying in mid-charge, while the body is 150 by 150, must still bring back 100 by 200.
  boss.body->health = 0;
  boss.update(0.1f);
  EXPECT_FLOAT_EQ(boss.body->size.x, 100.0f);
  EXPECT_FLOAT_EQ(boss.body->size.y, 200.0f);
}
