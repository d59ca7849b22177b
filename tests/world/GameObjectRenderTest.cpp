/*
 * Renders game objects against a headless engine and reads back the draw calls it recorded.
 * Texture names and layer colours are parallel lists, drawn in order, and an empty name drops its
 * layer together with its colour.
 */
#include "world/GameObject.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

class GameObjectRenderTest : public ::testing::Test {
protected:
  velquor_test::HeadlessEngine engine;
  std::vector<Zeni::Draw_Record> &draws() { return engine.video().draws; }
};

TEST_F(GameObjectRenderTest, DrawsEachNamedLayerOverTheUnturnedRectangle) {
  GameObject o({100, 200}, {50, 20});
  o.textureNames = {"Platform", "", "HealthPack"};
  const Zeni::Color red(1.0f, 1.0f, 0.0f, 0.0f);
  const Zeni::Color faded(0.5f, 1.0f, 1.0f, 1.0f);
  o.layerColors = {red, Zeni::Color(), faded};
  o.rotateTo(0.5f);
  o.flipped = true;
  // Clearing first leaves only the draws made by render() in the record.
  engine.clearRecords();
  o.render();
  ASSERT_EQ(draws().size(), 2u);
  const char *names[] = {"Platform", "HealthPack"};
  const Zeni::Color colors[] = {red, faded};
  for (int i = 0; i < 2; ++i) {
    const Zeni::Draw_Record &d = draws()[i];
    EXPECT_EQ(d.texture, names[i]);
    // The rectangle comes from centre and size, 100 - 25 = 75 and 200 - 10 = 190. The turn is
    // passed on as an angle about the centre, not taken from the turned shape.
    EXPECT_EQ(d.upper_left, Zeni::Point2f(75, 190));
    EXPECT_EQ(d.lower_right, Zeni::Point2f(125, 210));
    EXPECT_FLOAT_EQ(d.angle, 0.5f);
    EXPECT_EQ(d.rotation_point, Zeni::Point2f(100, 200));
    EXPECT_FLOAT_EQ(d.scale, 1.0f);
    EXPECT_TRUE(d.flipped);
    EXPECT_EQ(d.color, colors[i]);
  }
}

TEST_F(GameObjectRenderTest, EmptyNamesAndNoLayersDrawNothing) {
  GameObject none({0, 0}, {10, 10});
  GameObject blank({0, 0}, {10, 10});
  blank.textureNames = {""};
  blank.layerColors = {Zeni::Color()};
  engine.clearRecords();
  none.render();
  blank.render();
  EXPECT_TRUE(draws().empty());
}

} // namespace
