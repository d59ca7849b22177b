/*
 * Keeps an object's centre, size and angle in step with a polygon stored in world coordinates, and
 * turns its texture layers into pictures. The motion step changes the velocities first, then hands
 * the new place and angle to moveTo and rotateTo, which also carry the vertices along. Both ways
 * of drawing share one layer builder, which reads centre, size and angle but not the polygon.
 */
#include "world/GameObject.h"

#include "engine/Video.h"

#include <cmath>

GameObject::GameObject(const Vector2 &position_, const Vector2 &size_, float angle_, const Vector2 &velocity_,
                       float angularVelocity_, const Vector2 &acceleration_, float angularAcceleration_)
    : shape(ConvexPolygon::fromCorners(position_ - size_ / 2.0f, position_ + size_ / 2.0f)), size(size_),
      velocity(velocity_), acceleration(acceleration_), previousPosition(position_), angle(angle_),
      previousAngle(angle_), angularVelocity(angularVelocity_), angularAcceleration(angularAcceleration_),
      position(position_) {}

void GameObject::resize(const Vector2 &newSize) {
  // Taken before size is overwritten. The old size divides, so neither side may be zero; going
  // from 50 x 50 to 100 x 25, a corner offset of (25, 25) becomes (50, 12.5).
  const Vector2 ratio = newSize / size;
  size = newSize;
  for (int i = 0; i < shape.vertexCount; ++i) {
    Vector2 &v = shape.vertices[i];
    v = position + (v - position) * ratio;
  }
}

void GameObject::moveTo(const Vector2 &newPosition) {
  const Vector2 delta = newPosition - position;
  previousPosition = position;
  position = newPosition;
  for (int i = 0; i < shape.vertexCount; ++i) shape.vertices[i] += delta;
}

void GameObject::update(float dt) {
  velocity = velocity + dt * acceleration;
  if (velocity.y > 1000.0f) velocity.y = 1000.0f;
  angularVelocity = angularVelocity + dt * angularAcceleration;
  // Uses the velocity just updated: from rest, acceleration 1000 over 0.01 s gives speed 10 and a
  // move of 0.1. When skipped, previousPosition keeps its older value.
  if (!velocity.isNearZero()) moveTo(position + dt * velocity);
  if (angularVelocity != 0.0f) rotateTo(angle + dt * angularVelocity);
}

void GameObject::rotateTo(float newAngle) {
  // Old minus new, because rotatedAbout turns clockwise on screen for a positive angle: going from
  // 0.5 to 0.7 turns the vertices by -0.2.
  const float delta = angle - newAngle;
  previousAngle = angle;
  angle = newAngle;
  for (int i = 0; i < shape.vertexCount; ++i) {
    Vector2 &v = shape.vertices[i];
    v = v.rotatedAbout(position, delta);
  }
}

float GameObject::distanceTo(const GameObject &other) const {
  const Vector2 d = other.position - position;
  return std::sqrt(d.x * d.x + d.y * d.y);
}

float GameObject::boundingRadius() const {
  return std::sqrt(size.x * size.x + size.y * size.y) / 2.0f;
}

bool GameObject::mayTouch(const GameObject &other) const {
  return boundingRadius() + other.boundingRadius() > distanceTo(other);
}

namespace {

// Each layer render draws, as one picture of render_images, in order.
template <typename Draw> void forEachLayer(const GameObject &object, Draw draw) {
  const Vector2 half = object.size / 2.0f;
  const Zeni::Point2f upperLeft(object.position.x - half.x, object.position.y - half.y);
  const Zeni::Point2f lowerRight(object.position.x + half.x, object.position.y + half.y);
  const Zeni::Point2f centre(object.position.x, object.position.y);
  for (std::size_t i = 0; i < object.textureNames.size(); ++i) {
    // The index still advances past an empty name, so later names keep their own colours.
    if (object.textureNames[i].empty()) continue;
    const Zeni::Color color = i < object.layerColors.size() ? object.layerColors[i] : Zeni::Color();
    // The picture points at the name inside the object, so textureNames must stay unchanged until
    // the list is drawn.
    draw(Zeni::Image_Draw{&object.textureNames[i], upperLeft, lowerRight, centre, object.angle,
                          object.flipped, color});
  }
}

} // namespace

void GameObject::addLayers(std::vector<Zeni::Image_Draw> &out) const {
  forEachLayer(*this, [&out](const Zeni::Image_Draw &layer) { out.push_back(layer); });
}

void GameObject::render() const {
  forEachLayer(*this, [](const Zeni::Image_Draw &layer) {
    Zeni::get_Video().render_image(*layer.texture, layer.upper_left, layer.lower_right, layer.angle, 1.0f,
                                   layer.rotation_point, layer.flipped, layer.color);
  });
}
