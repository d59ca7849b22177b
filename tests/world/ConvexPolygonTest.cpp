/*
 * Checks the polygon geometry on its own: building and moving shapes, their mass figures, the
 * separating axis test, and the search for contact points. The later tests follow the order in
 * which a contact is found: collide gives overlap or sweep results, supportPoints picks the facing
 * corner or edge of each shape, and contactsBetween pairs them up. Most expected values can be
 * worked out by hand from small axis-aligned boxes, with y growing downward.
 */
#include "world/ConvexPolygon.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

ConvexPolygon box(const Vector2 &centre, const Vector2 &size) {
  return ConvexPolygon::fromCorners(centre - size / 2.0f, centre + size / 2.0f);
}

void expectVector(const Vector2 &actual, const Vector2 &expected, const std::string &what = "") {
  EXPECT_FLOAT_EQ(actual.x, expected.x) << what;
  EXPECT_FLOAT_EQ(actual.y, expected.y) << what;
}

// The comparisons are exact on purpose: a separated pair must give the untouched zero result, not
// leftovers of a partly finished calculation.
void expectZeroed(const SeparatingAxisResult &r, const std::string &what) {
  EXPECT_FALSE(r.overlapping) << what;
  EXPECT_FALSE(r.willCollide) << what;
  EXPECT_EQ(r.pushOutLengthSquared, 0.0f) << what;
  EXPECT_EQ(r.pushOut, Vector2()) << what;
  EXPECT_EQ(r.enterNormal, Vector2()) << what;
  EXPECT_EQ(r.leaveNormal, Vector2()) << what;
  EXPECT_EQ(r.enterTime, 0.0f) << what;
  EXPECT_EQ(r.leaveTime, 0.0f) << what;
}

TEST(ConvexPolygonTest, FromCornersListsTheRectangleInOrder) {
  const ConvexPolygon p = ConvexPolygon::fromCorners(Vector2(1.0f, 2.0f), Vector2(5.0f, 8.0f));
  ASSERT_EQ(p.vertexCount, 4);
  ASSERT_EQ(p.vertices.size(), 4u);
  expectVector(p.vertices[0], {1.0f, 2.0f});
  expectVector(p.vertices[1], {5.0f, 2.0f});
  expectVector(p.vertices[2], {5.0f, 8.0f});
  expectVector(p.vertices[3], {1.0f, 8.0f});
}

TEST(ConvexPolygonTest, AssignmentReplacesTheVerticesAndCount) {
  ConvexPolygon target = box({0.0f, 0.0f}, {2.0f, 2.0f});
  // The target gets a fifth vertex first, so an assignment that kept old vertices or the old count
  // would show.
  target.vertices.push_back({9.0f, 9.0f});
  target.vertexCount = 5;
  const ConvexPolygon source = box({10.0f, 0.0f}, {4.0f, 2.0f});
  target = source;
  EXPECT_EQ(target.vertexCount, 4);
  ASSERT_EQ(target.vertices.size(), 4u);
  expectVector(target.vertices[0], {8.0f, -1.0f});
  const ConvexPolygon copy(source);
  EXPECT_EQ(copy.vertexCount, 4);
  expectVector(copy.vertices[2], {12.0f, 1.0f});
}

TEST(ConvexPolygonTest, TranslateAndProject) {
  ConvexPolygon p = box({0.0f, 0.0f}, {10.0f, 4.0f});
  p.translate({3.0f, -1.0f});
  expectVector(p.vertices[0], {-2.0f, -3.0f});
  float min = 0.0f, max = 0.0f;
  // After the move x spans -2 to 8, and the axis of length 2 doubles that to -4 and 16. The next
  // axis points up, so the y span of -3 to 1 is mirrored to -1 and 3.
  p.project({2.0f, 0.0f}, min, max); // axes need not be unit length
  EXPECT_FLOAT_EQ(min, -4.0f);
  EXPECT_FLOAT_EQ(max, 16.0f);
  p.project({0.0f, -1.0f}, min, max);
  EXPECT_FLOAT_EQ(min, -1.0f);
  EXPECT_FLOAT_EQ(max, 3.0f);
}

