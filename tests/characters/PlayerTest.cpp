/*
 * Pins down the rules characters share through Player: controls, jumping and landing, shirt
 * colour, and what changes health. Damage arrives through hitBy for projectiles and through touch
 * for other bodies, while takeHealthPack heals. Damage is gated by hurtTimer, which has to be
 * above 2.5, so tests that expect a loss first set it to 3. The result of hitBy tells whether the
 * projectile is used up, which is a separate matter from whether it did damage.
 */
#include "characters/Player.h"

#include "CharacterFixtures.h"
#include "characters/Boss.h"
#include "characters/Civilian.h"
#include "characters/Enemy.h"
#include "engine/Databases.h"

#include <gtest/gtest.h>

using character_test::platform;
using character_test::playerInHost;

namespace {
// A bare slug standing on a wide floor, ready to be hurt.
struct SlugOnFloor {
  // The floor's top is 22.5 - 10 = 12.5, exactly the slug's underside. It is declared before the
  // player, so it exists when the constructor points ground at it and is destroyed after the
  // player.
  std::unique_ptr<Platform> floor = platform(Vector2(0.0f, 22.5f), Vector2(2000.0f, 20.0f));
  Player player{Vector2(0.0f, 0.0f)};
  SlugOnFloor() {
    player.body->ground = floor.get();
    player.hurtTimer = 3.0f;
  }
};
} // namespace

TEST(PlayerTest, NewPlayerIsABareGreenSlug) {
  Player player(Vector2(5.0f, 6.0f));
  EXPECT_EQ(player.kind, 0);
  EXPECT_FALSE(player.humanBody);
  EXPECT_EQ(player.storedBody, nullptr);
  EXPECT_EQ(player.weapon, nullptr);
  EXPECT_TRUE(player.active);
  EXPECT_FLOAT_EQ(player.jumpVelocity, -550.0f);
  EXPECT_FLOAT_EQ(player.walkSpeed, 300.0f);
  EXPECT_FLOAT_EQ(player.fireTimer, 2.0f);
  // A new player starts at 0 and so counts as recovering: it cannot be hurt until the timer is
  // past 2.5.
  EXPECT_FLOAT_EQ(player.hurtTimer, 0.0f);
  EXPECT_GE(player.colourIndex, 0);
  EXPECT_LE(player.colourIndex, 3);
  EXPECT_EQ(player.lastPosition, Vector2(5.0f, 6.0f));
  EXPECT_EQ(player.body->layerColors[0], Zeni::get_Colors()["green"]);
  for (bool flag : player.controls) EXPECT_FALSE(flag);
}

TEST(PlayerTest, LeftAndRightControlsSetTheWalkAndHoldingBothStandsStill) {
  struct Case {
    bool left, right;
    float vx;
    bool moving, flipped;
  } cases[] = {{true, false, -300.0f, true, true},
               {false, true, 300.0f, true, false},
               {true, true, 0.0f, false, false},
               {false, false, 0.0f, false, false}};
  for (const Case &c : cases) {
    SlugOnFloor s;
    // The leftover speed of 123 shows that standing still writes 0 instead of leaving the old
    // velocity alone.
    s.player.body->velocity = Vector2(123.0f, 0.0f);
    s.player.controls[Player::Left] = c.left;
    s.player.controls[Player::Right] = c.right;
    s.player.update(0.016f);
    EXPECT_FLOAT_EQ(s.player.body->velocity.x, c.vx) << c.left << c.right;
    EXPECT_EQ(s.player.body->moving, c.moving) << c.left << c.right;
    EXPECT_EQ(s.player.body->flipped, c.flipped) << c.left << c.right;
  }
}

TEST(PlayerTest, JumpPressedInTheAirIsConsumedAndLost) {
  Player player(Vector2(0.0f, 0.0f));
  player.controls[Player::Jump] = true;
  // The press is cleared although no jump came of it, so it is not saved up for the landing. The
  // speed afterwards is gravity alone: 0.016 * 500 = 8.
  player.update(0.016f);
  EXPECT_FALSE(player.controls[Player::Jump]);
  EXPECT_FLOAT_EQ(player.jumpVelocity, -550.0f);
  EXPECT_FLOAT_EQ(player.body->velocity.y, 0.016f * 500.0f);
}

