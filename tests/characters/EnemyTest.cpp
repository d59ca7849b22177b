/*
 * Places an agent, a player and sometimes other agents, calls behave and reads the control flags
 * and timers it leaves. Among the rules checked, a far player freezes the agent, a neighbour too
 * close makes it step aside instead of shooting, a level player is shot at, and otherwise the
 * agent moves towards the player's platform or position. A new agent's fire timer starts at 2 s,
 * already past the wait, so a test that expects no shot needs another reason for it or sets the
 * timer itself.
 */
#include "characters/Enemy.h"

#include "CharacterFixtures.h"
#include "engine/Databases.h"

#include <gtest/gtest.h>

#include <cstdlib>

using character_test::platform;
using character_test::playerInHost;

namespace {
const std::vector<std::unique_ptr<Platform>> noPlatforms;

// One agent alone in the level with the player somewhere.
struct AgentAndPlayer {
  std::vector<std::unique_ptr<Player>> characters;
  // Not owned: points at the Enemy held by characters, so it lives as long as that list does.
  Enemy *agent;
  std::unique_ptr<Player> player;

  AgentAndPlayer(Vector2 agentAt, std::unique_ptr<Player> thePlayer) : player(std::move(thePlayer)) {
    characters.push_back(std::make_unique<Enemy>(agentAt));
    agent = static_cast<Enemy *>(characters.back().get());
  }
  void behave(float dt = 0.016f) { agent->behave(noPlatforms, characters, *player, dt); }
};
} // namespace

TEST(EnemyTest, AgentHasTheAgentLookARedRiderAndTheWeaponOfItsColour) {
  for (int seed = 1; seed <= 10; ++seed) {
    std::srand(static_cast<unsigned>(seed));
    Enemy agent(Vector2(100.0f, 50.0f));
    EXPECT_EQ(agent.kind, 2);
    EXPECT_TRUE(agent.humanBody);
    EXPECT_EQ(agent.body->baseName, "Agent");
    EXPECT_EQ(agent.body->textureNames[0], "");
    EXPECT_EQ(agent.body->textureNames[1], "AgentStill");
    ASSERT_NE(agent.storedBody, nullptr);
    EXPECT_EQ(agent.storedBody->layerColors[0], Zeni::get_Colors()["red"]);
    ASSERT_NE(agent.weapon, nullptr);
    EXPECT_EQ(agent.weapon->kind, agent.colourIndex);
    EXPECT_TRUE(agent.weapon->owner.refersTo(&agent));
    EXPECT_EQ(agent.weapon->ownerKind, 2);
    EXPECT_FLOAT_EQ(agent.jumpVelocity, -400.0f);
    EXPECT_FLOAT_EQ(agent.walkSpeed, 200.0f);
    EXPECT_EQ(agent.storedBody->position, agent.riderAnchor()) << "the rider is placed at once";
  }
}

TEST(EnemyTest, TwoAgentsTooCloseStepApartAndNeitherShootsNorDecides) {
  auto player = std::make_unique<Player>(Vector2(500.0f, 0.0f)); // level with both
  std::vector<std::unique_ptr<Player>> characters;
  characters.push_back(std::make_unique<Enemy>(Vector2(0.0f, 0.0f)));
  characters.push_back(std::make_unique<Enemy>(Vector2(50.0f, 0.0f)));
  // A decision would be due at once, so a timer left at 0.016 shows that stepping apart came
  // first.
  for (auto &c : characters) c->decisionInterval = 0.0f;
  for (auto &c : characters) c->behave(noPlatforms, characters, *player, 0.016f);
  EXPECT_TRUE(characters[0]->controls[Player::Left]);
  EXPECT_FALSE(characters[0]->controls[Player::Right]);
  EXPECT_TRUE(characters[1]->controls[Player::Right]);
  EXPECT_FALSE(characters[1]->controls[Player::Left]);
  for (auto &c : characters) {
    EXPECT_FALSE(c->controls[Player::Fire]);
    EXPECT_FLOAT_EQ(c->decisionTimer, 0.016f) << "no decision was taken";
    EXPECT_FLOAT_EQ(c->fireTimer, 2.016f);
  }
}

