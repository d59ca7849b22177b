/*
 * Flies projectiles by hand and checks their path and picture. Rockets alternate between two
 * pictures on a timer, while the laser keeps its picture and leaves the timer at zero. The
 * shuriken turns through its angular velocity as it moves.
 */
#include "world/Projectile.h"

#include "world/WeaponKind.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ProjectileTest, RocketSwitchesItsPictureEachTimeTheTimerPassesTheInterval) {
  Projectile rocket({0, 0}, true, WeaponKind::BigGun);
  ASSERT_EQ(rocket.textureNames[0], "Rocket1");
  struct Step {
    float dt;
    const char *picture;
  };
  // The timer reaches 0.03, then 0.06, which switches and resets it. Next 0.05 is not enough, but
  // 0.06 is. The final 0.2 switches once, not four times, which would have ended on Rocket1.
  const Step steps[] = {
      {0.03f, "Rocket1"}, {0.03f, "Rocket2"}, {0.05f, "Rocket2"}, {0.01f, "Rocket1"}, {0.2f, "Rocket2"}};
  float x = 0.0f;
  for (const Step &s : steps) {
    rocket.update(s.dt);
    // The second constructor argument is the flipped flag, so this rocket flies left at 600 a
    // second.
    x += -600.0f * s.dt;
    EXPECT_EQ(rocket.textureNames[0], s.picture) << s.dt;
    EXPECT_NEAR(rocket.position.x, x, 1e-3f);
  }
  EXPECT_FLOAT_EQ(rocket.animationTimer, 0.0f);
}

TEST(ProjectileTest, AnOddRocketPictureBecomesTheFirst) {
  Projectile rocket({0, 0}, false, WeaponKind::BigGun);
  rocket.textureNames[0] = "Other";
  rocket.update(0.06f);
  // Any name other than Rocket1 switches to Rocket1, so an unexpected picture rejoins the cycle at
  // the next switch.
  EXPECT_EQ(rocket.textureNames[0], "Rocket1");
}

TEST(ProjectileTest, OtherKindsKeepTheirPictureAndFlyStraight) {
  Projectile laser({0, 0}, false, WeaponKind::LaserGun);
  for (int i = 0; i < 4; ++i) laser.update(0.06f);
  EXPECT_EQ(laser.textureNames[0], "Laser");
  EXPECT_FLOAT_EQ(laser.animationTimer, 0.0f);
  EXPECT_NEAR(laser.position.x, 192.0f, 1e-3f);
  EXPECT_FLOAT_EQ(laser.position.y, 0.0f);
  EXPECT_EQ(laser.velocity, Vector2(800, 0));
}

TEST(ProjectileTest, ShurikenTurnsAsItFlies) {
  Projectile star({0, 0}, false, WeaponKind::Shuriken);
  star.update(0.125f);
  // An eighth of a second at -4 Pi a second is -Pi / 2, and at speed 800 it covers 100.
  EXPECT_FLOAT_EQ(star.angle, -Pi / 2.0f);
  EXPECT_FLOAT_EQ(star.position.x, 100.0f);
}

TEST(ProjectileTest, DefaultsAndMass) {
  const Projectile bullet({1, 2}, false, WeaponKind::Uzi);
  EXPECT_FLOAT_EQ(bullet.mass, 1.0f);
  EXPECT_FLOAT_EQ(bullet.inertia, 0.0f);
  EXPECT_EQ(bullet.acceleration, Vector2(0, 0));
  EXPECT_EQ(bullet.owner.get(), nullptr);
  EXPECT_EQ(bullet.ownerKind, 0);
}

} // namespace
