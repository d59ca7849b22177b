/*
 * Picks the slug's picture from its health, movement and footing, then hands the step to
 * GameObject for the motion.
 */
#include "characters/BrainSlug.h"

#include <string>

BrainSlug::BrainSlug(const Vector2 &position) : SpriteObject(position, Vector2(25.0f, 25.0f)) {
  textureNames = {"BrainSlug1", "BrainSlugEye"};
  layerColors = {Zeni::Color(), Zeni::Color()};
  setLayerColour(0, "green");
  health = maxHealth = 70;
}

void BrainSlug::update(float dt) {
  if (health <= 0) {
    velocity.x = 0.0f;
    // Drawn upside down; the square shape needs no turn.
    angle = Pi;
    deathTimer += dt;
    if (deathTimer > 4.0f) expired = true;
  } else if (moving && ground != nullptr) {
    frameTimer += dt;
    if (frameTimer > 0.125f) {
      frameTimer = 0.0f;
      frameIndex = (frameIndex + 1) % 2;
      textureNames[0] = "BrainSlug" + std::to_string(frameIndex + 1);
    }
  } else {
    // Parking the timer at the threshold makes the first moving step on the ground swap frames at
    // once instead of after an eighth of a second.
    frameTimer = 0.125f;
    if (ground != nullptr) {
      frameIndex = 0;
      textureNames[0] = "BrainSlug1";
    }
  }
  GameObject::update(dt);
}
