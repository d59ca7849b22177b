// A convex polygon in world coordinates (pixels, y down) and the pure geometry
// of collision between two of them: the separating-axis test (present overlap
// and swept contact in one pass), support points and contact pairs.
// Every world object owns one as its collision shape; all are plain values.
#pragma once

#include "world/Vector2.h"

#include <array>
#include <vector>

// The outcome of ConvexPolygon::collide. pushOut and pushOutLengthSquared mean
// something only when overlapping, the normals and times only when
// willCollide; both point from the second polygon toward the first.
struct SeparatingAxisResult {
  bool overlapping = false;
  float pushOutLengthSquared = 0.0f;
  Vector2 pushOut;
  bool willCollide = false;
  Vector2 enterNormal;
  Vector2 leaveNormal;
  float enterTime = 0.0f;
  float leaveTime = 0.0f;
};

// The vertices of a polygon lying furthest against a direction: one corner or
// the two ends of an edge.
struct SupportPoints {
  std::array<Vector2, 4> points{};
  int count = 0;
};

struct ContactPair {
  Vector2 pointA; // on the first body
  Vector2 pointB; // on the second body
  float distanceSquared = 0.0f;
};

// Up to two contacts; all candidates of an edge-edge contact stay in pairs,
// sorted by distance.
struct ContactSet {
  std::array<ContactPair, 8> pairs{};
  int count = 0;
};

class ConvexPolygon {
public:
  std::vector<Vector2> vertices;
  int vertexCount = 0;

  ConvexPolygon() = default;
  ConvexPolygon(const ConvexPolygon &other);
  ConvexPolygon &operator=(const ConvexPolygon &other);

  // The rectangle a, (b.x, a.y), b, (a.x, b.y).
  static ConvexPolygon fromCorners(const Vector2 &a, const Vector2 &b);

  void translate(const Vector2 &d);
  // Projections of the vertices on an axis of any length.
  void project(const Vector2 &axis, float &min, float &max) const;
  // Figures about the coordinate origin, from the vertices as they stand.
  float massFor(float density) const;
  float inertiaFactor() const;
  SupportPoints supportPoints(const Vector2 &direction) const;
  // This polygon first; displacement is its motion relative to other.
  SeparatingAxisResult collide(const ConvexPolygon &other, const Vector2 &displacement) const;
};

Vector2 closestPointOnSegment(const Vector2 &a, const Vector2 &b, const Vector2 &p);
ContactSet contactsBetween(const SupportPoints &supportA, const SupportPoints &supportB);
