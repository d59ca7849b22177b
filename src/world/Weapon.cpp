/*
 * Sets size and cooldown by kind, then alternates between ready and cooling down. fire clears
 * ready and hands out new projectiles that share the weapon's kind, facing and owner; update
 * counts the time until ready returns.
 */
#include "world/Weapon.h"

#include "world/WeaponKind.h"

#include <utility>

Weapon::Weapon(int kind_, WeakRef<Player> owner_, int ownerKind_)
    : GameObject(Vector2(0.0f, 0.0f), Vector2(1.0f, 1.0f)), kind(kind_), owner(std::move(owner_)),
      ownerKind(ownerKind_) {
  cooldownTimer = 0.0f;
  ready = true;
  switch (kind) {
  case WeaponKind::Uzi:
    resize(Vector2(25.0f, 25.0f));
    cooldown = 0.1f;
    break;
  case WeaponKind::LaserGun:
    resize(Vector2(25.0f, 25.0f));
    cooldown = 0.25f;
    break;
  case WeaponKind::Shuriken:
    resize(Vector2(25.0f, 25.0f));
    cooldown = 0.35f;
    break;
  case WeaponKind::BigGun:
    resize(Vector2(80.0f, 40.0f));
    cooldown = 0.5f;
    break;
  default:
    // An unknown kind gets no picture, and its cooldown stays 0.
    return;
  }
  textureNames.push_back(WeaponKind::name(kind));
  layerColors.push_back(Zeni::Color());
}

void Weapon::update(float dt) {
  if (ready) return;
  cooldownTimer += dt;
  // The test is strict and surplus time is dropped: an Uzi (0.1 s) stepped by 0.06 s is ready
  // after the second step, at 0.12 s.
  if (cooldown < cooldownTimer) {
    ready = true;
    cooldownTimer = 0.0f;
  }
}

std::vector<std::unique_ptr<Projectile>> Weapon::fire() {
  std::vector<std::unique_ptr<Projectile>> shots;
  if (!ready) return shots;
  ready = false;
  auto shoot = [&](const Vector2 &at) {
    shots.push_back(std::make_unique<Projectile>(at, flipped, kind, owner, ownerKind));
  };
  switch (kind) {
  case WeaponKind::Uzi:
    shoot(position + Vector2(0.0f, -9.0f));
    break;
  case WeaponKind::LaserGun:
    shoot(position + (flipped ? Vector2(-5.0f, 0.0f) : Vector2(5.0f, 0.0f)));
    break;
  case WeaponKind::Shuriken:
    shoot(position);
    // All three start at one point; the first flies level and the others are turned 22.5 degrees
    // to either side.
    shoot(position);
    shoot(position);
    shots[1]->velocity = shots[1]->velocity.rotated(Pi / 8.0f);
    shots[2]->velocity = shots[2]->velocity.rotated(-Pi / 8.0f);
    break;
  case WeaponKind::BigGun:
    shoot(position + (flipped ? Vector2(-10.0f, -1.0f) : Vector2(10.0f, -1.0f)));
    break;
  default:
    break;
  }
  return shots;
}