TEST(PlayerTest, JumpFromTheGroundTakesOffAtTheSlugOrHumanSpeed) {
  SlugOnFloor s;
  s.player.controls[Player::Jump] = true;
  s.player.update(0.016f);
  EXPECT_FALSE(s.player.controls[Player::Jump]);
  EXPECT_EQ(s.player.body->ground, nullptr);
  // Take-off changes jumpVelocity from its initial -550 to -750 for the slug, and to -600 for a
  // host. Gravity already acts in the same update: -750 + 8 = -742.
  EXPECT_FLOAT_EQ(s.player.jumpVelocity, -750.0f);
  EXPECT_FLOAT_EQ(s.player.body->velocity.y, -750.0f + 0.016f * 500.0f);

  auto floor = platform(Vector2(0.0f, 85.0f), Vector2(2000.0f, 20.0f));
  auto host = playerInHost(Vector2(0.0f, 0.0f), 0);
  host->body->ground = floor.get();
  host->controls[Player::Jump] = true;
  host->update(0.016f);
  EXPECT_FLOAT_EQ(host->jumpVelocity, -600.0f);
}

TEST(PlayerTest, InactiveCharacterDoesNotMoveOrAnimate) {
  Player player(Vector2(0.0f, 0.0f));
  player.active = false;
  player.controls[Player::Right] = true;
  player.update(0.1f);
  EXPECT_EQ(player.body->position, Vector2(0.0f, 0.0f));
  EXPECT_FALSE(player.body->moving);
}

TEST(PlayerTest, LandsOnlyWhenFallingOntoThePlatformFromAbove) {
  struct Case {
    float vy;
    bool lands;
  } cases[] = {{100.0f, true}, {-100.0f, false}};
  for (const Case &c : cases) {
    auto ledge = platform(Vector2(0.0f, 0.0f), Vector2(200.0f, 20.0f));
    Player player(Vector2(0.0f, -21.0f)); // 1.5 pixels into the ledge
    player.body->velocity = Vector2(0.0f, c.vy);
    // The ledge's top is at -10 and the slug's underside at -21 + 12.5 = -8.5. The slug is pushed
    // up out of the ledge in both cases, but ground is set for the falling one alone.
    player.landOn(*ledge, 0.016f);
    EXPECT_EQ(player.body->ground == ledge.get(), c.lands) << c.vy;
    EXPECT_LT(player.body->position.y, -21.5f);
  }
}

TEST(PlayerTest, JumpClearsAPlatformOnlyWhenItsTopIsBelowTheBodysBottomAtTheApex) {
  // The slug's fresh take-off speed of 550 rises 302.5 pixels.
  Player player(Vector2(0.0f, 0.0f));
  // With gravity 500, 550 squared over twice 500 gives the 302.5. At the top of the jump the
  // slug's underside is at 12.5 - 302.5 = -290, which is the limit that the first two cases
  // straddle.
  struct Case {
    float top;
    bool clears;
  } cases[] = {{-289.9f, true}, {-290.1f, false}, {-400.0f, false}, {-100.0f, true}};
  for (const Case &c : cases) {
    Platform ledge(Vector2(0.0f, c.top + 10.0f), Vector2(200.0f, 20.0f), "Platform");
    EXPECT_EQ(player.jumpClears(ledge), c.clears) << c.top;
  }
}

TEST(PlayerTest, ShootWithoutAWeaponGivesNothing) {
  Player player(Vector2(0.0f, 0.0f));
  EXPECT_TRUE(player.shoot().empty());
  auto host = playerInHost(Vector2(0.0f, 0.0f), 2);
  auto shots = host->shoot();
  // One call with weapon kind 2 returns three projectiles, which is why shoot gives a list.
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_TRUE(shots[0]->owner.refersTo(host.get()));
  EXPECT_EQ(shots[0]->ownerKind, 0);
}

