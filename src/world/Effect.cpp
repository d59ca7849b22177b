/*
 * Steps the first texture layer through the frames, at most one per update however long dt is.
 */
#include "world/Effect.h"

Effect::Effect(const Vector2 &position_, const Vector2 &size_) : GameObject(position_, size_) {}

void Effect::update(float dt) {
  frameTimer += dt;
  if (frameDuration < frameTimer) {
    frameTimer = 0.0f;
    ++frameIndex;
    // Past the last frame the old texture stays, while the index still grows and makes isFinished
    // true.
    if (frameIndex < static_cast<int>(frameNames.size()) && !textureNames.empty())
      textureNames[0] = frameNames[frameIndex];
  }
  GameObject::update(dt);
}

bool Effect::isFinished() const {
  return frameIndex >= static_cast<int>(frameNames.size());
}
