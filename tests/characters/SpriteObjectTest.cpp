#include "characters/BrainSlug.h"
#include "characters/Person.h"

#include "CharacterFixtures.h"

#include <gtest/gtest.h>

#include <memory>

TEST(SpriteObjectTest, BodiesWeighTheirFullRectangleAboutTheOriginWhereTheyAreBuilt) {
  // Density 0.5 over the drawn rectangle, not the narrowed contact box; the
  // figures are taken about the world origin, so they depend on where the
  // body is built.
  struct Case {
    const char *name;
    std::unique_ptr<SpriteObject> body;
    float mass;
    float inertia; // negative: not checked
  };
  Case cases[] = {
      // 0.5 * 75 * 150; (75^2 + 150^2) / 12.
      {"person at the origin", std::make_unique<Person>(Vector2(0.0f, 0.0f)), 5625.0f, 2343.75f},
      // 0.25 * (962.5 * 150 + 75 * 75 + 1037.5 * 150 + 75 * 75).
      {"person far to the right", std::make_unique<Person>(Vector2(1000.0f, 0.0f)), 77812.5f, -1.0f},
      // 0.5 * 25 * 25; (25^2 + 25^2) / 12.
      {"slug at the origin", std::make_unique<BrainSlug>(Vector2(0.0f, 0.0f)), 312.5f, 104.166667f},
  };
  for (const Case &c : cases) {
    EXPECT_FLOAT_EQ(c.body->mass, c.mass) << c.name;
    if (c.inertia >= 0.0f) {
      EXPECT_NEAR(c.body->inertia, c.inertia, 1e-3f) << c.name;
    }
  }
}