TEST(PlayerTest, SetColourTintsOnlyAHumanShirtOfACivilianOrThePlayer) {
  Civilian civilian(Vector2(0.0f, 0.0f));
  civilian.setColour(3);
  EXPECT_EQ(civilian.colourIndex, 3);
  EXPECT_EQ(civilian.body->layerColors[0], Zeni::get_Colors()["orange"]);
  // An index that has no shirt colour is still stored but leaves the tint as it was, so
  // colourIndex and the visible colour can disagree.
  civilian.setColour(7);
  EXPECT_EQ(civilian.colourIndex, 7);
  EXPECT_EQ(civilian.body->layerColors[0], Zeni::get_Colors()["orange"]);

  Player slug(Vector2(0.0f, 0.0f));
  slug.setColour(0);
  EXPECT_EQ(slug.body->layerColors[0], Zeni::get_Colors()["green"]);

  Enemy agent(Vector2(0.0f, 0.0f));
  const Zeni::Color before = agent.body->layerColors[0];
  agent.setColour(1);
  EXPECT_EQ(agent.body->layerColors[0], before);
}

// Hits by projectiles.

TEST(PlayerHitTest, ACharacterIsNeverHitByItsOwnProjectile) {
  auto host = playerInHost(Vector2(0.0f, 0.0f), 0);
  // With the timer past recovery and the projectile placed on the body, ownership is the one
  // reason left for the shot to be ignored.
  host->hurtTimer = 3.0f;
  Projectile own(host->body->position, false, 0, host->ref(), 0);
  EXPECT_FALSE(host->hitBy(own));
  EXPECT_EQ(host->body->health, 80);

  Enemy agent(Vector2(0.0f, 0.0f));
  agent.hurtTimer = 3.0f;
  Projectile agentShot(agent.body->position, false, 1, agent.ref(), 2);
  EXPECT_FALSE(agent.hitBy(agentShot));
  EXPECT_EQ(agent.body->health, 80);
}

TEST(PlayerHitTest, ThePlayersShotsDoDoubleDamageToOtherCharacters) {
  Player shooter(Vector2(500.0f, 0.0f));
  Enemy otherAgent(Vector2(700.0f, 0.0f));
  struct Case {
    const char *target;
    Player *owner;
    int ownerKind;
    int loss;
  } cases[] = {
      {"civilian", &shooter, 0, 8},    {"agent", &shooter, 0, 8},    {"boss", &shooter, 0, 8},
      {"civilian", &otherAgent, 2, 4}, {"agent", &otherAgent, 2, 4}, {"boss", &otherAgent, 2, 4},
  };
  for (const Case &c : cases) {
    std::unique_ptr<Player> target;
    const std::string name = c.target;
    if (name == "civilian")
      target = std::make_unique<Civilian>(Vector2(0.0f, 0.0f));
    else if (name == "agent")
      target = std::make_unique<Enemy>(Vector2(0.0f, 0.0f));
    else
      target = std::make_unique<Boss>(Vector2(0.0f, 0.0f));
    target->hurtTimer = 3.0f;
    const int before = target->body->health;
    // A bullet of kind 0 costs 4 health, doubled to 8 for ownerKind 0. That kind is handed over
    // separately from the reference to the owner.
    Projectile bullet(target->body->position, false, 0, c.owner->ref(), c.ownerKind);
    EXPECT_TRUE(target->hitBy(bullet)) << name;
    EXPECT_EQ(before - target->body->health, c.loss) << name << " by kind " << c.ownerKind;
  }
}

TEST(PlayerHitTest, ShotOfAVanishedPlayerStillCountsAsThePlayers) {
  auto shooter = std::make_unique<Player>(Vector2(500.0f, 0.0f));
  Projectile bullet(Vector2(0.0f, 0.0f), false, 0, shooter->ref(), 0);
  // The shooter is gone from here on, but the projectile has its own ownerKind, so the damage is
  // still doubled: 80 - 8 = 72.
  shooter.reset();
  Civilian civilian(Vector2(0.0f, 0.0f));
  civilian.hurtTimer = 3.0f;
  EXPECT_TRUE(civilian.hitBy(bullet));
  EXPECT_EQ(civilian.body->health, 72);
}