TEST(ConvexPolygonTest, MassAndInertiaAreTakenAboutTheOrigin) {
  struct Case {
    const char *name;
    ConvexPolygon polygon;
    float density;
    float mass;
    float inertia;
  };
  ConvexPolygon single;
  single.vertices = {{3.0f, 4.0f}};
  single.vertexCount = 1;
  // The first square has area 4, so density 0.5 gives mass 2. For the moved one, the triangles
  // between the origin and each edge count without sign: 9 + 11 + 11 + 9 = 40, hence mass 20. A
  // single vertex uses its distance from the origin, 5, times the density of 3.
  const Case cases[] = {
      {"origin inside", ConvexPolygon::fromCorners({-1.0f, -1.0f}, {1.0f, 1.0f}), 0.5f, 2.0f, 0.6666667f},
      // Away from the origin the figures are not those of the polygon about its centre.
      {"moved away", ConvexPolygon::fromCorners({9.0f, 9.0f}, {11.0f, 11.0f}), 0.5f, 20.0f, 101.66667f},
      {"one vertex", single, 3.0f, 15.0f, 0.0f},
  };
  for (const Case &c : cases) {
    EXPECT_FLOAT_EQ(c.polygon.massFor(c.density), c.mass) << c.name;
    EXPECT_NEAR(c.polygon.inertiaFactor(), c.inertia, 1e-4f) << c.name;
  }
}

TEST(ConvexPolygonTest, DegeneratePolygonsHaveFiniteFigures) {
  const ConvexPolygon empty;
  // With no vertices the mass is 5 times the density instead of zero.
  EXPECT_FLOAT_EQ(empty.massFor(2.0f), 10.0f);
  EXPECT_EQ(empty.inertiaFactor(), 0.0f);
  // A zero-size rectangle at the origin has no area about it.
  const ConvexPolygon point = ConvexPolygon::fromCorners({0.0f, 0.0f}, {0.0f, 0.0f});
  EXPECT_EQ(point.massFor(1.0f), 0.0f);
  // An average over a zero area would be 0 / 0, so the test asks for an exact zero and not NaN.
  EXPECT_EQ(point.inertiaFactor(), 0.0f);
}

// One row for collide. pushOut and its squared length are compared only when overlapping is true,
// the times and enterNormal only when willCollide is true; otherwise their values in the row have
// no effect.
struct CollideCase {
  const char *name;
  Vector2 centreA, sizeA, centreB, sizeB, displacement;
  bool overlapping;
  Vector2 pushOut;
  float pushOutLengthSquared;
  bool willCollide;
  float enterTime, leaveTime;
  Vector2 enterNormal;
};

const Vector2 square(10.0f, 10.0f);
const Vector2 platform(100.0f, 10.0f);

TEST(ConvexPolygonTest, CollideFindsOverlapAndSweptContact) {
  // In the first row A ends at 5 and B starts at 3, so A must move by -2. In "swept entry" the gap
  // is 20 and the far sides are 40 apart, so a step of 25 along x enters at 20 / 25 = 0.8 and
  // leaves at 40 / 25 = 1.6. These times are fractions of the displacement; Collision reports the
  // landing case as 0.8 * 0.5 = 0.4. Touching edges count as overlapping here, with a push-out of
  // zero.
  const CollideCase cases[] = {
      {"overlap", {0, 0}, square, {8, 0}, square, {0, 0}, true, {-2, 0}, 4, false, 0, 0, {}},
      {"overlap from the left", {8, 0}, square, {0, 0}, square, {0, 0}, true, {2, 0}, 4, false, 0, 0, {}},
      {"overlap from above", {0, -8}, square, {0, 0}, platform, {0, 0}, true, {0, -2}, 4, false, 0, 0, {}},
      {"edges touching", {0, 0}, square, {10, 0}, square, {0, 0}, true, {0, 0}, 0, false, 0, 0, {}},
      {"swept entry", {0, 0}, square, {30, 0}, square, {25, 5}, false, {}, 0, true, 0.8f, 1.6f, {-1, 0}},
      {"landing diagonally",
       {0, -30},
       square,
       {0, 0},
       platform,
       {3, 25},
       false,
       {},
       0,
       true,
       0.8f,
       1.6f,
       {0, -1}},
  };
  for (const CollideCase &c : cases) {
    const SeparatingAxisResult r = box(c.centreA, c.sizeA).collide(box(c.centreB, c.sizeB), c.displacement);
    EXPECT_EQ(r.overlapping, c.overlapping) << c.name;
    EXPECT_EQ(r.willCollide, c.willCollide) << c.name;
    if (c.overlapping) {
      expectVector(r.pushOut, c.pushOut, c.name);
      EXPECT_FLOAT_EQ(r.pushOutLengthSquared, c.pushOutLengthSquared) << c.name;
    }
    if (c.willCollide) {
      EXPECT_FLOAT_EQ(r.enterTime, c.enterTime) << c.name;
      EXPECT_FLOAT_EQ(r.leaveTime, c.leaveTime) << c.name;
      expectVector(r.enterNormal, c.enterNormal, c.name);
    }
  }
}