TEST(EnemyTest, DeadOrDistantAgentsAndTheBossAreNotKeptApartFrom) {
  auto player = std::make_unique<Player>(Vector2(500.0f, 0.0f));
  std::vector<std::unique_ptr<Player>> characters;
  characters.push_back(std::make_unique<Enemy>(Vector2(0.0f, 0.0f)));
  characters.push_back(std::make_unique<Enemy>(Vector2(40.0f, 0.0f)));
  characters.push_back(std::make_unique<Enemy>(Vector2(75.0f, 0.0f)));
  // The one at 40 is dead and no longer counts; the one at 75 sits exactly on the limit, which is
  // not too close.
  characters[1]->body->health = 0;
  characters[0]->behave(noPlatforms, characters, *player, 0.016f);
  EXPECT_TRUE(characters[0]->controls[Player::Fire]) << "nobody living is closer than 75";
}

TEST(EnemyTest, ShootsWhenThePlayerIsLevelFacingItAndStrafesAtRandom) {
  for (unsigned seed : {1u, 2u, 3u, 4u}) {
    AgentAndPlayer s(Vector2(0.0f, 0.0f), playerInHost(Vector2(-300.0f, 15.0f), 0));
    // Facing away from the player on the left, so the shot has to turn both body and weapon.
    s.agent->body->flipped = false;
    std::srand(seed);
    // One draw picks the strafe: even goes left, odd goes right.
    const bool expectLeft = std::rand() % 2 == 0;
    std::srand(seed);
    s.behave();
    EXPECT_TRUE(s.agent->controls[Player::Fire]);
    EXPECT_TRUE(s.agent->body->flipped);
    EXPECT_TRUE(s.agent->weapon->flipped);
    EXPECT_FLOAT_EQ(s.agent->fireTimer, 0.0f);
    EXPECT_FLOAT_EQ(s.agent->decisionTimer, 0.0f);
    EXPECT_FLOAT_EQ(s.agent->decisionInterval, 1.0f);
    EXPECT_EQ(s.agent->controls[Player::Left], expectLeft) << seed;
    EXPECT_EQ(s.agent->controls[Player::Right], !expectLeft) << seed;
  }
}

TEST(EnemyTest, HoldsFireUntilTheTimerPassesASecondOrWhileNotLevelOrTouching) {
  struct Case {
    const char *what;
    Vector2 player;
    bool host;
    float fireTimer;
  } cases[] = {
      {"timer at 1 s", Vector2(300.0f, 0.0f), true, 1.0f},
      {"20 below", Vector2(300.0f, 20.0f), true, 2.0f},
      {"20 above", Vector2(300.0f, -20.0f), true, 2.0f},
      {"touching", Vector2(20.0f, 0.0f), true, 2.0f},
      {"bare slug on the same floor", Vector2(300.0f, 62.5f), false, 2.0f},
  };
  // An offset of 15 fires in the test above while 20 does not. The bare slug is out of level too:
  // the agent's feet are at 75, and a 25 pixel slug on that floor has its centre at 62.5.
  for (const Case &c : cases) {
    std::unique_ptr<Player> player = c.host ? playerInHost(c.player, 0) : std::make_unique<Player>(c.player);
    AgentAndPlayer s(Vector2(0.0f, 0.0f), std::move(player));
    s.agent->fireTimer = c.fireTimer;
    s.agent->decisionInterval = 5.0f;
    // A step of 0 keeps the first case at exactly 1 s, which is not yet past the wait.
    s.behave(0.0f);
    EXPECT_FALSE(s.agent->controls[Player::Fire]) << c.what;
  }
}

TEST(EnemyTest, WalksOutFromUnderThePlayersPlatformAndJumpsNearItsSide) {
  // The player stands on a 200-wide ledge centred at x 0; an agent's centre
  // touches its side at x -137.5 or 137.5.
  struct Case {
    float x;
    int flag;
    float interval;
  } cases[] = {
      {-50.0f, Player::Left, 87.5f / 200.0f},
      {0.0f, Player::Right, 137.5f / 200.0f},
      {50.0f, Player::Right, 87.5f / 200.0f},
      {-140.0f, Player::Jump, 1.2f},
      {145.0f, Player::Jump, 1.2f},
      {-300.0f, Player::Right, 162.5f / 200.0f},
      {300.0f, Player::Left, 162.5f / 200.0f},
  };
  for (const Case &c : cases) {
    auto ledge = platform(Vector2(0.0f, -200.0f), Vector2(200.0f, 20.0f));
    auto player = std::make_unique<Player>(Vector2(0.0f, -222.5f));
    // The platform list is empty, so the agent learns of the ledge through the player's ground
    // pointer; the ledge is declared first to outlive it.
    player->body->ground = ledge.get();
    AgentAndPlayer s(Vector2(c.x, 0.0f), std::move(player));
    // With gravity at 500 a jump rises v * v / 1000. At 600 that is 360 pixels, enough to lift the
    // feet from 75 past the ledge's top at -210; at 400 it is only 160.
    s.agent->jumpVelocity = -600.0f; // after its first jump
    s.behave();
    // For a walk, the interval is the distance to the touching point divided by the speed of 200:
    // from -50 it is 87.5 pixels out to -137.5, from -300 it is 162.5 pixels in. The 137.5 is half
    // the ledge plus half the body, 100 + 37.5.
    EXPECT_FLOAT_EQ(s.agent->decisionInterval, c.interval) << c.x;
    for (int flag : {Player::Left, Player::Right, Player::Jump})
      EXPECT_EQ(s.agent->controls[flag], flag == c.flag) << "x " << c.x << " flag " << flag;
  }
}