TEST(PlayerHitTest, ThePlayerInAHostIsHurtThroughTheHostUntilItDiesThenThroughTheSlug) {
  Enemy agent(Vector2(500.0f, 0.0f));
  auto host = playerInHost(Vector2(0.0f, 0.0f), 0);
  host->hurtTimer = 3.0f;
  Projectile rocket(host->body->position, false, 3, agent.ref(), 2);
  EXPECT_TRUE(host->hitBy(rocket));
  EXPECT_EQ(host->body->health, 60);
  EXPECT_EQ(host->storedBody->health, 70);
  host->body->health = 0;
  // The second hit counts without any wait after the first. With the host at 0, the rocket's 20
  // points go to storedBody, 70 - 20 = 50, and the host's health is not driven below 0.
  EXPECT_TRUE(host->hitBy(rocket));
  EXPECT_EQ(host->body->health, 0);
  EXPECT_EQ(host->storedBody->health, 50);

  SlugOnFloor s;
  s.player.body->health = 0;
  EXPECT_TRUE(s.player.hitBy(rocket)) << "a dead bare slug keeps taking the damage";
  // A bare slug has no second body to take over the damage, and its health is not clamped at 0.
  EXPECT_EQ(s.player.body->health, -20);
}

TEST(PlayerHitTest, WhileRecoveringAShotIsUsedUpWithoutDamage) {
  Enemy agent(Vector2(500.0f, 0.0f));
  Civilian civilian(Vector2(0.0f, 0.0f));
  // Exactly 2.5 still counts as recovering. The shot is spent, but neither health nor the timer
  // changes.
  civilian.hurtTimer = 2.5f;
  Projectile bullet(civilian.body->position, false, 0, agent.ref(), 2);
  EXPECT_TRUE(civilian.hitBy(bullet));
  EXPECT_EQ(civilian.body->health, 80);
  EXPECT_FLOAT_EQ(civilian.hurtTimer, 2.5f);
}

TEST(PlayerHitTest, ALaserHurtsACharacterAtMostOnceEveryQuarterSecond) {
  Player shooter(Vector2(500.0f, 0.0f));
  Enemy agent(Vector2(0.0f, 0.0f));
  agent.hurtTimer = 3.0f;
  Projectile laser(agent.body->position, false, 1, shooter.ref(), 0);
  // A laser hit sets hurtTimer to 2.25, so another 0.25 brings it just to the limit and a little
  // more is needed. In that gap hitBy returns false, where the bullet in the recovery test
  // returned true. The loss is 16 each time: 80, 64, 48.
  EXPECT_TRUE(agent.hitBy(laser));
  EXPECT_EQ(agent.body->health, 64);
  EXPECT_FLOAT_EQ(agent.hurtTimer, 2.25f);
  EXPECT_FALSE(agent.hitBy(laser)) << "the laser flies on";
  agent.hurtTimer += 0.25f; // exactly 2.5 is still recovering
  EXPECT_FALSE(agent.hitBy(laser));
  EXPECT_EQ(agent.body->health, 64);
  agent.hurtTimer += 0.01f;
  EXPECT_TRUE(agent.hitBy(laser));
  EXPECT_EQ(agent.body->health, 48);
}

TEST(PlayerHitTest, AProjectileThatDoesNotTouchTheBodyMisses) {
  Enemy agent(Vector2(0.0f, 0.0f));
  agent.hurtTimer = 3.0f;
  Projectile bullet(Vector2(300.0f, 0.0f), false, 0, {}, 0);
  EXPECT_FALSE(agent.hitBy(bullet));
  EXPECT_EQ(agent.body->health, 80);
}

// Touching other characters.

