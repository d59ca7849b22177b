/*
 * Fills in the flip-book that Effect::update plays; the first frame is set as the texture here,
 * since update changes it only when a frame runs out.
 */
#include "world/BloodEffect.h"

#include <string>

BloodEffect::BloodEffect(const Vector2 &position_) : Effect(position_, Vector2(50.0f, 50.0f)) {
  for (int n = 1; n <= 4; ++n) frameNames.push_back("Blood" + std::to_string(n));
  frameDuration = 0.05f;
  textureNames = {frameNames.front()};
  layerColors = {Zeni::Color()};
}
