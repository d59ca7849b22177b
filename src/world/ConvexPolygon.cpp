/*
 * Holds the polygon's geometry and the two stages of a collision query. collide projects both
 * polygons on the perpendicular of every edge in turn, while one shared result gathers the
 * shallowest push-out and narrows the span of times in which they touch. supportPoints and
 * contactsBetween then turn the normal found into pairs of touching points. Vertices must run
 * round the outline in order, because neighbours in the list are taken as edges.
 */
#include "world/ConvexPolygon.h"

#include <algorithm>
#include <cmath>

ConvexPolygon::ConvexPolygon(const ConvexPolygon &other) {
  *this = other;
}

ConvexPolygon &ConvexPolygon::operator=(const ConvexPolygon &other) {
  if (this == &other) return *this;
  vertices.clear();
  vertexCount = 0;
  // vertexCount, not the length of the vector, says how many vertices count, here and in the loops
  // below.
  for (int i = 0; i < other.vertexCount; ++i) {
    vertices.push_back(other.vertices[i]);
    ++vertexCount;
  }
  return *this;
}

ConvexPolygon ConvexPolygon::fromCorners(const Vector2 &a, const Vector2 &b) {
  ConvexPolygon polygon;
  polygon.vertices = {a, Vector2(b.x, a.y), b, Vector2(a.x, b.y)};
  polygon.vertexCount = 4;
  return polygon;
}

void ConvexPolygon::translate(const Vector2 &d) {
  for (int i = 0; i < vertexCount; ++i) vertices[i] += d;
}

void ConvexPolygon::project(const Vector2 &axis, float &min, float &max) const {
  if (vertexCount == 0) {
    min = max = 0.0f;
    return;
  }
  // Both bounds start from a real vertex, so a polygon wholly on the negative side of the axis
  // does not get 0 as its maximum.
  min = max = dot(vertices[0], axis);
  for (int i = 1; i < vertexCount; ++i) {
    const float d = dot(vertices[i], axis);
    if (d < min)
      min = d;
    else if (d > max)
      max = d;
  }
}

float ConvexPolygon::massFor(float density) const {
  const int n = vertexCount;
  if (n < 2) return 5.0f * density;
  float sum = 0.0f;
  for (int i = 0; i < n; ++i) {
    const int j = i == 0 ? n - 1 : i - 1;
    // Each edge and the origin span a triangle of half this cross product. A 2 by 2 square centred
    // on the origin gives 4 * 2 = 8, halved to an area of 4.
    sum += std::fabs(cross(vertices[i], vertices[j]));
  }
  return density * 0.5f * sum;
}

float ConvexPolygon::inertiaFactor() const {
  const int n = vertexCount;
  if (n <= 1) return 0.0f;
  float numerator = 0.0f;
  float denominator = 0.0f;
  for (int i = 0; i < n; ++i) {
    const int j = i == 0 ? n - 1 : i - 1;
    const Vector2 &a = vertices[i];
    const Vector2 &b = vertices[j];
    const float c = std::fabs(cross(a, b));
    // Weights each triangle's spread by its area. The same 2 by 2 square gives 32 / 8 / 6 = 0.667,
    // the (w * w + h * h) / 12 of a rectangle; the mass is left out.
    const float s = dot(b, b) + dot(b, a) + dot(a, a);
    numerator += c * s;
    denominator += c;
  }
  // A polygon without area about the origin has nothing to turn.
  if (denominator == 0.0f) return 0.0f;
  return numerator / denominator * 0.16666667f;
}

SupportPoints ConvexPolygon::supportPoints(const Vector2 &direction) const {
  SupportPoints support;
  if (vertexCount == 0) return support;
  float dmin = dot(direction, vertices[0]);
  for (int i = 1; i < vertexCount; ++i) dmin = std::min(dmin, dot(direction, vertices[i]));
  for (int i = 0; i < vertexCount && support.count < 2; ++i) {
    // The 0.1 allowance lets a slightly tilted edge still count as an edge with two ends. It is in
    // pixels only while direction has length 1.
    if (dot(direction, vertices[i]) < dmin + 0.1f) support.points[support.count++] = vertices[i];
  }
  return support;
}

