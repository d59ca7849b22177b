// A shot in flight (pixels, y down; pixels per second): straight at constant
// speed, carrying its kind, damage and the character that fired it. Owned by
// the play state's projectile list. owner resolves to null once the firing
// character is gone; ownerKind keeps its kind code (0 = the player).
#pragma once

#include "world/GameObject.h"
#include "world/WeakRef.h"

class Player;

class Projectile : public GameObject {
public:
  int kind;
  WeakRef<Player> owner;
  int ownerKind;
  float animationTimer = 0.0f;
  int damage = 0;

  Projectile(const Vector2 &position, bool flipped, int kind, WeakRef<Player> owner = {}, int ownerKind = 0);

  // A rocket alternates its two pictures every 0.05 s; then the motion step.
  void update(float dt) override;
  // A bullet draws a short tracer streak behind itself, then its picture, so
  // that the small shot reads in flight; other kinds draw their picture.
  void render() const;
};
