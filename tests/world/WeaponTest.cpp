/*
 * Checks a weapon from its making to its shots, mostly with tables that put each kind through the
 * same steps. Every test builds weapons of its own, so no state passes from one test to the next.
 * The cycle under test is that fire() hands back the shots and clears ready, and update() adds up
 * time until ready returns. The later tests read the shots themselves: where they start, how they
 * fly, and which owner they carry.
 */
#include "world/Weapon.h"

#include "world/WeaponKind.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

TEST(WeaponTest, KindsHaveTheirPictureSizeAndCooldown) {
  struct Case {
    int kind;
    const char *texture;
    Vector2 size;
    float cooldown;
    const char *sound;
  };
  const Case cases[] = {
      {WeaponKind::Uzi, "Uzi", {25, 25}, 0.1f, "UziFire"},
      {WeaponKind::LaserGun, "LaserGun", {25, 25}, 0.25f, "Laser"},
      {WeaponKind::Shuriken, "Shuriken", {25, 25}, 0.35f, "Throw"},
      {WeaponKind::BigGun, "BigGun", {80, 40}, 0.5f, "Missile"},
  };
  for (const Case &c : cases) {
    const Weapon w(c.kind);
    EXPECT_EQ(w.textureNames, std::vector<std::string>{c.texture}) << c.kind;
    ASSERT_EQ(w.layerColors.size(), 1u);
    EXPECT_EQ(w.size, c.size) << c.kind;
    // An unmoved weapon is centred on the origin, so its first corner is minus half its size:
    // (-40, -20) for the BigGun's 80 by 40.
    EXPECT_EQ(w.shape.vertices[0], -c.size / 2.0f) << c.kind;
    EXPECT_FLOAT_EQ(w.cooldown, c.cooldown) << c.kind;
    EXPECT_TRUE(w.ready);
    EXPECT_FLOAT_EQ(w.cooldownTimer, 0.0f);
    EXPECT_STREQ(WeaponKind::name(c.kind), c.texture);
    EXPECT_STREQ(WeaponKind::fireSound(c.kind), c.sound);
  }
  // A number outside the table gets an empty name, not a null one, and still has a sound, the
  // Uzi's.
  EXPECT_STREQ(WeaponKind::name(7), "");
  EXPECT_STREQ(WeaponKind::fireSound(7), "UziFire");
}

// No update comes between the two calls, so the second finds the weapon cooling and gets an empty
// list.
TEST(WeaponTest, FiresOnceUntilCooledDown) {
  Weapon w(WeaponKind::Uzi);
  EXPECT_EQ(w.fire().size(), 1u);
  EXPECT_FALSE(w.ready);
  EXPECT_TRUE(w.fire().empty());
}

TEST(WeaponTest, ReadyOnlyAfterMoreThanTheCooldown) {
  struct Case {
    int kind;
    float dt;
    int updatesStillCooling; // the sum reaches the cooldown exactly
  };
  const Case cases[] = {
      {WeaponKind::Uzi, 0.05f, 2},
      {WeaponKind::LaserGun, 0.125f, 2},
      {WeaponKind::Shuriken, 0.35f, 1},
      {WeaponKind::BigGun, 0.25f, 2},
  };
  for (const Case &c : cases) {
    Weapon w(c.kind);
    ASSERT_FALSE(w.fire().empty());
    for (int i = 0; i < c.updatesStillCooling; ++i) {
      w.update(c.dt);
      EXPECT_FALSE(w.ready) << c.kind << " after update " << i + 1;
    }
    w.update(c.dt);
    EXPECT_TRUE(w.ready) << c.kind;
    // The timer starts again from zero; the time beyond the cooldown is not carried over to the
    // next shot.
    EXPECT_FLOAT_EQ(w.cooldownTimer, 0.0f) << c.kind;
    EXPECT_FALSE(w.fire().empty()) << c.kind;
  }
}

TEST(WeaponTest, UpdateWhileReadyCountsNothingAndMovesNothing) {
  Weapon w(WeaponKind::BigGun);
  w.velocity = {100, 0};
  w.update(1.0f);
  EXPECT_FLOAT_EQ(w.cooldownTimer, 0.0f);
  // The velocity is set and a whole second passes, yet the weapon stays put: its own update does
  // not apply velocity.
  EXPECT_EQ(w.position, Vector2(0, 0));
}

