// The assists in play, set as the options screen sets them and played
// through the engine's frames: the game speed slows the world and its clock,
// invulnerability keeps the player's bodies whole, the wide leap reaches
// farther for the player alone (the latch and its marker alike), and a level
// remembers which assists it was played with.
#include "characters/Civilian.h"
#include "characters/Enemy.h"
#include "characters/Person.h"
#include "engine/Preferences.h"
#include "play/LatchReach.h"
#include "play/LevelFile.h"
#include "play/PlayMarks.h"
#include "play/PlayState.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const char *const quietLevel = "Test Player 100 500 Platform 400 600 2000 40 Platform Boss 5000 400 End";

class AssistsTest : public ::testing::Test {
protected:
  AssistsTest() { engine.push(std::make_shared<Zeni::Gamestate_Base>()); }
  ~AssistsTest() override { Zeni::get_Game().clear(); }

  std::shared_ptr<PlayState> start(const Zeni::Assists &assists) {
    Zeni::set_assists(assists);
    engine.dir().writeFile(levelFileName(1), quietLevel);
    auto state = std::make_shared<PlayState>(1, 0);
    engine.push(state);
    engine.step(); // the first frame measures no time
    return state;
  }

  velquor_test::HeadlessEngine engine;
};

Zeni::Assists speed(int percent) {
  Zeni::Assists a;
  a.game_speed = percent;
  return a;
}

} // namespace

TEST_F(AssistsTest, TheGameSpeedSlowsTheWorldAndItsClock) {
  for (int percent : {50, 75, 100}) {
    SCOPED_TRACE(percent);
    auto ps = start(speed(percent));
    ps->player->controls[Player::Right] = true;
    const float clock = ps->elapsedTime, x = ps->player->body->position.x;
    engine.step(10);
    EXPECT_NEAR(ps->elapsedTime - clock, 10 * 0.016f * percent / 100.0f, 1e-4f);
    const float walked = ps->player->body->position.x - x;
    if (percent == 100) {
      EXPECT_GT(walked, 0.0f);
    }
    EXPECT_EQ(ps->assistsUsed.game_speed, percent);
    EXPECT_EQ(ps->assistsUsed.any(), percent != 100);
    Zeni::get_Game().pop_state();
  }
}

TEST_F(AssistsTest, InvulnerabilityKeepsTheSlugAndItsHostWholeUnderFire) {
  for (bool invulnerable : {false, true})
    for (bool inHost : {false, true}) {
      SCOPED_TRACE(std::string(invulnerable ? "invulnerable" : "vulnerable") + (inHost ? ", in a host" : ""));
      Zeni::Assists a;
      a.invulnerable = invulnerable;
      auto ps = start(a);
      Enemy shooter(Vector2(-3000.0f, 0.0f));
      Civilian host(ps->player->body->position);
      if (inHost) ps->player->possess(host);
      ps->player->hurtTimer = 3.0f;
      ps->player->body->health = 1; // a host that one shot would kill
      const int health = ps->player->body->health;
      ps->projectiles.push_back(std::make_unique<Projectile>(ps->player->body->position, true, 3,
                                                             shooter.ref(), Player::EnemyKind));
      engine.step();
      EXPECT_TRUE(ps->projectiles.empty()) << "the shot still lands";
      if (invulnerable) {
        EXPECT_EQ(ps->player->body->health, health);
        EXPECT_EQ(ps->player->humanBody, inHost);
      } else {
        EXPECT_LT(ps->player->body->health, health);
      }
      EXPECT_EQ(ps->assistsUsed.invulnerable, invulnerable);
      while (Zeni::get_Game().size() > 1) Zeni::get_Game().pop_state();
    }
}

TEST_F(AssistsTest, TheWideLeapReachesFartherForThePlayerInTheLatchAndItsMarkerAlike) {
  for (bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "wide" : "normal");
    Zeni::Assists a;
    a.wide_leap = wide;
    auto ps = start(a);
    Player &slug = *ps->player;
    const Vector2 at = slug.body->position;
    const float radii = Person(at).boundingRadius() + slug.body->boundingRadius();
    // Beyond the normal reach, within the wide one.
    ps->characters.push_back(std::make_unique<Civilian>(at + Vector2(2.0f * radii, 0.0f)));
    const Player *civilian = ps->characters.back().get();
    EXPECT_EQ(markedLeapTarget(*ps), wide ? civilian : nullptr);
    // Another character with the same body keeps the normal reach.
    Player other(at);
    other.kind = Player::EnemyKind;
    EXPECT_EQ(latchTarget(other, ps->characters), nullptr);
    engine.send(Zeni::Event::key_down(Zeni::Key::K));
    engine.step();
    EXPECT_EQ(static_cast<bool>(slug.leapTarget), wide);
    EXPECT_EQ(ps->assistsUsed.wide_leap, wide);
    Zeni::get_Game().pop_state();
  }
}