TEST(PlayerTouchTest, ACharacterStandingClearlyHigherStompsTheBareSlugOncePerRecovery) {
  struct Case {
    const char *other;
    int loss;
  } cases[] = {{"agent", 10}, {"civilian", 10}, {"boss", 20}};
  for (const Case &c : cases) {
    SlugOnFloor s;
    std::unique_ptr<Player> other;
    const std::string name = c.other;
    if (name == "agent")
      other = std::make_unique<Enemy>(Vector2(0.0f, -60.0f));
    else if (name == "civilian")
      other = std::make_unique<Civilian>(Vector2(0.0f, -60.0f));
    else
      other = std::make_unique<Boss>(Vector2(0.0f, -70.0f));
    // Setting ground is what makes the other character count as standing. The agent also has to be
    // higher: its centre plus a quarter of its height is -60 + 37.5 = -22.5, above the slug's
    // centre at 0.
    other->body->ground = s.floor.get();
    s.player.touch(*other, 0.0f);
    EXPECT_EQ(s.player.body->health, 70 - c.loss) << name;
    // A stomp restarts the recovery from 0, so it protects the slug for longer than a laser hit,
    // which leaves the timer at 2.25.
    EXPECT_FLOAT_EQ(s.player.hurtTimer, 0.0f);
    s.player.hurtTimer = 2.5f;
    s.player.touch(*other, 0.0f);
    EXPECT_EQ(s.player.body->health, 70 - c.loss) << name << " within 2.5 s";
  }
}

TEST(PlayerTouchTest, NoStompOnAHostOrFromACharacterInTheAirOrNotHighEnough) {
  auto floor = platform(Vector2(0.0f, 500.0f), Vector2(2000.0f, 20.0f));
  auto host = playerInHost(Vector2(0.0f, 0.0f), 0);
  host->hurtTimer = 3.0f;
  Enemy above(Vector2(0.0f, -60.0f));
  // The agent is placed and grounded just as for a stomp, and the timer is past recovery, so the
  // host alone prevents the damage.
  above.body->ground = floor.get();
  host->touch(above, 0.0f);
  EXPECT_EQ(host->body->health, 80);

  SlugOnFloor s;
  Enemy jumping(Vector2(0.0f, -60.0f));
  s.player.touch(jumping, 0.0f);
  EXPECT_EQ(s.player.body->health, 70) << "the agent is not standing on anything";

  // Equal heights are not enough, because the comparison is strict.
  Enemy level(Vector2(0.0f, -37.5f)); // centre plus a quarter height exactly at the slug's centre
  level.body->ground = s.floor.get();
  s.player.touch(level, 0.0f);
  EXPECT_EQ(s.player.body->health, 70);
}

TEST(PlayerTouchTest, TheBossChargeAndSpinHurtThePlayerAtMostOncePerRecovery) {
  struct Case {
    const char *frame;
    int loss;
  } cases[] = {{"Boss1Attack", 20}, {"Boss1Jump", 10}};
  for (const Case &c : cases) {
    SlugOnFloor s;
    // The boss is level with the slug, so a stomp cannot add to the loss; the amount depends on
    // the frame alone.
    Boss boss(Vector2(0.0f, 0.0f));
    boss.body->setFrame(c.frame);
    s.player.touch(boss, 0.0f);
    EXPECT_EQ(s.player.body->health, 70 - c.loss) << c.frame;
    EXPECT_FLOAT_EQ(s.player.hurtTimer, 0.0f);
    s.player.hurtTimer = 2.5f;
    s.player.touch(boss, 0.0f);
    EXPECT_EQ(s.player.body->health, 70 - c.loss) << c.frame << " within 2.5 s";
    s.player.hurtTimer = 2.6f;
    s.player.touch(boss, 0.0f);
    EXPECT_EQ(s.player.body->health, 70 - 2 * c.loss) << c.frame << " after recovery";
  }
}

