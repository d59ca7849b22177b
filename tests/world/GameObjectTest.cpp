/*
 * Checks the base object's geometry and motion. Position, size and angle are kept beside a polygon
 * in world coordinates, so moving, resizing and turning must each change both. An update advances
 * the velocity from the acceleration first and then moves the object with the new velocity. The
 * cheap circle test for contact uses the size alone. Vertices run from the upper left corner
 * through upper right and lower right to lower left, with y growing downwards.
 */
#include "world/GameObject.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

void expectShape(const GameObject &o, const std::vector<Vector2> &expected) {
  // A wrong count leaves this helper before the loop can compare missing vertices, but the calling
  // test carries on.
  ASSERT_EQ(o.shape.vertexCount, static_cast<int>(expected.size()));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(o.shape.vertices[i].x, expected[i].x, 1e-5f) << "vertex " << i;
    EXPECT_NEAR(o.shape.vertices[i].y, expected[i].y, 1e-5f) << "vertex " << i;
  }
}

TEST(GameObjectTest, ConstructionSetsShapeAndDefaults) {
  const GameObject o({100, 200}, {50, 20});
  expectShape(o, {{75, 190}, {125, 190}, {125, 210}, {75, 210}});
  EXPECT_FLOAT_EQ(o.mass, 1.0f);
  EXPECT_FLOAT_EQ(o.inertia, 0.0f);
  EXPECT_FLOAT_EQ(o.restitution, 0.0f);
  EXPECT_FALSE(o.flipped);
  EXPECT_TRUE(o.textureNames.empty());
  EXPECT_TRUE(o.layerColors.empty());
  EXPECT_EQ(o.previousPosition, Vector2(100, 200));
}

// The constructor stores the angle without turning the polygon, so at 1 radian the corners are
// still at plus and minus half the size. Only rotateTo turns the vertices.
TEST(GameObjectTest, ConstructionWithAnAngleKeepsTheShapeAxisAligned) {
  const GameObject o({0, 0}, {4, 2}, 1.0f, {1, 2}, 3.0f, {4, 5}, 6.0f);
  expectShape(o, {{-2, -1}, {2, -1}, {2, 1}, {-2, 1}});
  EXPECT_FLOAT_EQ(o.angle, 1.0f);
  EXPECT_FLOAT_EQ(o.previousAngle, 1.0f);
  EXPECT_EQ(o.velocity, Vector2(1, 2));
  EXPECT_FLOAT_EQ(o.angularVelocity, 3.0f);
  EXPECT_EQ(o.acceleration, Vector2(4, 5));
  EXPECT_FLOAT_EQ(o.angularAcceleration, 6.0f);
}

TEST(GameObjectTest, MoveToShiftsTheShapeAndRemembersThePosition) {
  GameObject o({100, 200}, {50, 20});
  o.moveTo({110, 200});
  EXPECT_EQ(o.previousPosition, Vector2(100, 200));
  EXPECT_EQ(o.position, Vector2(110, 200));
  expectShape(o, {{85, 190}, {135, 190}, {135, 210}, {85, 210}});
}

TEST(GameObjectTest, ResizeScalesAboutTheCentreAlongTheWorldAxes) {
  GameObject o({100, 200}, {50, 20});
  o.resize({100, 20});
  EXPECT_EQ(o.size, Vector2(100, 20));
  EXPECT_EQ(o.position, Vector2(100, 200));
  expectShape(o, {{50, 190}, {150, 190}, {150, 210}, {50, 210}});

  // A turned shape stretches in world x, not along its own long side.
  GameObject turned({0, 0}, {4, 2});
  turned.rotateTo(Pi / 2.0f);
  // The factors are 8 / 4 = 2 in x and 2 / 2 = 1 in y. After the quarter turn the shape is 2 wide
  // and 4 high, so it ends up 4 by 4.
  turned.resize({8, 2});
  expectShape(turned, {{-2, 2}, {-2, -2}, {2, -2}, {2, 2}});
}

TEST(GameObjectTest, RotateToTurnsTheShapeAboutTheCentre) {
  GameObject o({0, 0}, {4, 2});
  o.rotateTo(Pi / 2.0f);
  EXPECT_FLOAT_EQ(o.previousAngle, 0.0f);
  EXPECT_FLOAT_EQ(o.angle, Pi / 2.0f);
  // A positive angle takes an offset (x, y) to (y, -x) after a quarter turn, so (-2, -1) becomes
  // (-1, 2). That is the opposite sense to Vector2::rotated, which takes (1, 0) to (0, 1).
  expectShape(o, {{-1, 2}, {-1, -2}, {1, -2}, {1, 2}});

  GameObject away({10, 10}, {4, 2});
  away.rotateTo(Pi);
  expectShape(away, {{12, 11}, {8, 11}, {8, 9}, {12, 9}});
}