// Flipping mirrors the x offset and the speed but leaves the y offset as it is. The Shuriken has
// three shots and a test of its own.
TEST(WeaponTest, ShotsStartAtEachKindsMuzzle) {
  struct Case {
    int kind;
    bool flipped;
    Vector2 offset;
    float speed;
    int damage;
    Vector2 size;
    const char *texture;
  };
  const Case cases[] = {
      {WeaponKind::Uzi, false, {0, -9}, 800, 4, {10, 5}, "Bullet"},
      {WeaponKind::Uzi, true, {0, -9}, -800, 4, {10, 5}, "Bullet"},
      {WeaponKind::LaserGun, false, {5, 0}, 800, 8, {30, 10}, "Laser"},
      {WeaponKind::LaserGun, true, {-5, 0}, -800, 8, {30, 10}, "Laser"},
      {WeaponKind::BigGun, false, {10, -1}, 600, 20, {60, 15}, "Rocket1"},
      {WeaponKind::BigGun, true, {-10, -1}, -600, 20, {60, 15}, "Rocket1"},
  };
  for (const Case &c : cases) {
    Weapon w(c.kind);
    w.moveTo({100, 100});
    w.flipped = c.flipped;
    const auto shots = w.fire();
    // An assertion that stops the test, because shots[0] is read next and must exist.
    ASSERT_EQ(shots.size(), 1u) << c.kind;
    const Projectile &p = *shots[0];
    const Vector2 at = Vector2(100, 100) + c.offset;
    EXPECT_EQ(p.position, at) << c.kind << " " << c.flipped;
    EXPECT_EQ(p.velocity, Vector2(c.speed, 0)) << c.kind;
    EXPECT_EQ(p.flipped, c.flipped);
    EXPECT_EQ(p.kind, c.kind);
    EXPECT_EQ(p.damage, c.damage);
    EXPECT_EQ(p.size, c.size);
    EXPECT_EQ(p.textureNames, std::vector<std::string>{c.texture});
    EXPECT_FLOAT_EQ(p.shape.vertices[0].x, at.x - c.size.x / 2.0f);
    EXPECT_FLOAT_EQ(p.shape.vertices[2].y, at.y + c.size.y / 2.0f);
    EXPECT_FLOAT_EQ(p.angularVelocity, 0.0f);
  }
}

// The same sum worked by hand: the muzzle is at (100, 91) and half of 10 by 5 is (5, 2.5), which
// gives corners (95, 88.5) and (105, 93.5).
TEST(WeaponTest, UziBulletShape) {
  Weapon w(WeaponKind::Uzi);
  w.moveTo({100, 100});
  const auto shots = w.fire();
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0]->shape.vertices[0], Vector2(95, 88.5f));
  EXPECT_EQ(shots[0]->shape.vertices[2], Vector2(105, 93.5f));
}

TEST(WeaponTest, ShurikensFanOutAndSpinWithTheFlight) {
  for (bool flipped : {false, true}) {
    Weapon w(WeaponKind::Shuriken);
    w.moveTo({100, 100});
    w.flipped = flipped;
    const auto shots = w.fire();
    ASSERT_EQ(shots.size(), 3u);
    const float sign = flipped ? -1.0f : 1.0f;
    const Vector2 straight(sign * 800.0f, 0.0f);
    const Vector2 expected[] = {straight, straight.rotated(Pi / 8.0f), straight.rotated(-Pi / 8.0f)};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(shots[i]->position, Vector2(100, 100));
      EXPECT_FLOAT_EQ(shots[i]->velocity.x, expected[i].x) << i;
      EXPECT_FLOAT_EQ(shots[i]->velocity.y, expected[i].y) << i;
      EXPECT_FLOAT_EQ(shots[i]->angularVelocity, -sign * 4.0f * Pi) << i;
      EXPECT_EQ(shots[i]->damage, 4);
    }
    if (!flipped) {
      // Plain trigonometry repeats the check without rotated(): about 739 across and 306 up or
      // down.
      EXPECT_FLOAT_EQ(shots[1]->velocity.x, 800.0f * std::cos(Pi / 8.0f));
      EXPECT_FLOAT_EQ(shots[1]->velocity.y, 800.0f * std::sin(Pi / 8.0f));
      EXPECT_FLOAT_EQ(shots[2]->velocity.y, -800.0f * std::sin(Pi / 8.0f));
    }
  }
}

// Firing an unknown kind makes no shot but still uses up ready.
TEST(WeaponTest, UnknownKindFiresNothing) {
  Weapon w(9);
  EXPECT_TRUE(w.textureNames.empty());
  EXPECT_TRUE(w.fire().empty());
  EXPECT_FALSE(w.ready);
}

TEST(WeaponTest, ShotsCarryTheOwnerWhichCannotDangle) {
  auto life = std::make_unique<LifeToken>();
  // Only the address is compared; the owner is never reached through it.
  alignas(16) char storage[16] = {};
  Player *owner = reinterpret_cast<Player *>(storage);
  Weapon w(WeaponKind::LaserGun, WeakRef<Player>(owner, *life), 2);
  const auto shots = w.fire();
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_TRUE(shots[0]->owner.refersTo(owner));
  EXPECT_EQ(shots[0]->ownerKind, 2);
  // Ending the token empties the reference in a shot already fired, while ownerKind is a plain
  // number and stays.
  life.reset();
  EXPECT_FALSE(shots[0]->owner.refersTo(owner));
  EXPECT_EQ(shots[0]->owner.get(), nullptr);
  EXPECT_EQ(shots[0]->ownerKind, 2);
}

} // namespace
