// A 50 x 50 splash of blood: frames "Blood1" to "Blood4", 0.05 s each.
#pragma once

#include "world/Effect.h"

class BloodEffect : public Effect {
public:
  explicit BloodEffect(const Vector2 &position);
};
