/*
 * Steps a slug body on its own, with no player around it. The tests write ground, moving and
 * health by hand and then read the frame, angle and expiry that update works out from them.
 */
#include "characters/BrainSlug.h"

#include "CharacterFixtures.h"

#include "engine/Databases.h"

#include <gtest/gtest.h>

using character_test::platform;

TEST(BrainSlugTest, IsAGreenTwentyFivePixelSquareWithSeventyHealth) {
  BrainSlug slug(Vector2(10.0f, 20.0f));
  EXPECT_FLOAT_EQ(slug.size.x, 25.0f);
  EXPECT_FLOAT_EQ(slug.size.y, 25.0f);
  EXPECT_EQ(slug.health, 70);
  EXPECT_EQ(slug.textureNames, (std::vector<std::string>{"BrainSlug1", "BrainSlugEye"}));
  EXPECT_EQ(slug.layerColors[0], Zeni::get_Colors()["green"]);
  EXPECT_EQ(slug.layerColors[1], Zeni::Color());
}

TEST(BrainSlugTest, CrawlsThroughTwoFramesAndKeepsItsTint) {
  auto floor = platform(Vector2(0.0f, 100.0f), Vector2(1000.0f, 50.0f));
  BrainSlug slug(Vector2(0.0f, 0.0f));
  slug.setLayerColour(0, "red");
  // Without gravity the slug stays put while the frames run.
  slug.acceleration = Vector2();
  slug.ground = floor.get();
  slug.update(0.0f);
  slug.moving = true;
  slug.update(0.13f);
  EXPECT_EQ(slug.textureNames[0], "BrainSlug2");
  slug.update(0.13f);
  EXPECT_EQ(slug.textureNames[0], "BrainSlug1");
  slug.update(0.13f);
  EXPECT_EQ(slug.textureNames[0], "BrainSlug2");
  EXPECT_EQ(slug.layerColors[0], Zeni::get_Colors()["red"]);
}

TEST(BrainSlugTest, InTheAirHoldsTheFrameItHadWhenItLeftTheGround) {
  auto floor = platform(Vector2(0.0f, 100.0f), Vector2(1000.0f, 50.0f));
  BrainSlug slug(Vector2(0.0f, 0.0f));
  slug.ground = floor.get();
  slug.moving = true;
  slug.update(0.13f);
  ASSERT_EQ(slug.textureNames[0], "BrainSlug2");
  slug.ground = nullptr;
  // Five turns from BrainSlug2 would end on BrainSlug1 if the crawl went on, so the odd count
  // makes a held frame visible.
  for (int i = 0; i < 5; ++i) slug.update(0.13f);
  EXPECT_EQ(slug.textureNames[0], "BrainSlug2");
}

TEST(BrainSlugTest, DeadSlugLiesUpsideDownStopsSidewaysAndExpiresAfterFourSeconds) {
  BrainSlug slug(Vector2(0.0f, 0.0f));
  slug.health = 0;
  slug.velocity = Vector2(100.0f, 0.0f);
  slug.update(2.0f);
  EXPECT_FLOAT_EQ(slug.angle, Pi);
  EXPECT_FLOAT_EQ(slug.velocity.x, 0.0f);
  // This brings the time since death to exactly 4 s, which is not yet over the limit; the next
  // 0.01 s is.
  slug.update(2.0f);
  EXPECT_FALSE(slug.expired);
  slug.update(0.01f);
  EXPECT_TRUE(slug.expired);
}

TEST(BrainSlugTest, AnIndexNamingNoLayerIsIgnored) {
  BrainSlug slug(Vector2(0.0f, 0.0f));
  // Valid layers are 0 and 1; other indexes neither grow the list nor touch a colour.
  slug.setLayerColour(5, "red");
  slug.setLayerColour(-1, "red");
  EXPECT_EQ(slug.layerColors.size(), 2u);
  EXPECT_EQ(slug.layerColors[0], Zeni::get_Colors()["green"]);
}
