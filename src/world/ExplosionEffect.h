// A 150 x 150 explosion: frames "Explosion1" to "Explosion6", 0.1 s each.
#pragma once

#include "world/Effect.h"

class ExplosionEffect : public Effect {
public:
  explicit ExplosionEffect(const Vector2 &position);
};
