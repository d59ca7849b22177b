/*
 * Builds a three-layer figure and, once per update, picks its picture name from baseName plus a
 * suffix, then leaves the motion to GameObject::update. Health decides first: at zero or below the
 * figure tips over, lies still and expires. A living one stands or walks while ground is set and
 * shows the jump picture otherwise. Since the names start with baseName, a change of it from
 * outside, as in Player::possess, switches the whole set of pictures.
 */
#include "characters/Person.h"

#include "engine/Video.h"

namespace {
const float FrameTime = 0.125f;

bool isArmedLook(const std::string &baseName) {
  return baseName == "Agent" || baseName == "PersonWeapon";
}
} // namespace

Person::Person(const Vector2 &position) : SpriteObject(position, Vector2(75.0f, 150.0f)) {
  textureNames = {"PersonStillShirt", "PersonStill", ""};
  layerColors = {Zeni::Color(), Zeni::Color(), Zeni::Color()};
  baseName = "Person";
  // Mass and inertia stay those of the full rectangle; only the contact box
  // is trimmed to the figure.
  const float w = size.x;
  // Vertex 0 is the top left corner and vertex 2 the bottom right. With w = 75 the left side loses
  // about 22.9 pixels and the right about 19.9, leaving a box about 32.2 wide.
  const Vector2 topLeft = shape.vertices[0] + Vector2(w * 39.0f / 128.0f, 0.0f);
  const Vector2 bottomRight = shape.vertices[2] - Vector2(w * 34.0f / 128.0f, 0.0f);
  shape = ConvexPolygon::fromCorners(topLeft, bottomRight);
  health = maxHealth = 80;
}

void Person::update(float dt) {
  const bool boss = baseName == "Boss1";
  if (health > 0) {
    if (frame() == "Boss1Attack") {
      // The charge keeps its own shape and frame until it ends.
    } else if (ground != nullptr) {
      if (frame() == "Boss1Jump") {
        rotateTo(0.0f);
        resize(Vector2(100.0f, 200.0f));
        angularVelocity = 0.0f;
      }
      if (!moving) {
        setFrame(baseName + "Still");
        frameIndex = 0;
        // A full timer makes the first moving frame exceed FrameTime at once, so Walk1 appears
        // without a delay.
        frameTimer = FrameTime;
      } else {
        frameTimer += dt;
        if (frameTimer > FrameTime) {
          frameTimer = 0.0f;
          frameIndex = (frameIndex + 1) % 4;
          if (frameIndex == 1)
            setFrame(baseName + "Walk1");
          else if (frameIndex == 3)
            setFrame(baseName + "Walk2");
          else
            setFrame(baseName + "Still");
        }
      }
    } else {
      setFrame(baseName + "Jump");
      if (boss) {
        resize(Vector2(100.0f, 100.0f));
        angularVelocity = flipped ? 4.0f * Pi : -4.0f * Pi;
      }
      frameIndex = 0;
      frameTimer = FrameTime;
    }
  } else {
    // Only the first dead frame sees deathTimer at zero; standing the boss upright again later
    // would undo the fall below.
    if (deathTimer <= 0.0f && boss) {
      rotateTo(0.0f);
      resize(Vector2(100.0f, 200.0f));
      angularVelocity = 0.0f;
    }
    setFrame(baseName + "Still");
    velocity.x = 0.0f;
    if (angle > -Pi / 2.0f) {
      angularVelocity = -Pi / 2.0f;
    } else {
      rotateTo(-Pi / 2.0f);
      angularVelocity = 0.0f;
    }
    deathTimer += dt;
    if (deathTimer > 4.0f) expired = true;
  }
  if (baseName != "Agent" && !boss && !textureNames.empty()) {
    // Runs after the frame is chosen, because the shirt and mark names are built from it.
    textureNames[0] = frame() + "Shirt";
    showMark();
  }
  GameObject::update(dt);
}

void Person::drawExtras() const {
  if (!isArmedLook(baseName)) return;
  const Vector2 upperLeft = position - size / 2.0f;
  const Vector2 lowerRight = position + size / 2.0f;
  Zeni::get_Video().render_image(baseName + "Arm", Zeni::Point2f(upperLeft.x, upperLeft.y),
                                 Zeni::Point2f(lowerRight.x, lowerRight.y), angle, 1.0f,
                                 Zeni::Point2f(position.x, position.y), flipped, Zeni::Color());
}
