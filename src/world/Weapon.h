// A carried weapon: a small game object that its character positions and
// draws (pixels, y down; flipped = facing left). It keeps a cooldown in
// seconds and, when ready, fires new projectiles that the caller then owns.
#pragma once

#include "world/GameObject.h"
#include "world/Projectile.h"
#include "world/WeakRef.h"

#include <memory>
#include <vector>

class Player;

class Weapon : public GameObject {
public:
  int kind;
  WeakRef<Player> owner;
  int ownerKind;
  float cooldownTimer = 0.0f;
  float cooldown = 0.0f;
  bool ready = true;

  Weapon(int kind, WeakRef<Player> owner = {}, int ownerKind = 0);

  // The cooldown only; a weapon never moves itself.
  void update(float dt) override;
  // New projectiles in creation order; none while cooling down.
  std::vector<std::unique_ptr<Projectile>> fire();
};
