// One contact test between two game objects over a time step (seconds), and
// the landing response. A stack value: bodyA and bodyB are not owned and must
// outlive it. normal and pushOut point from bodyB toward bodyA.
#pragma once

#include "world/ConvexPolygon.h"
#include "world/GameObject.h"
#include "world/Vector2.h"

class Collision {
public:
  bool collided = false;
  GameObject *bodyA = nullptr;
  GameObject *bodyB = nullptr;
  ConvexPolygon shapeA;
  ConvexPolygon shapeB;
  Vector2 normal;
  Vector2 pushOut;
  float time = 0.0f;
  SeparatingAxisResult test;
  ContactSet contacts;

  // dt = 0 asks only whether the objects overlap now.
  Collision(GameObject &a, GameObject &b, float dt);

  // Pushes both objects apart along pushOut by their inverse masses.
  void separate();
  // Separation, advance to the time of impact and the normal impulse.
  void resolve();
};
