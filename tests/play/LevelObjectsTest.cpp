// The one mapping between level records and objects, and a level's extents.
#include "play/LevelObjects.h"
#include "play/LevelExtents.h"

#include "characters/Boss.h"
#include "characters/Player.h"
#include "support/TestEnvironment.h"
#include "world/HealthPack.h"
#include "world/Platform.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

namespace {

LevelRecord record(const char *keyword, float x, float y, float w = 0.0f, float h = 0.0f,
                   const char *texture = "") {
  LevelRecord r;
  r.keyword = keyword;
  r.position = Vector2(x, y);
  r.size = Vector2(w, h);
  r.texture = texture;
  return r;
}

} // namespace

// Characters need the engine's colour database for their shirts.
TEST(LevelObjects, EveryKeywordBuildsItsObjectAndDescribesItBack) {
  velquor_test::HeadlessEngine engine;
  std::vector<std::unique_ptr<Platform>> platforms;
  std::vector<std::unique_ptr<Player>> characters;
  std::vector<std::unique_ptr<HealthPack>> packs;
  const LevelRecord records[] = {
      record("Platform", 400, 560, 300, 40, "Stone"),
      record("Civilian", 300, 450),
      record("Enemy", 620, 450),
      record("Boss", 900, 400),
      record("HealthPack", 500, 500),
  };
  for (const LevelRecord &r : records)
    EXPECT_TRUE(addLevelObject(r, platforms, characters, packs)) << r.keyword;
  EXPECT_FALSE(addLevelObject(record("End", 0, 0), platforms, characters, packs));
  ASSERT_EQ(platforms.size(), 1u);
  ASSERT_EQ(characters.size(), 3u);
  ASSERT_EQ(packs.size(), 1u);
  EXPECT_EQ(characters[0]->kind, Player::CivilianKind);
  EXPECT_EQ(characters[1]->kind, Player::EnemyKind);
  EXPECT_NE(dynamic_cast<Boss *>(characters[2].get()), nullptr);

  const std::vector<LevelRecord> back = levelRecords(platforms, characters, packs);
  ASSERT_EQ(back.size(), std::size(records));
  for (std::size_t i = 0; i < back.size(); ++i) {
    SCOPED_TRACE(records[i].keyword);
    EXPECT_EQ(back[i].keyword, records[i].keyword);
    EXPECT_EQ(back[i].position, records[i].position);
    EXPECT_EQ(back[i].size, records[i].size);
    EXPECT_EQ(back[i].texture, records[i].texture);
  }
}

// The box around the player's body, the platforms and the character bodies;
// health packs never count, a platform of negative size (hand-written) counts
// as the rectangle it covers, and a shape that is not a number counts for
// nothing.
TEST(LevelExtents, CoverThePlayerPlatformsAndCharactersOnly) {
  velquor_test::HeadlessEngine engine;
  Player player(Vector2(0.0f, 0.0f));
  const Box alone = levelExtents(player, {}, {});
  const Box body = Box::around(player.body->shape);
  EXPECT_EQ(alone.left, body.left);
  EXPECT_EQ(alone.bottom, body.bottom);

  std::vector<std::unique_ptr<Platform>> platforms;
  platforms.push_back(std::make_unique<Platform>(Vector2(1000.0f, 300.0f), Vector2(-200.0f, -100.0f), "P"));
  const float nan = std::numeric_limits<float>::quiet_NaN();
  platforms.push_back(std::make_unique<Platform>(Vector2(nan, nan), Vector2(10.0f, 10.0f), "P"));
  std::vector<std::unique_ptr<Player>> characters;
  characters.push_back(makeCharacter(record("Enemy", -800.0f, -50.0f)));
  const Box box = levelExtents(player, platforms, characters);
  EXPECT_FLOAT_EQ(box.right, 1100.0f);
  EXPECT_FLOAT_EQ(box.bottom, 350.0f);
  EXPECT_EQ(box.left, Box::around(characters[0]->body->shape).left);
  EXPECT_EQ(box.top, Box::around(characters[0]->body->shape).top);
}
