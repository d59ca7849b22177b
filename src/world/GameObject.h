// The base of every world object: a rigid body in the plane (centre position
// and full size in pixels, y down; angles in radians, counter-clockwise on
// screen; seconds), its convex collision shape, and textured layers drawn at
// its rectangle. Owned by std::unique_ptr in its owner's lists.
#pragma once

#include "engine/Color.h"
#include "engine/Video.h"
#include "world/ConvexPolygon.h"
#include "world/Vector2.h"

#include <string>
#include <vector>

class GameObject {
public:
  bool flipped = false;
  std::vector<std::string> textureNames;
  std::vector<Zeni::Color> layerColors;
  ConvexPolygon shape;
  Vector2 size;
  Vector2 velocity;
  Vector2 acceleration;
  Vector2 previousPosition;
  float angle = 0.0f;
  float previousAngle = 0.0f;
  float angularVelocity = 0.0f;
  float angularAcceleration = 0.0f;
  float mass = 1.0f;
  float inertia = 0.0f;
  float restitution = 0.0f;
  // Last, so that a derived class's first fields share its cache line (a
  // character's body: its health, read with the place every frame).
  Vector2 position;

  GameObject(const Vector2 &position, const Vector2 &size, float angle = 0.0f,
             const Vector2 &velocity = Vector2(), float angularVelocity = 0.0f,
             const Vector2 &acceleration = Vector2(), float angularAcceleration = 0.0f);
  virtual ~GameObject() = default;

  // Scales the shape about the centre along the world axes.
  virtual void resize(const Vector2 &newSize);
  virtual void moveTo(const Vector2 &newPosition);
  // One motion step of dt seconds; falling speed is capped at 1000.
  virtual void update(float dt);

  void rotateTo(float newAngle);
  float distanceTo(const GameObject &other) const;
  float boundingRadius() const;
  // Bounding circles overlap (strictly).
  bool mayTouch(const GameObject &other) const;
  void render() const;
  // What render draws, added to a list for Zeni::Video::render_images.
  void addLayers(std::vector<Zeni::Image_Draw> &out) const;
};