TEST(GameObjectTest, UpdateCapsOnlyTheFallingSpeed) {
  struct Case {
    const char *name;
    Vector2 velocity, acceleration;
    float dt;
    Vector2 expectedVelocity, expectedMove;
  };
  // In the first case 990 + 500 * 0.1 = 1040 is cut to 1000 before the move, which gives 100 and
  // not 104. The last case moves by 350 * 0.5 = 175, which shows that the new velocity is used
  // rather than the old 100.
  const Case cases[] = {
      {"falling fast is capped", {0, 990}, {0, 500}, 0.1f, {0, 1000}, {0, 100}},
      {"rising fast is not", {0, -2000}, {0, 500}, 0.1f, {0, -1950}, {0, -195}},
      {"sideways is not", {3000, 0}, {0, 0}, 0.1f, {3000, 0}, {300, 0}},
      {"below the cap", {10, 100}, {0, 500}, 0.5f, {10, 350}, {5, 175}},
  };
  for (const Case &c : cases) {
    GameObject o({0, 0}, {10, 10});
    o.velocity = c.velocity;
    o.acceleration = c.acceleration;
    o.update(c.dt);
    EXPECT_NEAR(o.velocity.x, c.expectedVelocity.x, 1e-3f) << c.name;
    EXPECT_NEAR(o.velocity.y, c.expectedVelocity.y, 1e-3f) << c.name;
    EXPECT_NEAR(o.position.x, c.expectedMove.x, 1e-3f) << c.name;
    EXPECT_NEAR(o.position.y, c.expectedMove.y, 1e-3f) << c.name;
    // The top edge starts at -5, half the height above the centre, and must travel with the
    // position.
    EXPECT_NEAR(o.shape.vertices[0].y, c.expectedMove.y - 5.0f, 1e-3f) << c.name;
    EXPECT_EQ(o.previousPosition, Vector2(0, 0)) << c.name;
  }
}

TEST(GameObjectTest, NearlyStationaryObjectIsNotMoved) {
  GameObject o({5, 5}, {10, 10});
  // This makes the previous position differ from the current one. Had the update called moveTo
  // even for a tiny step, the previous position would have become (6, 5).
  o.moveTo({6, 5});
  o.velocity = {0.00009f, -0.00009f};
  o.update(1.0f);
  EXPECT_EQ(o.position, Vector2(6, 5));
  EXPECT_EQ(o.previousPosition, Vector2(5, 5));
}

TEST(GameObjectTest, UpdateTurnsByTheAngularVelocity) {
  GameObject o({0, 0}, {4, 2});
  o.angularAcceleration = Pi;
  o.update(0.5f);
  EXPECT_FLOAT_EQ(o.angularVelocity, Pi / 2.0f);
  // The new angular velocity of Pi / 2 acts for half a second, giving Pi / 4.
  EXPECT_FLOAT_EQ(o.angle, Pi / 4.0f);
  EXPECT_EQ(o.position, Vector2(0, 0));
}

// Counts the moves so the motion step is seen to go through the virtual call.
struct CountingObject : GameObject {
  using GameObject::GameObject;
  int moves = 0;
  void moveTo(const Vector2 &p) override {
    ++moves;
    GameObject::moveTo(p);
  }
};

TEST(GameObjectTest, UpdateMovesThroughTheVirtualMoveTo) {
  CountingObject o({0, 0}, {1, 1});
  o.velocity = {1, 0};
  o.update(0.1f);
  EXPECT_EQ(o.moves, 1);
}

TEST(GameObjectTest, MayTouchWhenBoundingCirclesOverlapStrictly) {
  struct Case {
    float distance;
    bool mayTouch;
  };
  // Each radius is half the diagonal of 30 by 40, which is 25, so the circles just meet at a
  // distance of 50 and that does not count as touching.
  const Case cases[] = {{50.0f, false}, {49.9f, true}, {0.0f, true}, {80.0f, false}};
  for (const Case &c : cases) {
    const GameObject a({0, 0}, {30, 40});
    const GameObject b({0, c.distance}, {30, 40});
    EXPECT_FLOAT_EQ(a.boundingRadius(), 25.0f);
    EXPECT_FLOAT_EQ(a.distanceTo(b), c.distance);
    EXPECT_EQ(a.mayTouch(b), c.mayTouch) << c.distance;
  }
}

TEST(GameObjectTest, BoundingRadiusComesFromTheSizeNotTheShape) {
  GameObject a({0, 0}, {30, 40});
  // The new polygon is only 2 by 2, yet the radius stays 25. Code that replaces the shape must
  // keep the size large enough for the circle test.
  a.shape = ConvexPolygon::fromCorners({-1, -1}, {1, 1});
  EXPECT_FLOAT_EQ(a.boundingRadius(), 25.0f);
}

} // namespace
