// The marks that help the player find things: the arrow over the civilian
// the latch key would take now, and the bare slug's ring and outline through
// the blink.
#include "play/PlayMarks.h"

#include "characters/Civilian.h"
#include "characters/Enemy.h"
#include "characters/Person.h"
#include "play/LevelFile.h"
#include "play/PlayState.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using velquor_test::HeadlessEngine;

class PlayMarksTest : public ::testing::Test {
protected:
  void SetUp() override {
    engine = std::make_unique<HeadlessEngine>();
    // A boss far away keeps the level going.
    engine->dir().writeFile(levelFileName(1), "Marks Player 100 500 Boss 5000 400 End");
    ps = std::make_shared<PlayState>(1, 0);
    ps->player->hurtTimer = 3.0f;
  }

  std::vector<Zeni::Draw_Record> drawsOf(const std::string &texture) {
    engine->clearRecords();
    ps->render();
    std::vector<Zeni::Draw_Record> found;
    for (const auto &draw : engine->video().draws)
      if (draw.texture == texture) found.push_back(draw);
    return found;
  }
  // Those drawn about the player's body (the boss's rider is a slug too).
  std::size_t drawnAtPlayer(const std::string &texture) {
    std::size_t n = 0;
    const Vector2 at = ps->player->body->position;
    for (const auto &draw : drawsOf(texture))
      n += std::fabs((draw.upper_left.x + draw.lower_right.x) / 2.0f - at.x) < 30.0f;
    return n;
  }

  std::unique_ptr<HeadlessEngine> engine;
  std::shared_ptr<PlayState> ps;
};

// Which civilian is marked, over the slug's own reach edges: what the latch
// then takes must be that one, and nothing is marked when it takes nothing.
TEST_F(PlayMarksTest, TheArrowIsOverExactlyTheCivilianTheLatchWouldTake) {
  const Vector2 at = ps->player->body->position;
  const float reach = 1.5f * (Person(at).boundingRadius() + ps->player->body->boundingRadius());
  struct Civ {
    Vector2 offset;
    bool dead = false;
  };
  struct Case {
    const char *name;
    std::vector<Civ> civilians;
    int expected; // index into civilians, -1 for none
  } cases[] = {
      {"none at all", {}, -1},
      {"just inside the reach", {{{reach - 0.5f, 0.0f}}}, 0},
      {"just outside the reach", {{{reach + 0.5f, 0.0f}}}, -1},
      {"inside the reach on a slant", {{{(reach - 1.0f) * 0.6f, -(reach - 1.0f) * 0.8f}}}, 0},
      {"outside the reach on a slant", {{{(reach + 1.0f) * 0.6f, -(reach + 1.0f) * 0.8f}}}, -1},
      {"the nearer of two", {{{120.0f, 0.0f}}, {{-60.0f, 0.0f}}}, 1},
      {"the earlier of two as near", {{{-80.0f, 0.0f}}, {{80.0f, 0.0f}}}, 0},
      {"a dead one is passed over", {{{20.0f, 0.0f}, true}, {{100.0f, 0.0f}}}, 1},
      {"only dead ones", {{{20.0f, 0.0f}, true}}, -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    ps->characters.clear();
    ps->characters.push_back(std::make_unique<Enemy>(at + Vector2(5.0f, 0.0f))); // never a target
    std::vector<Player *> civilians;
    for (const Civ &civ : c.civilians) {
      ps->characters.push_back(std::make_unique<Civilian>(at + civ.offset));
      if (civ.dead) ps->characters.back()->body->health = 0;
      civilians.push_back(ps->characters.back().get());
    }
    const auto arrows = drawsOf("LeapMarker");
    Player *const expected = c.expected < 0 ? nullptr : civilians[static_cast<std::size_t>(c.expected)];
    if (expected) {
      ASSERT_EQ(arrows.size(), 1u);
      const float middle = (arrows[0].upper_left.x + arrows[0].lower_right.x) / 2.0f;
      EXPECT_FLOAT_EQ(middle, expected->body->position.x);
      EXPECT_LT(arrows[0].lower_right.y, expected->body->position.y - expected->body->size.y / 2.0f);
    } else {
      EXPECT_TRUE(arrows.empty());
    }
    ps->player->leapTarget.reset();
    ps->player->controls[Player::Latch] = true;
    ps->latchStep(*ps->player);
    EXPECT_EQ(ps->player->leapTarget.get(), expected);
  }
}

TEST_F(PlayMarksTest, NothingIsMarkedDuringALeapOrInAHost) {
  const Vector2 at = ps->player->body->position;
  ps->characters.push_back(std::make_unique<Civilian>(at + Vector2(60.0f, 0.0f)));
  ps->characters.push_back(std::make_unique<Civilian>(at + Vector2(-90.0f, 0.0f)));
  ASSERT_EQ(drawsOf("LeapMarker").size(), 1u);
  ps->player->controls[Player::Latch] = true;
  ps->latchStep(*ps->player);
  ASSERT_TRUE(ps->player->leapTarget);
  EXPECT_TRUE(drawsOf("LeapMarker").empty());
  ps->player->leapTarget.reset();
  ps->player->possess(*ps->characters[0]);
  EXPECT_TRUE(drawsOf("LeapMarker").empty());
}

// The blink hides the slug itself in every other quarter second: the ring is
// drawn in every frame, the outline in exactly the frames that hide it.
TEST_F(PlayMarksTest, TheBareSlugIsMarkedInEveryFrameOfTheBlink) {
  for (float t = 0.0f; t < 2.6f; t += 0.016f) {
    SCOPED_TRACE(t);
    ps->player->hurtTimer = t;
    const bool shown = PlayState::playerShown(t);
    EXPECT_EQ(drawsOf("SlugMarker").size(), 1u);
    EXPECT_EQ(drawnAtPlayer("BrainSlugEye"), shown ? 1u : 0u);
    const auto outline = drawsOf("SlugOutline");
    ASSERT_EQ(outline.size(), shown ? 0u : 1u);
    if (!shown) {
      EXPECT_FLOAT_EQ(outline[0].upper_left.x, ps->player->body->shape.vertices[0].x);
      EXPECT_LT(outline[0].color.a, 1.0f);
    }
  }
  // In a host the host's own mark does the work.
  ps->characters.push_back(std::make_unique<Civilian>(ps->player->body->position));
  ps->player->possess(*ps->characters[0]);
  ps->player->hurtTimer = 0.1f;
  EXPECT_TRUE(drawsOf("SlugMarker").empty());
  EXPECT_TRUE(drawsOf("SlugOutline").empty());
}

} // namespace