namespace {

// Returns true when the overlap half finds a gap along this axis.
bool overlapSeparates(SeparatingAxisResult &r, const Vector2 &axis, float d0, float d1) {
  if (!r.overlapping) return true;
  // While the projections overlap, d0 is at least 0 and d1 at most 0; either sign turning means a
  // gap.
  if (d0 < 0.0f || d1 > 0.0f) {
    r.overlapping = false;
    return true;
  }
  // Takes the shorter way out. With a on 0 to 10 and b on 8 to 20, d0 is 20 and d1 is -2, so a is
  // pushed back by 2.
  const float depth = d0 < -d1 ? d0 : d1;
  // The axis is as long as its edge and the depth carries that length too; dividing by the squared
  // length gives a true distance in pixels.
  const Vector2 n = axis * (depth / dot(axis, axis));
  const float l = dot(n, n);
  // Keeps the smallest push over all axes; a negative value means that none has been stored yet.
  if (r.pushOutLengthSquared > l || r.pushOutLengthSquared < 0.0f) {
    r.pushOutLengthSquared = l;
    r.pushOut = n;
  }
  return false;
}

// Returns true when the swept half finds no contact within the step.
bool sweepSeparates(SeparatingAxisResult &r, const Vector2 &axis, float d0, float d1, float v) {
  if (!r.willCollide) return true;
  if (std::fabs(v) < 0.0000001f) return true;
  Vector2 nEnter = axis;
  Vector2 nLeave = -axis;
  // Times are fractions of the step. With a on 0 to 10, b on 15 to 25 and v = 20, d0 / v is 1.25
  // and d1 / v is 0.25; after the swap a enters at 0.25 and would leave at 1.25, with the normal
  // pointing back along the axis.
  float t0 = d0 / v;
  float t1 = d1 / v;
  if (t1 < t0) {
    std::swap(t0, t1);
    nEnter.swap(nLeave);
  }
  if (t0 > 1.0f || t1 < 0.0f) {
    r.willCollide = false;
    return true;
  }
  // True only until a first span is stored, because collide starts with the enter time after the
  // leave time.
  if (r.leaveTime < r.enterTime) {
    r.enterTime = t0;
    r.leaveTime = t1;
    r.enterNormal = nEnter;
    r.leaveNormal = nLeave;
    return false;
  }
  // The shapes touch only while every axis tried overlaps, so spans that do not meet rule out a
  // contact.
  if (r.leaveTime < t0 || r.enterTime > t1) {
    r.willCollide = false;
    return true;
  }
  // The axis that closes last sets the time of impact and its normal.
  if (r.enterTime < t0) {
    r.enterTime = t0;
    r.enterNormal = nEnter;
  }
  if (r.leaveTime > t1) {
    r.leaveTime = t1;
    r.leaveNormal = nLeave;
  }
  return false;
}

bool axisSeparates(SeparatingAxisResult &r, const ConvexPolygon &a, const ConvexPolygon &b,
                   const Vector2 &axis, const Vector2 &displacement) {
  float minA, maxA, minB, maxB;
  a.project(axis, minA, maxA);
  b.project(axis, minB, maxB);
  // d0 is how far a must move forward along the axis to clear b, d1 how far back, as a negative
  // number.
  const float d0 = maxB - minA;
  const float d1 = minB - maxA;
  const float v = dot(axis, displacement);
  const bool overlapGap = overlapSeparates(r, axis, d0, d1);
  const bool sweepGap = sweepSeparates(r, axis, d0, d1, v);
  return overlapGap && sweepGap;
}

bool edgesSeparate(SeparatingAxisResult &r, const ConvexPolygon &edges, const ConvexPolygon &a,
                   const ConvexPolygon &b, const Vector2 &displacement) {
  const int n = edges.vertexCount;
  for (int i = 0; i < n; ++i) {
    const int j = i == 0 ? n - 1 : i - 1;
    // The axis is not scaled to length 1; the code that uses it allows for that.
    const Vector2 axis = (edges.vertices[i] - edges.vertices[j]).perpendicular();
    if (axisSeparates(r, a, b, axis, displacement)) return true;
  }
  return false;
}

} // namespace