TEST(EnemyTest, APlatformTooHighForTheJumpLeavesTheAgentStandingStill) {
  auto ledge = platform(Vector2(0.0f, -200.0f), Vector2(200.0f, 20.0f));
  auto player = std::make_unique<Player>(Vector2(0.0f, -222.5f));
  player->body->ground = ledge.get();
  AgentAndPlayer s(Vector2(-50.0f, 0.0f), std::move(player));
  // Right is held beforehand to show that giving up clears it; with a lastPosition equal to the
  // body's, the agent would count as stuck and jump.
  s.agent->controls[Player::Right] = true;
  s.agent->lastPosition = Vector2(-60.0f, 0.0f); // it did move
  s.agent->decisionInterval = 0.0f;
  s.behave(); // a fresh agent reaches 160 pixels: the ledge's top at -210 is out of reach
  EXPECT_FALSE(s.agent->controls[Player::Left]);
  EXPECT_FALSE(s.agent->controls[Player::Right]);
  EXPECT_FALSE(s.agent->controls[Player::Jump]);
  // With both at zero the agent is not committed to waiting and can decide afresh on a later step.
  EXPECT_FLOAT_EQ(s.agent->decisionInterval, 0.0f);
  EXPECT_FLOAT_EQ(s.agent->decisionTimer, 0.0f);
}

TEST(EnemyTest, WithThePlayerInTheAirAboveItJumpsTowardsIt) {
  auto floor = platform(Vector2(0.0f, 85.0f), Vector2(2000.0f, 20.0f));
  AgentAndPlayer s(Vector2(0.0f, 0.0f), std::make_unique<Player>(Vector2(200.0f, -300.0f)));
  // The agent stands on ground; only the player is in the air.
  s.agent->body->ground = floor.get();
  s.behave();
  EXPECT_TRUE(s.agent->controls[Player::Jump]);
  EXPECT_TRUE(s.agent->controls[Player::Right]);
  EXPECT_FALSE(s.agent->controls[Player::Left]);
  EXPECT_FLOAT_EQ(s.agent->decisionInterval, 1.0f);
}

TEST(EnemyTest, WithThePlayerBelowItWalksTowardsIt) {
  AgentAndPlayer s(Vector2(0.0f, 0.0f), std::make_unique<Player>(Vector2(-200.0f, 300.0f)));
  s.behave();
  EXPECT_TRUE(s.agent->controls[Player::Left]);
  EXPECT_FALSE(s.agent->controls[Player::Right]);
  EXPECT_FALSE(s.agent->controls[Player::Jump]);
}

TEST(EnemyTest, AnAgentThatDidNotMoveWhileWalkingJumps) {
  AgentAndPlayer s(Vector2(0.0f, 0.0f), std::make_unique<Player>(Vector2(-200.0f, 300.0f)));
  s.agent->controls[Player::Left] = true;
  s.agent->lastPosition = s.agent->body->position;
  // No decision is due for 5 s, so the jump has to come from the stuck check.
  s.agent->decisionInterval = 5.0f;
  s.behave();
  EXPECT_TRUE(s.agent->controls[Player::Jump]);
}

TEST(EnemyTest, APlayerAThousandAwayFreezesTheAgent) {
  AgentAndPlayer s(Vector2(0.0f, 0.0f), std::make_unique<Player>(Vector2(1000.0f, 0.0f)));
  s.behave();
  EXPECT_FALSE(s.agent->active);
  EXPECT_FALSE(s.agent->controls[Player::Fire]);
  EXPECT_FALSE(s.agent->controls[Player::Right]);
  EXPECT_FLOAT_EQ(s.agent->fireTimer, 2.016f) << "the timers still run";
}
