/*
 * Checks platforms built in two ways: from a centre and a size, or from a drag that starts at a
 * point with no size and is stretched to the pointer. The drag's start is a static anchor shared
 * by all platforms, so only the latest drag can be stretched correctly. A mass of zero marks a
 * platform as immovable for the collision response.
 */
#include "world/Platform.h"

#include "world/Collision.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

void expectShape(const GameObject &o, const std::vector<Vector2> &expected) {
  ASSERT_EQ(o.shape.vertexCount, static_cast<int>(expected.size()));
  for (std::size_t i = 0; i < expected.size(); ++i) {
    // The tolerance is a few float steps, tight enough because the expected shapes are all
    // axis-aligned and no rotation error enters.
    EXPECT_FLOAT_EQ(o.shape.vertices[i].x, expected[i].x) << "vertex " << i;
    EXPECT_FLOAT_EQ(o.shape.vertices[i].y, expected[i].y) << "vertex " << i;
  }
}

TEST(PlatformTest, IsAnImmovableRectangleWithOneWhiteLayer) {
  const Platform p({100, 50}, {200, 20}, "Ground");
  expectShape(p, {{0, 40}, {200, 40}, {200, 60}, {0, 60}});
  EXPECT_FLOAT_EQ(p.mass, 0.0f);
  EXPECT_FLOAT_EQ(p.inertia, 0.0f);
  EXPECT_EQ(p.textureNames, std::vector<std::string>{"Ground"});
  ASSERT_EQ(p.layerColors.size(), 1u);
  EXPECT_EQ(p.layerColors[0], Zeni::Color());
}

TEST(PlatformTest, UpdateLeavesItInPlace) {
  Platform p({100, 50}, {200, 20}, "");
  p.update(0.1f);
  EXPECT_EQ(p.position, Vector2(100, 50));
}

TEST(PlatformTest, DragStretchesBetweenTheAnchorAndThePointer) {
  Platform p({10, 10}, "Platform");
  EXPECT_EQ(Platform::dragAnchor, Vector2(10, 10));
  EXPECT_EQ(p.size, Vector2(0, 0));
  EXPECT_FLOAT_EQ(p.mass, 0.0f);
  EXPECT_EQ(p.textureNames, std::vector<std::string>{"Platform"});

  struct Step {
    Vector2 pointer, position, size;
    std::vector<Vector2> shape;
  };
  // The centre is the midpoint of anchor and pointer, and the size is the absolute difference.
  // With the anchor at (10, 10), pointer (50, 30) gives centre (30, 20) and size (40, 20). The
  // later steps cross the anchor, and the corners must still start at the upper left.
  const Step steps[] = {
      {{50, 30}, {30, 20}, {40, 20}, {{10, 10}, {50, 10}, {50, 30}, {10, 30}}},
      {{0, 0}, {5, 5}, {10, 10}, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}},
      {{20, 0}, {15, 5}, {10, 10}, {{10, 0}, {20, 0}, {20, 10}, {10, 10}}},
  };
  for (const Step &s : steps) {
    p.stretchTo(s.pointer);
    EXPECT_EQ(p.position, s.position);
    EXPECT_EQ(p.size, s.size);
    expectShape(p, s.shape);
  }
  // Stretching does not record a previous position, so this is still where the drag began.
  EXPECT_EQ(p.previousPosition, Vector2(10, 10));
}

TEST(PlatformTest, ANewDragMovesTheAnchorButNotFinishedPlatforms) {
  Platform first({10, 10}, "Platform");
  first.stretchTo({50, 30});
  // Starting a second drag overwrites the shared anchor. The first platform keeps its own centre
  // and size, but stretching it again would measure from (200, 200).
  const Platform second({200, 200}, "Platform");
  EXPECT_EQ(Platform::dragAnchor, Vector2(200, 200));
  EXPECT_EQ(first.position, Vector2(30, 20));
  EXPECT_EQ(first.size, Vector2(40, 20));
  EXPECT_EQ(second.position, Vector2(200, 200));
}

TEST(PlatformTest, CopyKeepsCentreSizeAndFirstTextureOnly) {
  Platform source({100, 50}, {200, 20}, "Platform");
  // The source is changed in each way that a copy must not take over: extra layers, a tinted first
  // layer, a turn and motion.
  source.textureNames.push_back("Extra");
  source.layerColors.push_back(Zeni::Color(1, 1, 0, 0));
  source.layerColors[0] = Zeni::Color(0.5f, 0, 1, 0);
  source.rotateTo(0.7f);
  source.velocity = {3, 4};
  source.angularVelocity = 2.0f;
  const Platform copy(source);
  EXPECT_EQ(copy.position, Vector2(100, 50));
  EXPECT_EQ(copy.size, Vector2(200, 20));
  EXPECT_FLOAT_EQ(copy.angle, 0.0f);
  EXPECT_EQ(copy.velocity, Vector2(0, 0));
  EXPECT_FLOAT_EQ(copy.angularVelocity, 0.0f);
  EXPECT_EQ(copy.textureNames, std::vector<std::string>{"Platform"});
  ASSERT_EQ(copy.layerColors.size(), 1u);
  EXPECT_EQ(copy.layerColors[0], Zeni::Color());
  expectShape(copy, {{0, 40}, {200, 40}, {200, 60}, {0, 60}});
}

TEST(PlatformTest, CopyDoesNotMoveTheDragAnchor) {
  const Platform drag({1, 2}, "Platform");
  const Platform copy(drag);
  EXPECT_EQ(Platform::dragAnchor, Vector2(1, 2));
  // Neither the constructor with a size nor a copy touches the anchor, so it stays where the drag
  // set it.
  const Platform other({7, 7}, {2, 2}, "Platform");
  const Platform otherCopy(other);
  EXPECT_EQ(Platform::dragAnchor, Vector2(1, 2));
}

TEST(PlatformTest, OverlappingPlatformsAreNotMovedByAResponse) {
  Platform a({0, 0}, {100, 10}, "Platform");
  Platform b({10, 4}, {100, 10}, "Platform");
  Collision c(a, b, 0.0f);
  // The heights overlap by 10 - 4 = 6. Without a real contact here, the unchanged positions below
  // would prove nothing.
  ASSERT_TRUE(c.collided);
  c.resolve();
  EXPECT_EQ(a.position, Vector2(0, 0));
  EXPECT_EQ(b.position, Vector2(10, 4));
}

} // namespace