SeparatingAxisResult ConvexPolygon::collide(const ConvexPolygon &other, const Vector2 &displacement) const {
  SeparatingAxisResult r;
  r.overlapping = true;
  r.willCollide = true;
  // Starting marks: -1 for no push-out yet, and entering after leaving for no span of times yet.
  // Both helpers above test for them.
  r.pushOutLengthSquared = -1.0f;
  r.enterTime = 1.0f;
  r.leaveTime = 0.0f;
  // Each polygon's edges offer their own axes, but this polygon stays first in both calls so that
  // the signs and normals keep their direction.
  if (edgesSeparate(r, *this, *this, other, displacement) ||
      edgesSeparate(r, other, *this, other, displacement))
    return SeparatingAxisResult{};
  r.overlapping = r.overlapping && r.pushOutLengthSquared >= 0.0f;
  // Without any displacement no axis stores a span, the marks 1 and 0 stand, and this turns false.
  r.willCollide = r.willCollide && r.leaveTime >= r.enterTime;
  r.enterNormal.normalize();
  r.leaveNormal.normalize();
  return r;
}

Vector2 closestPointOnSegment(const Vector2 &a, const Vector2 &b, const Vector2 &p) {
  const Vector2 ab = b - a;
  const float lengthSquared = dot(ab, ab);
  // A segment of no length is its one point.
  if (lengthSquared == 0.0f) return a;
  // t is the place along the segment: from (0, 0) to (10, 0) with p at (4, 3) it is 40 / 100 =
  // 0.4, giving (4, 0). Beyond the ends it is held to 0 or 1.
  float t = dot(ab, p - a) / lengthSquared;
  if (t < 0.0f)
    t = 0.0f;
  else if (t > 1.0f)
    t = 1.0f;
  return a + ab * t;
}

namespace {

ContactPair makePair(const Vector2 &a, const Vector2 &b) {
  const Vector2 d = b - a;
  return ContactPair{a, b, dot(d, d)};
}

// Nearer first; NaN distances sort last so the order stays strict and weak.
bool nearer(const ContactPair &a, const ContactPair &b) {
  if (std::isnan(a.distanceSquared)) return false;
  if (std::isnan(b.distanceSquared)) return true;
  return a.distanceSquared < b.distanceSquared;
}

} // namespace

ContactSet contactsBetween(const SupportPoints &supportA, const SupportPoints &supportB) {
  ContactSet set;
  const Vector2 *a = supportA.points.data();
  const Vector2 *b = supportB.points.data();
  // The counts pick the case: corner to corner, corner to edge, or edge to edge. An empty side
  // matches none and leaves no contacts.
  if (supportA.count == 1 && supportB.count == 1) {
    set.pairs[0] = makePair(a[0], b[0]);
    set.count = 1;
  } else if (supportA.count == 1 && supportB.count == 2) {
    set.pairs[0] = makePair(a[0], closestPointOnSegment(b[0], b[1], a[0]));
    set.count = 1;
  } else if (supportA.count == 2 && supportB.count == 1) {
    set.pairs[0] = makePair(closestPointOnSegment(a[0], a[1], b[0]), b[0]);
    set.count = 1;
  } else if (supportA.count == 2 && supportB.count == 2) {
    set.pairs[0] = makePair(a[0], closestPointOnSegment(b[0], b[1], a[0]));
    set.pairs[1] = makePair(a[1], closestPointOnSegment(b[0], b[1], a[1]));
    set.pairs[2] = makePair(closestPointOnSegment(a[0], a[1], b[0]), b[0]);
    set.pairs[3] = makePair(closestPointOnSegment(a[0], a[1], b[1]), b[1]);
    // Sorts just the four entries filled in; the unused ones hold distance 0 and would come first.
    std::sort(set.pairs.begin(), set.pairs.begin() + 4, nearer);
    set.count = 2;
  }
  return set;
}
