// A character's body: a game object with health, ground contact and a walk
// cycle whose frame textures are built from baseName. Pixels, y down; seconds.
// Owned by its character (Player::body / storedBody) through std::unique_ptr.
#pragma once

#include "world/GameObject.h"
#include "world/Vector2.h"

#include <cstddef>
#include <new>
#include <string>

// Aligned to a cache line so that the place (the base's last field) and the
// health, which the play state reads of every body every frame, share one.
class alignas(64) SpriteObject : public GameObject {
public:
  int health = 0;
  int maxHealth = 0;
  std::string baseName;
  bool moving = false;
  // The platform stood on, or null in the air. Not owned: platforms outlive
  // the bodies that stand on them.
  GameObject *ground = nullptr;
  float deathTimer = 0.0f;
  bool expired = false;
  float frameTimer = 0.0f;
  int frameIndex = 0;

  SpriteObject(const Vector2 &position, const Vector2 &size);

  // Bodies are made one after another in one pool (as characters are), so
  // that a level's bodies lie in memory in the order of its list.
  static void *operator new(std::size_t size, std::align_val_t alignment);
  static void operator delete(void *p, std::size_t size, std::align_val_t alignment) noexcept;

  // Parts drawn after the carried weapon (a Person's arm); none by default.
  virtual void drawExtras() const;

  // Tints layer index with the engine colour called name. An index naming no
  // layer is ignored.
  void setLayerColour(int index, const std::string &name);
  // Forgets the ground once the body no longer overlaps it horizontally.
  void checkGround();

  // The frame shown: layer 1's texture name ("" when there is no layer 1).
  const std::string &frame() const;
  void setFrame(const std::string &name);

  // The weapon mark on a shirt's sleeve ("" for none): layer 2 shows the
  // frame's picture of it, so that a shirt's weapon is told by more than its
  // colour.
  std::string mark;
  void showMark();
};
