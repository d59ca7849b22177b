/*
 * Fills in the frames that Effect::update plays, showing the first one from the start.
 */
#include "world/ExplosionEffect.h"

#include <string>

ExplosionEffect::ExplosionEffect(const Vector2 &position_) : Effect(position_, Vector2(150.0f, 150.0f)) {
  for (int n = 1; n <= 6; ++n) frameNames.push_back("Explosion" + std::to_string(n));
  frameDuration = 0.1f;
  textureNames = {frameNames.front()};
  layerColors = {Zeni::Color()};
}
