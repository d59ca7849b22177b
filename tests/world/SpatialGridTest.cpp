/*
 * Compares the grid with a plain scan over its boxes, using seeded random levels, moves and
 * queries. The result must hold the same indices in the same ascending order, since callers may
 * depend on list order. The later tests check clearlyApart, the quick box check made before the
 * separating-axis test: it may let a distant pair through but must never reject one that could
 * meet.
 */
#include "world/SpatialGrid.h"

#include "world/Box.h"
#include "world/ConvexPolygon.h"
#include "world/GameObject.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <limits>
#include <random>
#include <vector>

namespace {

// The slow reference reads the boxes and the filed flags back from the grid, so it follows each
// move without keeping a second list.
std::vector<std::size_t> everyOverlap(const SpatialGrid &grid, const Box &query) {
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < grid.size(); ++i)
    if (grid.filed(i) && grid.box(i).overlaps(query)) found.push_back(i);
  return found;
}

// Boxes of every sort a level gives: small ones in a wide strip, points,
// the walls and ground (larger than any cell), one far outside, NaN ones.
Box randomBox(std::mt19937 &random) {
  std::uniform_real_distribution<float> x(-500.0f, 20000.0f), y(-300.0f, 900.0f), size(0.0f, 300.0f);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  switch (random() % 20) {
  case 0:
    return Box{-100.0f, -60000.0f, 0.0f, 60000.0f};
  case 1:
    return Box{-1000.0f, 900.0f, 21000.0f, 1000.0f};
  case 2:
    return Box{9.0e6f, 0.0f, 9.0e6f + 50.0f, 50.0f};
  case 3:
    return Box{nan, 0.0f, 10.0f, 10.0f};
  case 4: {
    const float px = x(random), py = y(random);
    return Box{px, py, px, py};
  }
  default: {
    const float left = x(random), top = y(random);
    return Box{left, top, left + size(random), top + size(random) / 4.0f};
  }
  }
}

TEST(SpatialGrid, QueriesFindExactlyTheOverlappingBoxesInListOrderAfterMoves) {
  std::mt19937 random(16);
  for (int round = 0; round < 20; ++round) {
    const std::size_t count = random() % 400;
    std::vector<Box> boxes;
    std::vector<bool> filed;
    for (std::size_t i = 0; i < count; ++i) {
      boxes.push_back(randomBox(random));
      // Even rounds file all the boxes, and odd rounds leave out about one in three.
      filed.push_back(round % 2 == 0 || random() % 3 != 0);
    }
    SpatialGrid grid;
    grid.rebuild(boxes, filed);
    std::vector<std::size_t> found;
    for (int step = 0; step < 200; ++step) {
      // The count can be zero, which would make the remainder undefined. The picked index may also
      // be one that is not filed.
      if (count > 0 && step % 3 == 0) grid.move(random() % count, randomBox(random));
      const Box query =
          step % 50 == 49 ? Box{-1.0e9f, -1.0e9f, 1.0e9f, 1.0e9f} : randomBox(random).grown(20.0f);
      grid.query(query, found);
      ASSERT_EQ(found, everyOverlap(grid, query)) << "round " << round << ", step " << step;
    }
  }
}

TEST(SpatialGrid, AnEmptyGridFindsNothing) {
  SpatialGrid grid;
  grid.rebuild({});
  // The stale 7 shows that a query clears the caller's vector instead of appending to it.
  std::vector<std::size_t> found{7};
  grid.query(Box{0.0f, 0.0f, 10.0f, 10.0f}, found);
  EXPECT_TRUE(found.empty());
}

// The box test runs before the full contact test, so it may only turn away
// pairs that the separating-axis test would find apart too: shapes turned
// at any angle, moving at any speed, near the origin and far out.
TEST(SpatialGrid, BoxesKeepApartOnlyShapesThatCannotMeetWithinTheStep) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  int apart = 0, near = 0;
  for (int i = 0; i < 40000; ++i) {
    // Near 5 million, neighbouring floats are 0.5 apart, so rounding of the corners is large
    // enough to expose a box test with too little margin.
    const float far = i % 4 == 0 ? 5.0e6f : 0.0f;
    const auto object = [&] {
      GameObject o(Vector2(far + unit(random) * 300.0f, unit(random) * 300.0f),
                   Vector2(1.0f + unit(random) * 120.0f, 1.0f + unit(random) * 120.0f));
      // Two thirds of the pairs are turned, by up to slightly more than a full circle.
      if (i % 3 != 0) o.rotateTo(unit(random) * 6.3f);
      return o;
    };
    const GameObject a = object();
    const GameObject b = object();
    const Vector2 displacement =
        i % 5 == 0 ? Vector2() : Vector2((unit(random) - 0.5f) * 400.0f, (unit(random) - 0.5f) * 400.0f);
    if (!clearlyApart(a.shape, b.shape, displacement)) {
      ++near;
      continue;
    }
    ++apart;
    // Both answers count: touching now, and touching at some point along the displacement.
    const SeparatingAxisResult r = a.shape.collide(b.shape, displacement);
    ASSERT_FALSE(r.overlapping || r.willCollide) << "pair " << i;
  }
  // Both outcomes must be common, or a check that always gave the same answer could pass.
  EXPECT_GT(apart, 1000);
  EXPECT_GT(near, 1000);
}

TEST(SpatialGrid, ShapesWithoutVerticesOrWithNaNAreNeverKeptApart) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const ConvexPolygon square = ConvexPolygon::fromCorners(Vector2(0.0f, 0.0f), Vector2(10.0f, 10.0f));
  const ConvexPolygon farSquare = ConvexPolygon::fromCorners(Vector2(500.0f, 0.0f), Vector2(510.0f, 10.0f));
  const ConvexPolygon nanSquare = ConvexPolygon::fromCorners(Vector2(nan, 0.0f), Vector2(510.0f, 10.0f));
  EXPECT_TRUE(clearlyApart(square, farSquare, Vector2()));
  // Comparisons with NaN are false, so the check has to treat a failed comparison as a possible
  // contact and leave the decision to the full test.
  EXPECT_FALSE(clearlyApart(square, farSquare, Vector2(nan, 0.0f)));
  EXPECT_FALSE(clearlyApart(square, nanSquare, Vector2()));
  EXPECT_FALSE(clearlyApart(square, ConvexPolygon(), Vector2()));
  // The gap is 500 - 10 = 490, so a shift of 495 closes it.
  EXPECT_FALSE(clearlyApart(square, farSquare, Vector2(495.0f, 0.0f)));
}

} // namespace