TEST(ConvexPolygonTest, CollideGivesTheZeroedResultWhenAnAxisSeparates) {
  struct Case {
    const char *name;
    Vector2 centreA, sizeA, centreB, sizeB, displacement;
  };
  // The first two steps are 25 long and would cover the gap of 20, but they run along one axis
  // only. The sweep that succeeds above has the same 25 along x plus a small y part.
  const Case cases[] = {
      // A displacement with no component along a gap's axis is never swept.
      {"displacement along an axis", {0, 0}, square, {30, 0}, square, {25, 0}},
      {"falling straight down", {0, -30}, square, {0, 0}, platform, {0, 25}},
      {"gap not closed", {0, 0}, square, {30, 0}, square, {5, 1}},
      {"moving apart", {0, 0}, square, {30, 0}, square, {-25, -5}},
      {"far apart at rest", {0, 0}, square, {300, 0}, square, {0, 0}},
  };
  for (const Case &c : cases)
    expectZeroed(box(c.centreA, c.sizeA).collide(box(c.centreB, c.sizeB), c.displacement), c.name);
}

TEST(ConvexPolygonTest, OverlapAndSweepCanHoldTogether) {
  // Already overlapping and still moving in: both halves report.
  const SeparatingAxisResult r = box({0, 0}, {10, 10}).collide(box({8, 0}, {10, 10}), {1, 1});
  EXPECT_TRUE(r.overlapping);
  EXPECT_TRUE(r.willCollide);
  // The boxes already overlap by 2 along x, so entry lies at or before the start. Leaving would
  // take 10 such steps along y, so the exit lies beyond this one.
  EXPECT_LE(r.enterTime, 0.0f);
  EXPECT_GE(r.leaveTime, 1.0f);
}

TEST(ConvexPolygonTest, EqualPushOutsKeepTheEarlierAxis) {
  // Overlaps of 2 along x and y: the first axis tested (from A's first edge,
  // the x axis) wins the tie.
  const SeparatingAxisResult r = box({0, 0}, {10, 10}).collide(box({8, 8}, {10, 10}), {0, 0});
  ASSERT_TRUE(r.overlapping);
  expectVector(r.pushOut, {-2, 0});
}

TEST(ConvexPolygonTest, SupportPointsLieFurthestAgainstTheDirection) {
  const ConvexPolygon p = ConvexPolygon::fromCorners({0, 0}, {10, 4});
  const SupportPoints up = p.supportPoints({0, -1});
  // Against (0, -1) means towards larger y, so the whole bottom edge ties and both its ends are
  // returned, in vertex order. A slanted direction leaves a single corner.
  ASSERT_EQ(up.count, 2);
  expectVector(up.points[0], {10, 4});
  expectVector(up.points[1], {0, 4});
  const SupportPoints corner = p.supportPoints({1, 1});
  ASSERT_EQ(corner.count, 1);
  expectVector(corner.points[0], {0, 0});
  EXPECT_EQ(ConvexPolygon().supportPoints({1, 0}).count, 0);
}

TEST(ConvexPolygonTest, ClosestPointOnSegmentClampsToTheEnds) {
  struct Case {
    Vector2 a, b, p, expected;
  };
  // The first point projects inside the segment, the next two beyond its ends. In the last row the
  // squared length is zero, so a plain projection would divide by zero.
  const Case cases[] = {
      {{0, 0}, {10, 0}, {4, 3}, {4, 0}},
      {{0, 0}, {10, 0}, {-4, 3}, {0, 0}},
      {{0, 0}, {10, 0}, {14, -3}, {10, 0}},
      {{2, 2}, {2, 2}, {5, 5}, {2, 2}}, // a segment of no length is its one point
  };
  for (const Case &c : cases) expectVector(closestPointOnSegment(c.a, c.b, c.p), c.expected);
}

