/*
 * Gives a new pickup its size, heal amount and single texture layer.
 */
#include "world/HealthPack.h"

HealthPack::HealthPack(const Vector2 &position_) : GameObject(position_, Vector2(50.0f, 50.0f)) {
  healAmount = 50;
  textureNames.push_back("HealthPack");
  layerColors.push_back(Zeni::Color());
}
