/*
 * Steers a civilian by setting its control flags: it flees a bare slug nearby and otherwise
 * wanders at random. Decisions hold until their interval runs out, except that a slug within 200
 * pixels overrides them on each call.
 */
#include "characters/Civilian.h"

#include "characters/Person.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {
// Whole pixels towards zero. Offsets beyond any level (and NaN) are held at
// a far distance so the squares below can never overflow.
std::int64_t wholePixels(float offset) {
  const float far = 1.0e9f;
  if (std::isnan(offset)) return static_cast<std::int64_t>(far);
  if (offset > far) return static_cast<std::int64_t>(far);
  if (offset < -far) return -static_cast<std::int64_t>(far);
  return static_cast<std::int64_t>(offset);
}

std::int64_t integerSqrt(std::int64_t n) {
  // The floating-point root is only a first guess, which the loops correct to the exact floor:
  // 40189 gives 200, as 201 squared is 40401.
  std::int64_t root = static_cast<std::int64_t>(std::sqrt(static_cast<double>(n)));
  while (root > 0 && root * root > n) --root;
  while ((root + 1) * (root + 1) <= n) ++root;
  return root;
}
} // namespace

Civilian::Civilian(const Vector2 &position) {
  kind = CivilianKind;
  body = std::make_unique<Person>(position);
  storedBody = nullptr;
  humanBody = true;
  init(position);
  jumpVelocity = -400.0f;
  walkSpeed = 200.0f;
}

Civilian::Civilian(std::unique_ptr<SpriteObject> givenBody) {
  kind = CivilianKind;
  body = givenBody ? std::move(givenBody) : std::make_unique<Person>(Vector2());
  storedBody = nullptr;
  // The colour index is drawn, but the body keeps its colours.
  humanBody = false;
  init(body->position);
  humanBody = true;
  jumpVelocity = -400.0f;
  walkSpeed = 200.0f;
}

void Civilian::behave(const std::vector<std::unique_ptr<Platform>> &,
                      const std::vector<std::unique_ptr<Player>> &, Player &player, float dt) {
  decisionTimer += dt;
  active = player.distanceTo(*this) < 1000.0f;
  // A walk that left the position unchanged is taken as blocked, so it jumps.
  if ((controls[Left] || controls[Right]) && lastPosition == body->position) controls[Jump] = true;

  const std::int64_t dx = wholePixels(player.body->position.x - body->position.x);
  const std::int64_t dy = wholePixels(player.body->position.y - body->position.y);
  // Only distances up to 250 are compared below: one axis beyond that is far
  // enough (most civilians, asleep far away).
  constexpr std::int64_t near = 250;
  const bool within = dx <= near && dx >= -near && dy <= near && dy >= -near;
  const std::int64_t dist = within ? integerSqrt(dx * dx + dy * dy) : near + 1;
  const bool bareSlug = !player.humanBody;

  if (dist <= 200 && bareSlug) {
    controls[Left] = controls[Right] = controls[Up] = controls[Down] = controls[Fire] = false;
    // With both at zero, a new decision falls due on the first call after the slug is out of
    // reach.
    decisionTimer = 0.0f;
    decisionInterval = 0.0f;
    // Runs away from the player; straight above or below (dx = 0) it goes right.
    controls[dx > 0 ? Left : Right] = true;
    return;
  }
  if (!(decisionInterval < decisionTimer)) return;
  decisionTimer = 0.0f;
  controls[Left] = controls[Right] = controls[Up] = controls[Down] = controls[Fire] = false;
  // From 0.2 to 1.0 s in steps of 0.2. Drawn before the flight test, so fleeing uses one random
  // number and wandering two.
  decisionInterval = static_cast<float>(std::rand() % 5 + 1) * 0.2f;
  if (dist < 250 && bareSlug) {
    controls[dx > 0 ? Left : Right] = true;
    return;
  }
  // 0 and 1 leave it standing: two in seven each for standing, left and right, one in seven for a
  // jump.
  const int r = std::rand() % 7;
  if (r == 2 || r == 3)
    controls[Left] = true;
  else if (r == 4 || r == 5)
    controls[Right] = true;
  else if (r == 6)
    controls[Jump] = true;
}

void Civilian::wearShirt(int shirt) {
  if (shirt < 0 || shirt > 3) {
    // Out of range stores -1 and leaves the body's colours as they are.
    levelShirt = -1;
    return;
  }
  levelShirt = shirt;
  setColour(shirt);
}
