// A 50 x 50 pickup that restores healAmount health to the character that
// touches it. Never moves; owned by the level's health-pack list.
#pragma once

#include "world/GameObject.h"

class HealthPack : public GameObject {
public:
  int healAmount = 50;

  explicit HealthPack(const Vector2 &position);
};
