// The panel of what matters at a glance: the host's and the slug's health,
// the weapon held, and the boss's health while a living boss is awake, all
// clear of the "Points:" and "Time:" lines.
#include "play/HudPanel.h"

#include "characters/Boss.h"
#include "characters/Civilian.h"
#include "engine/Databases.h"
#include "play/LevelFile.h"
#include "play/PlayState.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using velquor_test::HeadlessEngine;

struct Drawn {
  std::vector<Zeni::Draw_Record> images; // those of the window-pixel pass
  std::vector<Zeni::Text_Record> texts;
  bool hasText(const std::string &text) const {
    return std::any_of(texts.begin(), texts.end(), [&](const auto &t) { return t.text == text; });
  }
  // The width of the filled health bar of the row labelled label (its text
  // at the same height), or nothing.
  std::optional<float> barOf(const std::string &label) const {
    for (const auto &t : texts) {
      if (t.text != label) continue;
      for (const auto &image : images)
        if (image.texture == "HealthBar" && image.upper_left.y > t.position.y - 2.0f &&
            image.upper_left.y < t.position.y + 24.0f)
          return image.lower_right.x - image.upper_left.x;
    }
    return std::nullopt;
  }
};

class HudPanelTest : public ::testing::Test {
protected:
  void SetUp() override {
    engine = std::make_unique<HeadlessEngine>();
    engine->dir().writeFile(levelFileName(1), "Hud Player 100 500 Boss 5000 400 End");
    ps = std::make_shared<PlayState>(1, 0);
    ps->player->hurtTimer = 3.0f;
  }

  Drawn draw() {
    engine->clearRecords();
    ps->render();
    Drawn d;
    const auto &texts = engine->video().texts;
    d.texts = texts;
    // The HUD is drawn after the world: its images follow the first text.
    for (const auto &image : engine->video().draws)
      if (image.upper_left.y < 120.0f && image.upper_left.x < 800.0f && image.upper_left.x >= 0.0f)
        d.images.push_back(image);
    return d;
  }

  Boss &boss() { return static_cast<Boss &>(*ps->characters[0]); }

  std::unique_ptr<HeadlessEngine> engine;
  std::shared_ptr<PlayState> ps;
};

TEST_F(HudPanelTest, TheBareSlugSeesItsHealthAndThatItHasNoWeapon) {
  ps->player->body->health = 35;
  const Drawn d = draw();
  EXPECT_TRUE(d.hasText("No weapon: take a host"));
  EXPECT_TRUE(d.hasText("35/70"));
  EXPECT_FALSE(d.hasText("Host"));
  ASSERT_TRUE(d.barOf("Slug"));
  EXPECT_FLOAT_EQ(*d.barOf("Slug"), 50.0f);
}

// Each shirt's weapon by picture and name, with the host's and the slug's
// health side by side.
TEST_F(HudPanelTest, AHostShowsItsWeaponAndBothHealths) {
  struct Case {
    int colour;
    const char *picture;
    const char *name;
  } cases[] = {
      {0, "Uzi", "Uzi"}, {1, "LaserGun", "Laser gun"}, {2, "Shuriken", "Shuriken"}, {3, "BigGun", "Big gun"}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ps = std::make_shared<PlayState>(1, 0);
    ps->player->hurtTimer = 3.0f;
    ps->characters.push_back(std::make_unique<Civilian>(ps->player->body->position));
    ps->characters.back()->setColour(c.colour);
    ps->player->possess(*ps->characters.back());
    ps->player->body->health = 20;
    ps->player->storedBody->health = 7;
    const Drawn d = draw();
    EXPECT_TRUE(d.hasText(c.name));
    EXPECT_TRUE(std::any_of(d.images.begin(), d.images.end(),
                            [&](const auto &image) { return image.texture == c.picture; }));
    EXPECT_TRUE(d.hasText("20/80"));
    EXPECT_TRUE(d.hasText("7/70"));
    ASSERT_TRUE(d.barOf("Host") && d.barOf("Slug"));
    EXPECT_FLOAT_EQ(*d.barOf("Host"), 25.0f);
    EXPECT_FLOAT_EQ(*d.barOf("Slug"), 10.0f);
  }
}

TEST_F(HudPanelTest, TheBossBarShowsWhileALivingBossIsAwake) {
  struct Case {
    const char *name;
    float distance;
    int health;
    bool shown;
  } cases[] = {{"asleep, far off", 1200.0f, 300, false},
               {"just out of waking distance", bossWakeDistance + 1.0f, 300, false},
               {"awake", bossWakeDistance - 1.0f, 300, true},
               {"awake and hurt", 400.0f, 120, true},
               {"dead", 400.0f, 0, false}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    boss().body->moveTo(ps->player->body->position + Vector2(c.distance, 0.0f));
    boss().body->health = c.health;
    const Drawn d = draw();
    EXPECT_EQ(d.hasText("Boss"), c.shown);
    if (!c.shown) continue;
    EXPECT_TRUE(d.hasText(std::to_string(c.health) + "/300"));
    ASSERT_TRUE(d.barOf("Boss"));
    EXPECT_NEAR(*d.barOf("Boss") / 320.0f, c.health / 300.0f, 1e-5f);
  }
}

// The panel and the boss bar stay left of the "Points:" and "Time:" lines.
TEST_F(HudPanelTest, NothingCoversPointsAndTime) {
  ps->characters.push_back(std::make_unique<Civilian>(ps->player->body->position));
  ps->characters.back()->setColour(3);
  ps->player->possess(*ps->characters.back());
  boss().body->moveTo(ps->player->body->position + Vector2(300.0f, 0.0f));
  const Drawn d = draw();
  const Zeni::Font &info = Zeni::get_Fonts()["gameInfo"];
  const float pointsLeft = 800.0f - info.get_text_width("Points: 99999");
  ASSERT_TRUE(d.hasText("Boss"));
  for (const auto &image : d.images) EXPECT_LT(image.lower_right.x, pointsLeft) << image.texture;
  for (const auto &t : d.texts) {
    if (t.font == "gameInfo") continue;
    const Zeni::Font &font = Zeni::get_Fonts()[t.font];
    const float w = font.get_text_width(t.text);
    const float right = t.justify == 2   ? t.position.x
                        : t.justify == 1 ? t.position.x + w / 2
                                         : t.position.x + w;
    EXPECT_LT(right, pointsLeft) << t.text;
  }
}

} // namespace