TEST(PlayerTouchTest, BodiesThatDoNotMeetDoNothing) {
  SlugOnFloor s;
  Boss boss(Vector2(400.0f, 0.0f));
  boss.body->setFrame("Boss1Attack");
  s.player.touch(boss, 0.0f);
  EXPECT_EQ(s.player.body->health, 70);
  // The untouched timer shows that a miss does not restart the recovery.
  EXPECT_FLOAT_EQ(s.player.hurtTimer, 3.0f);
}

// Health packs.

TEST(PlayerHealthPackTest, TheBareSlugIsHealedUpToItsMaximumAndRefusesAtFullHealth) {
  HealthPack pack(Vector2(0.0f, 0.0f));
  Player player(Vector2(0.0f, 0.0f));
  EXPECT_FALSE(player.takeHealthPack(pack));
  player.body->health = 40;
  // A pack is worth 50: 40 + 50 is capped at the maximum of 70, and 10 + 50 gives 60. The call
  // reports the use through its result and leaves the pack itself usable, as the next call shows.
  EXPECT_TRUE(player.takeHealthPack(pack));
  EXPECT_EQ(player.body->health, 70);
  player.body->health = 10;
  EXPECT_TRUE(player.takeHealthPack(pack));
  EXPECT_EQ(player.body->health, 60);
}

TEST(PlayerHealthPackTest, InAHostTheSlugIsHealedFirstAndTheRestSpillsToTheHost) {
  // The result is false when both bodies are full. For a slug at 60 and a host at 50, the slug
  // takes 10 of the 50 points, the other 40 would make 90, and the host stops at 80.
  struct Case {
    int slug, host;
    bool taken;
    int slugAfter, hostAfter;
  } cases[] = {
      {70, 80, false, 70, 80}, // both full
      {40, 80, true, 70, 80},  // the excess is lost on a full host
      {60, 50, true, 70, 80},  // 10 to the slug, 40 spill, capped at 80
      {60, 20, true, 70, 60},  // 10 to the slug, 40 spill
      {70, 30, true, 70, 80},  // all of it spills
      {10, 30, true, 60, 30},  // none spills
  };
  for (const Case &c : cases) {
    auto host = playerInHost(Vector2(0.0f, 0.0f), 0);
    HealthPack pack(host->body->position);
    host->storedBody->health = c.slug;
    host->body->health = c.host;
    EXPECT_EQ(host->takeHealthPack(pack), c.taken) << c.slug << "/" << c.host;
    EXPECT_EQ(host->storedBody->health, c.slugAfter) << c.slug << "/" << c.host;
    EXPECT_EQ(host->body->health, c.hostAfter) << c.slug << "/" << c.host;
  }
}

TEST(PlayerHealthPackTest, OnlyThePlayerTakesPacksAndOnlyOnContact) {
  Civilian civilian(Vector2(0.0f, 0.0f));
  civilian.body->health = 10;
  HealthPack pack(Vector2(0.0f, 0.0f));
  // The civilian is wounded and touching the pack, so the refusal comes from its not being the
  // player.
  EXPECT_FALSE(civilian.takeHealthPack(pack));
  EXPECT_EQ(civilian.body->health, 10);

  Player player(Vector2(0.0f, 0.0f));
  player.body->health = 10;
  HealthPack farPack(Vector2(200.0f, 0.0f));
  EXPECT_FALSE(player.takeHealthPack(farPack));
  EXPECT_EQ(player.body->health, 10);
}

// Updates of a dying character.

TEST(PlayerTest, ADeadBodyDropsTheWeaponAndTheCharacterAsksForRemovalOnceExpired) {
  Enemy agent(Vector2(0.0f, 0.0f));
  ASSERT_NE(agent.weapon, nullptr);
  agent.body->health = 0;
  // The first update after death drops the weapon, while the character stays. The flag toRemove
  // goes up at some point in the further 40 * 0.1 = 4 seconds; update just sets it, and deleting
  // the character is left to its owner.
  agent.update(0.1f);
  EXPECT_EQ(agent.weapon, nullptr);
  EXPECT_FALSE(agent.toRemove);
  for (int i = 0; i < 40; ++i) agent.update(0.1f);
  EXPECT_TRUE(agent.toRemove);
}
