/*
 * Tests a pair in order of cost: swept boxes, bounding circles, then the separating-axis test. The
 * constructor works on copies of the shapes, moved to the time of impact to find the contact
 * points, and leaves both objects as they are. Only separate and resolve change them, resolve
 * first their positions and then their velocities.
 */
#include "world/Collision.h"

#include "world/Box.h"

#include <cmath>

namespace {

float inverseMass(const GameObject &o) {
  // Zero stands for an immovable object: it takes no share of a push and no change of velocity.
  return o.mass > 0.0001f ? 1.0f / o.mass : 0.0f;
}

float inverseInertia(const GameObject &o) {
  // inertia is kept per unit of mass, so the mass is multiplied in here.
  return o.inertia > 0.0001f ? 1.0f / (o.inertia * o.mass) : 0.0f;
}

} // namespace

Collision::Collision(GameObject &a, GameObject &b, float dt) {
  collided = false;
  // Most pairs a frame tries are far apart: their boxes tell so before the
  // bounding circles' square roots and the copies of the shapes.
  if (clearlyApart(a.shape, b.shape, (a.velocity - b.velocity) * dt)) return;
  if (!a.mayTouch(b)) return;
  bodyA = &a;
  bodyB = &b;
  contacts = ContactSet{};
  normal = Vector2(0.0f, 0.0f);
  pushOut = Vector2(0.0f, 0.0f);
  time = 0.0f;
  shapeA = a.shape;
  shapeB = b.shape;
  // Using the relative motion lets the test treat b as standing still.
  const Vector2 displacement = (a.velocity - b.velocity) * dt;
  test = shapeA.collide(shapeB, displacement);
  collided = test.overlapping || test.willCollide;
  if (!collided) return;
  if (test.overlapping) {
    // Touching, or an overlap too shallow to matter, is no contact.
    if (test.pushOutLengthSquared <= 0.00001f) {
      collided = false;
      return;
    }
    normal = test.pushOut / std::sqrt(test.pushOutLengthSquared);
    time = 0.0f;
    pushOut = test.pushOut;
  } else {
    normal = test.enterNormal;
    time = test.enterTime;
  }
  // The test gives a fraction of the step; 0.25 of a 0.1 s step becomes 0.025 s.
  time = time * dt;
  normal.normalize();
  shapeA.translate(a.velocity * time);
  shapeB.translate(b.velocity * time);
  // normal points from b to a, so the vertices furthest against it are a's side facing b; b needs
  // the opposite direction.
  contacts = contactsBetween(shapeA.supportPoints(normal), shapeB.supportPoints(-normal));
}

void Collision::separate() {
  // Needs a pair that collided, since the body pointers are set only after the early tests.
  // Against an object of mass 0 the other one takes the whole push.
  const float iA = inverseMass(*bodyA);
  const float iB = inverseMass(*bodyB);
  const float total = iA + iB;
  // Two immovable objects stay where they are (but still record the move).
  const float shareA = total > 0.0f ? iA / total : 0.0f;
  const float shareB = total > 0.0f ? iB / total : 0.0f;
  bodyA->moveTo(bodyA->position + pushOut * shareA);
  bodyB->moveTo(bodyB->position - pushOut * shareB);
}

void Collision::resolve() {
  if (!collided) return;
  separate();
  // After an overlap time is 0 and this moves nothing; after a swept contact pushOut is zero and
  // this does the moving.
  bodyA->moveTo(bodyA->position + bodyA->velocity * time);
  bodyB->moveTo(bodyB->position + bodyB->velocity * time);

  Vector2 rA;
  Vector2 rB;
  if (contacts.count > 0) {
    for (int i = 0; i < contacts.count; ++i) {
      // The lever arms are taken from the centres as just moved, then averaged over the contacts.
      rA += contacts.pairs[i].pointA - bodyA->position;
      rB += contacts.pairs[i].pointB - bodyB->position;
    }
    rA = rA / static_cast<float>(contacts.count);
    rB = rB / static_cast<float>(contacts.count);
  }

  const Vector2 vA = bodyA->velocity + rA.perpendicular() * bodyA->angularVelocity;
  const Vector2 vB = bodyB->velocity + rB.perpendicular() * bodyB->angularVelocity;
  const Vector2 vRel = vA - vB;
  const float vn = dot(vRel, normal);
  // The bodies are already parting along the normal, and an impulse would pull them back together.
  if (vn > 0.0f) return;

  const float crossA = cross(rA, normal);
  const float crossB = cross(rB, normal);
  const float iA = inverseMass(*bodyA);
  const float iB = inverseMass(*bodyB);
  const float denominator =
      iA + iB + crossA * crossA * inverseInertia(*bodyA) + crossB * crossB * inverseInertia(*bodyB);
  // Nothing can change the velocity of two immovable objects.
  if (denominator == 0.0f) return;
  // Mass 1 and inertia 0 meeting an immovable body at vn = -300 gives jn = -300; restitution 0
  // adds 300 along the normal and stops the approach, 0.5 adds 450 and rebounds at 150.
  const float jn = vn / denominator;
  const Vector2 jA = normal * (-(1.0f + bodyA->restitution) * jn);
  const Vector2 jB = normal * (-(1.0f + bodyB->restitution) * jn);
  bodyA->velocity += jA * iA;
  bodyB->velocity = bodyB->velocity - jB * iB;
}
