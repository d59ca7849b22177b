/*
 * Holds the state common to character bodies and keeps their texture layers in step: layer 1 names
 * the frame, and layer 2's mark is derived from it. A changed frame therefore needs showMark()
 * again before the mark matches.
 */
#include "characters/SpriteObject.h"

#include "characters/BrainSlug.h"
#include "characters/Person.h"
#include "engine/Databases.h"
#include "world/SlotPool.h"

#include <algorithm>
#include <memory>

namespace {
// Never destroyed: a body may go with a static owner at exit.
SlotPool &bodyPool() {
  static SlotPool &pool = *std::make_unique<SlotPool>(std::max(sizeof(Person), sizeof(BrainSlug))).release();
  return pool;
}
} // namespace

void *SpriteObject::operator new(std::size_t size, std::align_val_t alignment) {
  return bodyPool().allocate(size, alignment);
}

void SpriteObject::operator delete(void *p, std::size_t size, std::align_val_t alignment) noexcept {
  bodyPool().release(p, size, alignment);
}

SpriteObject::SpriteObject(const Vector2 &position, const Vector2 &size) : GameObject(position, size) {
  baseName = "";
  moving = false;
  ground = nullptr;
  deathTimer = 0.0f;
  expired = false;
  frameTimer = 0.0f;
  frameIndex = 0;
  mass = shape.massFor(0.5f);
  inertia = shape.inertiaFactor();
  // Constant downward pull, in pixels per second squared; Player::jumpClears() divides by it.
  acceleration = Vector2(0.0f, 500.0f);
}

void SpriteObject::drawExtras() const {}

void SpriteObject::setLayerColour(int index, const std::string &name) {
  // The sign is tested before the cast, which would turn a negative index into a huge one.
  if (index < 0 || index >= static_cast<int>(layerColors.size())) return;
  layerColors[static_cast<std::size_t>(index)] = Zeni::get_Colors()[name];
}

void SpriteObject::checkGround() {
  if (ground == nullptr) return;
  if (shape.vertices.size() < 2 || ground->shape.vertices.size() < 2) return;
  const float left = shape.vertices[0].x;
  const float right = shape.vertices[1].x;
  const float groundLeft = ground->shape.vertices[0].x;
  const float groundRight = ground->shape.vertices[1].x;
  // Edges that just meet still count as standing; only a real gap clears the ground.
  if (groundLeft > right || groundRight < left) ground = nullptr;
}

const std::string &SpriteObject::frame() const {
  static const std::string none;
  return textureNames.size() > 1 ? textureNames[1] : none;
}

void SpriteObject::setFrame(const std::string &name) {
  if (textureNames.size() > 1) textureNames[1] = name;
}

void SpriteObject::showMark() {
  // Frame "PersonStill" with mark "Uzi" gives "PersonStillMarkUzi"; an empty mark blanks the
  // layer.
  if (textureNames.size() > 2) textureNames[2] = mark.empty() ? std::string() : frame() + "Mark" + mark;
}