// Uses count as the write position, so the list must not hold more points than a SupportPoints has
// room for.
SupportPoints support(std::initializer_list<Vector2> points) {
  SupportPoints s;
  for (const Vector2 &p : points) s.points[s.count++] = p;
  return s;
}

TEST(ConvexPolygonTest, ContactsBetweenACornerAndAnything) {
  struct Case {
    const char *name;
    SupportPoints a, b;
    Vector2 pointA, pointB;
    float distanceSquared;
  };
  // pointA lies on the first shape and pointB on the second, whichever of them is the corner.
  // Distances are squared: (1, 1) to (4, 5) gives 9 + 16 = 25.
  const Case cases[] = {
      {"corner to corner", support({{1, 1}}), support({{4, 5}}), {1, 1}, {4, 5}, 25},
      {"corner to edge", support({{5, -2}}), support({{0, 0}, {10, 0}}), {5, -2}, {5, 0}, 4},
      {"edge to corner", support({{0, 0}, {10, 0}}), support({{12, 0}}), {10, 0}, {12, 0}, 4},
  };
  for (const Case &c : cases) {
    const ContactSet set = contactsBetween(c.a, c.b);
    ASSERT_EQ(set.count, 1) << c.name;
    expectVector(set.pairs[0].pointA, c.pointA, c.name);
    expectVector(set.pairs[0].pointB, c.pointB, c.name);
    EXPECT_FLOAT_EQ(set.pairs[0].distanceSquared, c.distanceSquared) << c.name;
    // Entries past count keep their zero defaults when there is just one pair.
    EXPECT_EQ(set.pairs[1].distanceSquared, 0.0f) << c.name;
    EXPECT_EQ(set.pairs[1].pointA, Vector2()) << c.name;
  }
  // A shape without support points yields no contacts, not a pair with an invented point.
  EXPECT_EQ(contactsBetween(SupportPoints{}, support({{1, 1}})).count, 0);
}

TEST(ConvexPolygonTest, ContactsOfABoxRestingOnAPlatform) {
  const ConvexPolygon boxShape = ConvexPolygon::fromCorners({-5, -15}, {5, -5});
  const ConvexPolygon platform = ConvexPolygon::fromCorners({-50, -5}, {50, 5});
  // The directions are opposite so that the box offers its bottom edge and the platform its top
  // edge, both at y = -5.
  const ContactSet set = contactsBetween(boxShape.supportPoints({0, -1}), platform.supportPoints({0, 1}));
  ASSERT_EQ(set.count, 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(set.pairs[i].pointA, set.pairs[i].pointB);
    EXPECT_FLOAT_EQ(set.pairs[i].distanceSquared, 0.0f);
    EXPECT_FLOAT_EQ(set.pairs[i].pointA.y, -5.0f);
    EXPECT_FLOAT_EQ(std::fabs(set.pairs[i].pointA.x), 5.0f);
  }
  // The two corners tie at distance 0, so the test accepts either order and only asks that they
  // differ.
  EXPECT_NE(set.pairs[0].pointA.x, set.pairs[1].pointA.x);
  // Two edges give four candidates, each end matched with the other edge, sorted nearest first.
  // Only two count, but the platform's ends stay in the array: 50 - 5 = 45 away, squared 2025.
  for (int i = 2; i < 4; ++i) {
    EXPECT_FLOAT_EQ(set.pairs[i].distanceSquared, 2025.0f);
    EXPECT_FLOAT_EQ(std::fabs(set.pairs[i].pointB.x), 50.0f);
  }
}

TEST(ConvexPolygonTest, ContactsWithNaNDistancesSortSafely) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // NaN compares false with everything, which breaks the ordering std::sort relies on. The one
  // finite corner of the first edge, (0, 0), is 1 away from (0, 1), and that pair has to come
  // first.
  const ContactSet set = contactsBetween(support({{0, 0}, {nan, 0}}), support({{0, 1}, {10, 1}}));
  ASSERT_EQ(set.count, 2);
  EXPECT_FLOAT_EQ(set.pairs[0].distanceSquared, 1.0f);
}

} // namespace
