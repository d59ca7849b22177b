/*
 * Turns a weapon kind into a moving shot. The constructor reads size, speed, damage and first
 * picture from one table; update then steps the rocket's animation before the base motion, and
 * render adds a streak for one kind.
 */
#include "world/Projectile.h"

#include "engine/Video.h"
#include "world/WeaponKind.h"

#include <algorithm>
#include <utility>

namespace {

struct ProjectileFigures {
  const char *texture;
  Vector2 size;
  float speed;
  int damage;
};

// Indexed by kind, so the rows must stay in the order of the WeaponKind codes: row 3 is BigGun's
// rocket.
const ProjectileFigures figures[WeaponKind::Count] = {
    {"Bullet", Vector2(10.0f, 5.0f), 800.0f, 4},
    {"Laser", Vector2(30.0f, 10.0f), 800.0f, 8},
    {"Shuriken", Vector2(25.0f, 25.0f), 800.0f, 4},
    {"Rocket1", Vector2(60.0f, 15.0f), 600.0f, 20},
};

} // namespace

Projectile::Projectile(const Vector2 &position_, bool flipped_, int kind_, WeakRef<Player> owner_,
                       int ownerKind_)
    : GameObject(position_, Vector2(1.0f, 1.0f)), kind(kind_), owner(std::move(owner_)),
      ownerKind(ownerKind_) {
  animationTimer = 0.0f;
  flipped = flipped_;
  // An unknown kind leaves before the table is indexed and keeps damage 0.
  if (kind < 0 || kind >= WeaponKind::Count) return;
  const ProjectileFigures &f = figures[kind];
  damage = f.damage;
  resize(f.size);
  velocity = flipped ? Vector2(-f.speed, 0.0f) : Vector2(f.speed, 0.0f);
  // 4 pi radians per second is two full turns each second, mirrored with the flight direction.
  if (kind == WeaponKind::Shuriken) angularVelocity = flipped ? 4.0f * Pi : -4.0f * Pi;
  textureNames.push_back(f.texture);
  layerColors.push_back(Zeni::Color());
}

void Projectile::update(float dt) {
  if (kind == WeaponKind::BigGun) {
    animationTimer += dt;
    if (animationTimer > 0.05f) {
      // Restarting from zero drops any surplus, so one update swaps the picture at most once,
      // however long dt is.
      animationTimer = 0.0f;
      if (!textureNames.empty()) textureNames[0] = textureNames[0] == "Rocket1" ? "Rocket2" : "Rocket1";
    }
  }
  GameObject::update(dt);
}

void Projectile::render() const {
  if (kind == WeaponKind::Uzi) {
    constexpr float length = 36.0f;
    constexpr float halfHeight = 3.5f;
    const float ahead = velocity.x < 0.0f ? -1.0f : 1.0f;
    // For a 10 pixel wide shot at x = 100 flying right, front is 103 and back is 67; min and max
    // below keep the corners ordered when it flies left.
    const float front = position.x + ahead * size.x * 0.3f;
    const float back = front - ahead * length;
    Zeni::get_Video().render_image("Tracer", Zeni::Point2f(std::min(front, back), position.y - halfHeight),
                                   Zeni::Point2f(std::max(front, back), position.y + halfHeight), 0.0f, 1.0f,
                                   Zeni::Point2f(position.x, position.y), ahead < 0.0f, Zeni::Color());
  }
  GameObject::render();
}
