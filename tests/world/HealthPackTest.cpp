/*
 * Checks a newly built health pack: a 50 by 50 square centred on its position that restores 50 and
 * has one layer in the default colour.
 */
#include "world/HealthPack.h"

#include <gtest/gtest.h>

namespace {

TEST(HealthPackTest, CoversFiftyPixelsAndRestoresFifty) {
  const HealthPack pack({0, 0});
  EXPECT_EQ(pack.healAmount, 50);
  EXPECT_EQ(pack.shape.vertices[0], Vector2(-25, -25));
  EXPECT_EQ(pack.shape.vertices[2], Vector2(25, 25));
  EXPECT_FLOAT_EQ(pack.mass, 1.0f);
  EXPECT_EQ(pack.textureNames, std::vector<std::string>{"HealthPack"});
  ASSERT_EQ(pack.layerColors.size(), 1u);
  EXPECT_EQ(pack.layerColors[0], Zeni::Color());
}

} // namespace
