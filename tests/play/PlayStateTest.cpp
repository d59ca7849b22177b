/*
 * Runs whole levels from short level texts and checks what PlayState makes of them: the geometry
 * it builds, the order of work in a frame, scoring, sound cues, latching, defeat and victory, the
 * camera and the drawing. The fixture writes the text into the headless engine's directory and
 * builds a state from it. A test then either calls one step such as resolveProjectiles or
 * attackStep by itself, or lets runFrame or perform_logic carry out a whole frame. Results are
 * read from the state's own fields, from the game stack's top label and from the draw and text
 * records the engine keeps.
 */
#include "play/PlayState.h"

#include "characters/Boss.h"
#include "characters/Civilian.h"
#include "characters/Enemy.h"
#include "characters/Person.h"
#include "engine/Databases.h"
#include "engine/Sound.h"
#include "engine/Timer.h"
#include "play/LevelFile.h"
#include "support/TestEnvironment.h"
#include "world/BloodEffect.h"
#include "world/ExplosionEffect.h"
#include "world/HealthPack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using velquor_test::HeadlessEngine;

// A boss far out of reach keeps the level from being won on the first frame.
const char *const quietLevel = "Test Player 100 500 Platform 400 600 2000 40 Platform Boss 5000 400 End";

// Each test gets a new engine, so files, clock and records start afresh. Tests that look at the
// game stack use start(), while load() serves those that only call steps on the state or read its
// fields.
class PlayStateTest : public ::testing::Test {
protected:
  // The engine must exist before anything is pushed or written. The state pushed here stays at the
  // bottom, so a stack size of 1 later means that the play state has gone, and 2 means that one
  // state lies over it.
  void SetUp() override {
    engine = std::make_unique<HeadlessEngine>();
    // A bottom state, so that the play state's own pushes and pops have a stack.
    engine->push(std::make_shared<Zeni::Gamestate_Base>());
  }
  // The stack still holds shared pointers to play states, so it is emptied while the engine is
  // there. With the order turned round, those states would be destroyed after the engine they were
  // built on.
  void TearDown() override {
    Zeni::get_Game().clear();
    engine.reset();
  }

  // The file has to be written before the state is made, since the constructor reads the level.
  // Loading again under the same number replaces the text, which lets loops build a new level on
  // each turn. The state is not pushed.
  std::shared_ptr<PlayState> load(const std::string &text, int level = 1, int score = 0) {
    engine->dir().writeFile(levelFileName(level), text);
    return std::make_shared<PlayState>(level, score);
  }
  // Loaded and on top of the stack, as the engine runs it.
  std::shared_ptr<PlayState> start(const std::string &text, int level = 1, int score = 0) {
    // The returned pointer shares ownership with the stack, so a test can still read the state's
    // fields after the level has ended and another state has taken its place.
    auto state = load(text, level, score);
    Zeni::get_Game().push_state(state);
    return state;
  }

  // Names the running state by its trace label, for example "PlayState 1 0" for level 1 with score
  // 0. An empty stack gives an empty string instead of a call through a null pointer.
  static std::string topLabel() {
    const Zeni::Gamestate top = Zeni::get_Game().top_state();
    return top ? top->trace_label() : "";
  }

  std::unique_ptr<HeadlessEngine> engine;
};

// ---------------------------------------------------------------- set-up

TEST_F(PlayStateTest, WallsAndGroundEncloseThePlayerThePlatformsAndTheCharacters) {
  // The extremes come from different objects on purpose: the agent sets the left edge, the
  // platform at 2000 with width 300 sets the right edge at 2150, and its height of 40 about 560
  // sets the bottom at 580. The pack at 5000 lies lower than all of them and must have no
  // influence.
  auto ps =
      load("Far Player 50 500 Platform 2000 560 300 40 Platform Enemy -600 300 HealthPack 100 5000 End");
  // One platform from the file, then the left wall, the right wall and the ground, in that order.
  // Other tests count back from the end of the list to find the walls.
  ASSERT_EQ(ps->platforms.size(), 4u);
  ASSERT_EQ(ps->characters.size(), 1u);
  const auto &slug = ps->player->body->shape.vertices;
  const auto &agent = ps->characters[0]->body->shape.vertices;
  // The agent counts with its collision box, narrower than its picture.
  EXPECT_GT(agent[0].x, -600.0f - 37.5f);
  const float left = agent[0].x;
  const float right = 2150.0f;
  const float bottom = 580.0f; // the platform's bottom; the health pack does not count
  EXPECT_LT(slug[2].y, bottom);

  const Platform &leftWall = *ps->platforms[1];
  const Platform &rightWall = *ps->platforms[2];
  const Platform &ground = *ps->platforms[3];
  // A wall's centre lies 100 outside the outermost edge. For the right side that is 2150 + 100 =
  // 2250.
  EXPECT_FLOAT_EQ(leftWall.position.x, left - 100.0f);
  EXPECT_FLOAT_EQ(rightWall.position.x, right + 100.0f);
  EXPECT_FLOAT_EQ(leftWall.size.y, 120000.0f);
  EXPECT_EQ(leftWall.textureNames[0], "");
  // The ground reaches 850 past both edges, further than the walls' centres. It is 100 high with
  // its centre 50 below the bottom, so its upper surface lies exactly at 580.
  EXPECT_FLOAT_EQ(ground.position.x, ((left - 850.0f) + (right + 850.0f)) / 2.0f);
  EXPECT_FLOAT_EQ(ground.position.y, bottom + 50.0f);
  EXPECT_FLOAT_EQ(ground.size.x, (right + 850.0f) - (left - 850.0f));
  EXPECT_FLOAT_EQ(ground.size.y, 100.0f);
  EXPECT_EQ(ground.textureNames[0], "Ground");
  // The view is 600 high and starts with its lower edge 50 below the level's bottom: 580 + 50 -
  // 600 = 30. That start is also the lowest place the camera may take.
  EXPECT_FLOAT_EQ(ps->cameraTopLimit, bottom + 50.0f - 600.0f);
  EXPECT_FLOAT_EQ(ps->cameraTop, ps->cameraTopLimit);
  EXPECT_FLOAT_EQ(ps->bandHeight, 550.0f);
  EXPECT_EQ(ps->levelName, "Far");
}

// A texture that is not installed does not end the game: the platform is
// drawn with the engine's stand-in and stays solid.
TEST_F(PlayStateTest, APlatformWhoseTextureIsNotInstalledShowsTheStandIn) {
  auto ps = start("B Player 0 0 Platform 0 100 200 50 NoSuchTexture Boss 900 0 End");
  // Two background bands, the platform's picture and the ground's. The platform is therefore at
  // index 2, although it is the first in the platform list.
  ASSERT_EQ(ps->backdrop->size(), 4u);
  EXPECT_EQ((*ps->backdrop)[2].get_Material().texture, Zeni::missing_texture_name);
  // The platform keeps the name it was given; only the material used for drawing is replaced.
  EXPECT_EQ(ps->platforms[0]->textureNames[0], "NoSuchTexture");
  engine->step(10);
  EXPECT_EQ(topLabel(), "PlayState 1 0");
}

TEST_F(PlayStateTest, TheBackdropHoldsTheFarBandTheNearBandThenThePlatformPictures) {
  auto ps = load("B Player 0 0 Platform 0 100 200 50 HealthBar End");
  const Zeni::Vertex_Buffer &backdrop = *ps->backdrop;
  ASSERT_EQ(backdrop.size(), 4u); // the walls have no picture
  EXPECT_EQ(backdrop[0].get_Material().texture, "Background2");
  EXPECT_EQ(backdrop[1].get_Material().texture, "Background1");
  EXPECT_EQ(backdrop[2].get_Material().texture, "HealthBar");
  EXPECT_EQ(backdrop[3].get_Material().texture, "Ground");

  // The expected numbers follow from the level text. The platform spans -100 to 100, and 850 is
  // added on both sides. Its bottom is 100 + 25 = 125. The slug's upper edge at -12.5 is higher
  // than the platform's at 75, so it sets the top, with one view height of 600 above it.
  const float left = -100.0f - 850.0f;
  const float right = 100.0f + 850.0f;
  const float bottom = 125.0f;
  const float top = -12.5f - 600.0f;
  // The near band's picture repeats once in 1600 units, so a width of 1900 gives a horizontal
  // texture coordinate of 1.1875.
  const float h = (right - left) / 1600.0f;
  const auto &near = backdrop[1].vertices;
  EXPECT_FLOAT_EQ(near[0].position.x, left);
  EXPECT_FLOAT_EQ(near[0].position.y, bottom - 1100.0f);
  EXPECT_FLOAT_EQ(near[0].texture_coordinate.y, 0.01f);
  EXPECT_FLOAT_EQ(near[2].position.x, right);
  EXPECT_FLOAT_EQ(near[2].texture_coordinate.x, h);
  EXPECT_FLOAT_EQ(near[2].texture_coordinate.y, 1.0f);
  // A level less than 500 high: the far band comes out upside down, v < 0.
  const auto &far = backdrop[0].vertices;
  // Here top is -612.5 while the near band begins at 125 - 1100 = -975, which is higher up. The
  // far band should run from the first to the second, so its second vertex lies above its first
  // and v is (737.5 - 1100) / 550, about -0.66.
  EXPECT_FLOAT_EQ(far[0].position.y, top);
  EXPECT_FLOAT_EQ(far[1].position.y, bottom - 1100.0f);
  EXPECT_FLOAT_EQ(far[1].texture_coordinate.y, ((bottom - top) - 1100.0f) / 550.0f);
  EXPECT_LT(far[1].texture_coordinate.y, 0.0f);
  const auto &stone = backdrop[2].vertices;
  EXPECT_FLOAT_EQ(stone[0].position.x, -100.0f);
  EXPECT_FLOAT_EQ(stone[2].position.y, 125.0f);
  EXPECT_FLOAT_EQ(stone[3].texture_coordinate.x, 0.01f);
  EXPECT_FLOAT_EQ(stone[3].texture_coordinate.y, 1.0f);
}

TEST_F(PlayStateTest, AMissingLevelFileGivesThePlayerTheWallsAndTheGround) {
  // No file is written for level 7, so the constructor meets a missing one. The player falls back
  // to the origin, and the score handed in must survive.
  auto ps = std::make_shared<PlayState>(7, 120);
  EXPECT_EQ(ps->levelName, "");
  EXPECT_TRUE(ps->characters.empty());
  EXPECT_TRUE(ps->healthPacks.empty());
  ASSERT_EQ(ps->platforms.size(), 3u);
  EXPECT_FLOAT_EQ(ps->player->body->position.x, 0.0f);
  EXPECT_FLOAT_EQ(ps->player->body->position.y, 0.0f);
  // With no platform, the slug's own lower edge is the level's bottom. The ground's centre is 50
  // below it, so the slug starts standing exactly at the ground's surface.
  EXPECT_FLOAT_EQ(ps->platforms[2]->position.y, ps->player->body->shape.vertices[2].y + 50.0f);
  EXPECT_EQ(ps->score, 120);
  EXPECT_FLOAT_EQ(ps->elapsedTime, 0.0f);
  EXPECT_EQ(ps->idleSounds.size(), 25u);
  EXPECT_EQ(ps->trace_label(), "PlayState 7 120");
}

TEST_F(PlayStateTest, OutlandishNumbersInTheFileDoNotBreakTheLevel) {
  // The values are near the largest a float can hold, about 3.4e38. A sum such as 3e38 + 3e38
  // would already be infinite, and infinity minus infinity is not a number, so the positions and
  // sizes must be limited before edges are worked out from them. Negative sizes are in the text as
  // well.
  auto ps =
      start("X Player 1e30 -3e38 Platform 3e38 0 -500 -40 Platform Platform -3e38 1e20 3e38 3e38 Ground "
            "Enemy 1e25 1e25 Civilian -1e30 5 Boss 0 1e38 HealthPack 1e38 1e38 End");
  for (const auto &platform : ps->platforms) {
    EXPECT_TRUE(std::isfinite(platform->position.x) && std::isfinite(platform->position.y));
    EXPECT_TRUE(std::isfinite(platform->size.x) && std::isfinite(platform->size.y));
    EXPECT_GE(platform->size.x, 0.0f);
  }
  // Everything lies within the walls' height, so every shot ends on a wall.
  const float wallTop = ps->platforms[ps->platforms.size() - 3]->shape.vertices[0].y;
  // Third from the end is the left wall, because the two walls and the ground are appended after
  // the file's platforms.
  const float wallBottom = ps->platforms[ps->platforms.size() - 3]->shape.vertices[2].y;
  // Visits the file's platforms only. Adding 3 to the index, instead of taking it from the
  // unsigned size, cannot wrap round when the list is short.
  for (std::size_t i = 0; i + 3 < ps->platforms.size(); ++i) {
    EXPECT_GT(ps->platforms[i]->shape.vertices[0].y, wallTop);
    EXPECT_LT(ps->platforms[i]->shape.vertices[2].y, wallBottom);
  }
  for (const auto &character : ps->characters) {
    EXPECT_GT(character->body->position.y, wallTop);
    EXPECT_LT(character->body->position.y, wallBottom);
  }
  // The level may end on its own within these frames. The loop stops as soon as another state is
  // on top, since running a finished level further would test nothing useful.
  for (int frame = 0; frame < 30 && Zeni::get_Game().top_state() == ps; ++frame) {
    ps->runFrame(0.05f);
    ps->render();
  }
  // Getting here without a crash or an endless loop is the result; the frames themselves have no
  // expected values.
  SUCCEED();
}

TEST_F(PlayStateTest, AWideLevelKeepsItsFarObjectsWhereTheyWerePlaced) {
  // The counterpart of the outlandish numbers: limits that tame 1e30 must leave a large but
  // sensible level alone, here one whose platform runs from 60000 to 120000.
  auto ps = load("Wide Player 100 500 Platform 90000 560 60000 40 Platform Civilian 120000 450 End");
  EXPECT_FLOAT_EQ(ps->platforms[0]->position.x, 90000.0f);
  EXPECT_FLOAT_EQ(ps->platforms[0]->size.x, 60000.0f);
  EXPECT_FLOAT_EQ(ps->characters[0]->body->position.x, 120000.0f);
}

// ---------------------------------------------------------------- sounds

TEST_F(PlayStateTest, TheTwentySixthSoundIsDroppedAndFinishedSoundsReturnToThePool) {
  auto ps = load(quietLevel);
  // There are 25 sources in the pool. The extra request finds none idle and is dropped without
  // taking one away from a sound that is still playing.
  for (int i = 0; i < 26; ++i) ps->playSound("UziFire");
  EXPECT_EQ(ps->playingSounds.size(), 25u);
  EXPECT_TRUE(ps->idleSounds.empty());
  ps->recycleSounds();
  EXPECT_EQ(ps->playingSounds.size(), 25u); // nothing has finished yet

  const double length = Zeni::get_Sounds().length("UziFire");
  // A step of the engine is 16 ms of virtual time. The cast rounds the number of steps down, so
  // two more make sure that the clock has passed the sound's end.
  engine->step(static_cast<int>(length * 1000.0 / 16.0) + 2);
  ps->recycleSounds();
  EXPECT_TRUE(ps->playingSounds.empty());
  EXPECT_EQ(ps->idleSounds.size(), 25u);
}

// ---------------------------------------------------------------- frame time, keys, pause

TEST_F(PlayStateTest, TheFrameTimeIsCutToATenthOfASecond) {
  auto ps = start(quietLevel);
  // The clock has to reach 160 ms first, because a time of now - 160 is used below and the
  // unsigned value must not go under zero.
  engine->step(10); // the virtual clock at 160 ms
  ps->elapsedTime = 0.0f;
  // Running on the stack has already recorded a frame time. Clearing it brings back the condition
  // of a first step, which has nothing to measure from and so must add no time but must record the
  // clock.
  ps->playClock->previousFrameTime.reset();
  ps->perform_logic(); // the first logic step of the run measures nothing
  EXPECT_FLOAT_EQ(ps->elapsedTime, 0.0f);
  const std::uint64_t now = Zeni::get_Timer().get_time_ms();
  EXPECT_EQ(ps->playClock->previousFrameTime, now);

  ps->playClock->previousFrameTime = now - 40;
  ps->perform_logic();
  EXPECT_NEAR(ps->elapsedTime, 0.04f, 1e-6f);
  // The gap of 160 ms counts as 100 ms only, so the total goes from 0.04 to 0.14 and not to 0.20.
  // The full clock time is still recorded, or the part cut off would be added in the next step.
  ps->playClock->previousFrameTime = now - 160; // a long picture between levels
  ps->perform_logic();
  EXPECT_NEAR(ps->elapsedTime, 0.14f, 1e-6f);
  EXPECT_EQ(ps->playClock->previousFrameTime, now);
}

TEST_F(PlayStateTest, KeysSetTheirFlagOnPressAndClearItOnRelease) {
  auto ps = load(quietLevel);
  const struct {
    int sym;
    int control;
  } bindings[] = {{Zeni::Key::Space, Player::Jump}, {Zeni::Key::A, Player::Left},
                  {Zeni::Key::D, Player::Right},    {Zeni::Key::J, Player::Fire},
                  {Zeni::Key::K, Player::Latch},    {Zeni::Key::S, Player::Down},
                  {Zeni::Key::W, Player::Up}};
  for (const auto &b : bindings) {
    // Press and release are tested for one key before the next is touched, so a binding that sets
    // the wrong flag shows up at that key. The key's number is printed on failure.
    ps->on_key(Zeni::Key_Event{true, b.sym, 0});
    EXPECT_TRUE(ps->player->controls[b.control]) << b.sym;
    ps->on_key(Zeni::Key_Event{false, b.sym, 0});
    EXPECT_FALSE(ps->player->controls[b.control]) << b.sym;
  }
  ps->on_key(Zeni::Key_Event{true, Zeni::Key::Left, 0}); // arrows do nothing in play
  for (bool flag : ps->player->controls) EXPECT_FALSE(flag);
}

TEST_F(PlayStateTest, PauseTogglesOnPressOnlyAndFreezesTheLevelButNotTheKeys) {
  auto ps = start(quietLevel);
  ps->on_key(Zeni::Key_Event{true, Zeni::Key::P, 0});
  // The release of P is sent as well: were it to toggle too, one tap would pause and resume at
  // once.
  ps->on_key(Zeni::Key_Event{false, Zeni::Key::P, 0});
  EXPECT_TRUE(ps->paused);
  const Vector2 before = ps->player->body->position;
  ps->runFrame(0.05f);
  EXPECT_FLOAT_EQ(ps->elapsedTime, 0.0f);
  EXPECT_FLOAT_EQ(ps->player->body->position.y, before.y);
  EXPECT_FLOAT_EQ(ps->player->hurtTimer, 0.0f);

  // Keys are still followed during the pause. If the release of D were ignored here, the player
  // would walk on by itself after resuming, with no key held.
  ps->on_key(Zeni::Key_Event{true, Zeni::Key::D, 0});
  EXPECT_TRUE(ps->player->controls[Player::Right]);
  ps->on_key(Zeni::Key_Event{false, Zeni::Key::D, 0});
  ps->on_key(Zeni::Key_Event{true, Zeni::Key::P, 0});
  EXPECT_FALSE(ps->paused);
  EXPECT_FALSE(ps->player->controls[Player::Right]);
  ps->runFrame(0.05f);
  EXPECT_FLOAT_EQ(ps->elapsedTime, 0.05f);
}

TEST_F(PlayStateTest, EscapeLeavesOnPressOrRelease) {
  for (bool pressed : {true, false}) {
    // A new state is pushed for each of the two events, since the one before has been taken off
    // the stack by then.
    auto ps = start(quietLevel);
    ps->on_key(Zeni::Key_Event{pressed, Zeni::Key::Escape, 0});
    EXPECT_EQ(Zeni::get_Game().size(), 1u) << pressed;
  }
}

TEST_F(PlayStateTest, PausedFramesKeepTheFrameTimeCurrentSoResumingCountsNoPause) {
  auto ps = start(quietLevel);
  engine->step(5);
  const std::uint64_t now = Zeni::get_Timer().get_time_ms();
  ps->paused = true;
  ps->elapsedTime = 0.0f;
  ps->playClock->previousFrameTime = now - 5000; // a long pause
  ps->perform_logic();
  EXPECT_EQ(ps->playClock->previousFrameTime, now);
  EXPECT_FLOAT_EQ(ps->elapsedTime, 0.0f);
  ps->paused = false;
  // The paused step has moved the recorded time up to now, so the difference is zero. Had it been
  // left 5000 ms behind, this step would add the full 0.1 s that a frame may count.
  ps->perform_logic(); // no time has passed since the paused frame
  EXPECT_FLOAT_EQ(ps->elapsedTime, 0.0f);
}

// ---------------------------------------------------------------- frame order

TEST_F(PlayStateTest, HurtTimersGrowOnlyWhileBelowThreeSeconds) {
  const struct {
    float before;
    // The limit is compared before the time is added, and the sum is not cut: 2.95 is below 3 and
    // so becomes 3.05, while 3.0 and 3.2 stay as they are.
    float after; // for a frame of 0.1 s
  } cases[] = {{0.0f, 0.1f}, {2.95f, 3.05f}, {3.0f, 3.0f}, {3.2f, 3.2f}};
  for (const auto &c : cases) {
    auto ps = start(quietLevel);
    Player &boss = *ps->characters[0];
    ps->player->hurtTimer = c.before;
    boss.hurtTimer = c.before;
    ps->runFrame(0.1f);
    EXPECT_NEAR(ps->player->hurtTimer, c.after, 1e-6f) << c.before;
    EXPECT_NEAR(boss.hurtTimer, c.after, 1e-6f) << c.before;
    // Takes this turn's level off the stack so that the next case starts over the bottom state
    // again.
    Zeni::get_Game().pop_state();
  }
}

TEST_F(PlayStateTest, ADeadCharacterNeitherActsNorAttacksButStillMoves) {
  for (bool alive : {true, false}) {
    auto ps = start(quietLevel);
    // Placed 300 above the player, in the air, so that falling can be told from standing still.
    // Its address stays good while the list grows, because the list holds pointers to the
    // characters.
    ps->characters.push_back(std::make_unique<Enemy>(ps->player->body->position + Vector2(200.0f, -300.0f)));
    Player &agent = *ps->characters.back();
    if (!alive) agent.body->health = 0;
    agent.controls[Player::Fire] = true;
    const float y = agent.body->position.y;
    ps->runFrame(0.05f);
    // The attack step clears the fire request of a living agent only.
    EXPECT_EQ(agent.controls[Player::Fire], !alive) << alive;
    // Only the dead case is certain here. Whether a living agent's request leads to a shot is left
    // open.
    if (!alive) {
      EXPECT_TRUE(ps->projectiles.empty());
    }
    EXPECT_GT(agent.body->position.y, y) << alive; // falls either way
    Zeni::get_Game().pop_state();
  }
}

TEST_F(PlayStateTest, AFinishedEffectLeavesInTheFrameItEndsAndTheNextIsStillRun) {
  auto ps = start(quietLevel);
  ps->effects.push_back(std::make_unique<ExplosionEffect>(Vector2(300.0f, 300.0f)));
  Effect &ending = *ps->effects.back();
  // Last picture, with its time already used up: the coming frame ends the effect, however short
  // it is.
  ending.frameIndex = static_cast<int>(ending.frameNames.size()) - 1;
  ending.frameTimer = ending.frameDuration;
  ps->effects.push_back(std::make_unique<ExplosionEffect>(Vector2(400.0f, 300.0f)));
  const Effect *next = ps->effects.back().get();
  ps->runFrame(0.016f);
  ASSERT_EQ(ps->effects.size(), 1u);
  EXPECT_EQ(ps->effects[0].get(), next);
  // Exactly one frame's time shows that the second effect was neither skipped nor run twice when
  // the first was taken out of the list in front of it.
  EXPECT_FLOAT_EQ(next->frameTimer, 0.016f);
}

TEST_F(PlayStateTest, EveryHealthPackIsOfferedOncePerFrameInListOrder) {
  auto ps = start(quietLevel);
  Player &slug = *ps->player;
  slug.body->health = 1;
  // All three packs lie on the slug, so only its health decides which are taken. The first lifts
  // it from 1 to 51 and the second fills it up, which leaves the third for later.
  for (int i = 0; i < 3; ++i) ps->healthPacks.push_back(std::make_unique<HealthPack>(slug.body->position));
  const HealthPack *last = ps->healthPacks.back().get();
  ps->runFrame(0.016f);
  // 1 + 50 leaves room for the second pack; the third finds the slug healed.
  EXPECT_EQ(slug.body->health, slug.body->maxHealth);
  ASSERT_EQ(ps->healthPacks.size(), 1u);
  // Comparing the pointer, and not just the count, proves that the packs were offered from the
  // front of the list.
  EXPECT_EQ(ps->healthPacks[0].get(), last);
}

// ---------------------------------------------------------------- scoring

struct ScoreCase {
  const char *what;
  int kind;
  // Decides who owns the shot: the player, or an agent that exists only to be named as the
  // shooter.
  bool byPlayer;
  // Set for a fatal strike. The target then begins with health 1, so the damage of 5 is enough.
  bool killed;
  int damage;
  // Difference from the starting score of 1000, which leaves room for losses such as -200.
  int change;
};

TEST_F(PlayStateTest, EveryStrikeOnACharacterScoresByItsKindTheShooterAndTheOutcome) {
  // Wounds count only when the player made them. Killing an agent or the boss pays the same
  // whoever fired, but a civilian's death costs points only if the player fired, so the player is
  // not charged for what the agents do.
  const ScoreCase cases[] = {
      {"civilian wounded by the player", Player::CivilianKind, true, false, 5, -2},
      {"civilian killed by the player", Player::CivilianKind, true, true, 5, -200},
      {"civilian wounded by an agent", Player::CivilianKind, false, false, 5, 0},
      {"civilian killed by an agent", Player::CivilianKind, false, true, 5, 0},
      {"agent wounded by the player", Player::EnemyKind, true, false, 5, 5},
      {"agent wounded by an agent", Player::EnemyKind, false, false, 5, 0},
      {"agent killed by the player", Player::EnemyKind, true, true, 5, 400},
      {"agent killed by an agent", Player::EnemyKind, false, true, 5, 400},
      {"boss wounded by the player", Player::BossKind, true, false, 5, 10},
      {"boss wounded by an agent", Player::BossKind, false, false, 5, 0},
      {"boss killed by the player", Player::BossKind, true, true, 5, 2000},
      {"boss killed by an agent", Player::BossKind, false, true, 5, 2000},
  };
  for (const ScoreCase &c : cases) {
    auto ps = load(quietLevel, 1, 1000);
    const Vector2 spot(700.0f, 200.0f);
    std::unique_ptr<Player> target;
    if (c.kind == Player::CivilianKind) target = std::make_unique<Civilian>(spot);
    if (c.kind == Player::EnemyKind) target = std::make_unique<Enemy>(spot);
    if (c.kind == Player::BossKind) target = std::make_unique<Boss>(spot);
    // At 3 seconds the target has recovered. With a smaller value the strike would be ignored and
    // no case would score.
    target->hurtTimer = 3.0f;
    if (c.killed) target->body->health = 1;
    // The reference is taken before the pointer is moved into the list. The character itself stays
    // where it is in memory, so the health can still be read afterwards.
    Player &struck = *target;
    ps->characters.push_back(std::move(target));
    Enemy shooter(Vector2(-3000.0f, 0.0f));

    auto shot = c.byPlayer
                    ? std::make_unique<Projectile>(spot, false, 0, ps->player->ref(), Player::PlayerKind)
                    : std::make_unique<Projectile>(spot, false, 0, shooter.ref(), Player::EnemyKind);
    shot->damage = c.damage;
    ps->projectiles.push_back(std::move(shot));
    // Called directly, so no character moves or acts between placing the shot and the hit.
    ps->resolveProjectiles(0.016f);

    EXPECT_EQ(ps->score, 1000 + c.change) << c.what;
    EXPECT_EQ(struck.body->health <= 0, c.killed) << c.what;
    EXPECT_TRUE(ps->projectiles.empty()) << c.what;
  }
}

TEST_F(PlayStateTest, AShotOnACharacterStillRecoveringIsUsedUpAndScoresNothing) {
  // Holding fire on a recovering character must neither earn nor cost points.
  for (int kind : {Player::CivilianKind, Player::EnemyKind, Player::BossKind}) {
    auto ps = load(quietLevel, 1, 1000);
    const Vector2 spot(700.0f, 200.0f);
    if (kind == Player::CivilianKind) ps->characters.push_back(std::make_unique<Civilian>(spot));
    if (kind == Player::EnemyKind) ps->characters.push_back(std::make_unique<Enemy>(spot));
    if (kind == Player::BossKind) ps->characters.push_back(std::make_unique<Boss>(spot));
    Player &target = *ps->characters.back();
    // Half a second short of recovery. The shot must still vanish, or it would stay inside the
    // body and strike once the timer reached 3.
    target.hurtTimer = 2.5f;
    ps->projectiles.push_back(std::make_unique<Projectile>(spot, false, 0, ps->player->ref(), 0));
    ps->resolveProjectiles(0.016f);
    EXPECT_EQ(target.body->health, target.body->maxHealth) << kind;
    EXPECT_EQ(ps->score, 1000) << kind;
    EXPECT_TRUE(ps->projectiles.empty()) << kind;
    // Once recovered, the same shot scores as usual.
    target.hurtTimer = 3.0f;
    ps->projectiles.push_back(std::make_unique<Projectile>(spot, false, 0, ps->player->ref(), 0));
    ps->resolveProjectiles(0.016f);
    EXPECT_LT(target.body->health, target.body->maxHealth) << kind;
    // Only a change is asked for, since its sign depends on the kind: civilians cost points,
    // agents and the boss earn them.
    EXPECT_NE(ps->score, 1000) << kind;
  }
}

TEST_F(PlayStateTest, HitsOnThePlayerNeverChangeTheScoreAndOnlyAHostBleeds) {
  for (bool inHost : {false, true}) {
    auto ps = load(quietLevel);
    Enemy shooter(Vector2(-3000.0f, 0.0f));
    if (inHost) {
      // This civilian is gone at the end of the block. The player goes on in the host's body after
      // that, so possess may leave nothing that depends on the civilian still being there.
      Civilian host(ps->player->body->position);
      ps->player->possess(host);
    }
    ps->player->hurtTimer = 3.0f;
    const int health = ps->player->body->health;
    auto shot = std::make_unique<Projectile>(ps->player->body->position, true, 0, shooter.ref(), 2);
    ps->projectiles.push_back(std::move(shot));
    ps->resolveProjectiles(0.02f);
    EXPECT_TRUE(ps->projectiles.empty());
    EXPECT_EQ(ps->player->body->health, health - 4);
    EXPECT_EQ(ps->score, 0);
    ASSERT_EQ(ps->effects.size(), inHost ? 1u : 0u);
    // The blood's sound is the only one to expect. The player's cry of pain does not come from
    // resolveProjectiles; it is tested further down through runFrame.
    EXPECT_EQ(ps->playingSounds.size(), inHost ? 1u : 0u);
    if (inHost) {
      const auto *blood = dynamic_cast<const BloodEffect *>(ps->effects[0].get());
      ASSERT_NE(blood, nullptr);
      EXPECT_FALSE(blood->flipped); // the bullet flew left
      EXPECT_EQ(ps->playingSounds[0]->buffer(), "Blood");
    }
  }
}

TEST_F(PlayStateTest, BloodFliesAheadOfTheShotAndDriftsWithTheBody) {
  auto ps = load(quietLevel);
  ps->characters.push_back(std::make_unique<Civilian>(Vector2(700.0f, 200.0f)));
  Player &civilian = *ps->characters.back();
  // A velocity with two different parts, so that mixing up the axes or dropping one of them would
  // show in the blood's drift.
  civilian.body->velocity = Vector2(30.0f, -40.0f);
  ps->projectiles.push_back(
      std::make_unique<Projectile>(Vector2(700.0f, 200.0f), false, 2, ps->player->ref(), 0));
  ps->resolveProjectiles(0.01f);
  ASSERT_EQ(ps->effects.size(), 1u);
  const Effect &blood = *ps->effects[0];
  EXPECT_NE(dynamic_cast<const BloodEffect *>(&blood), nullptr);
  // The blood starts 8 to the right of the shot for a step of 0.01 s, which fits a speed of 800 a
  // second in the direction of flight.
  EXPECT_FLOAT_EQ(blood.position.x, 708.0f);
  EXPECT_FLOAT_EQ(blood.position.y, 200.0f);
  EXPECT_TRUE(blood.flipped);
  EXPECT_FLOAT_EQ(blood.velocity.x, 30.0f);
  EXPECT_FLOAT_EQ(blood.velocity.y, -40.0f);
  EXPECT_EQ(ps->playingSounds.back()->buffer(), "Blood");
}

TEST_F(PlayStateTest, ARocketExplodesAFramesTravelAheadOnACharacterAndInPlaceOnAPlatform) {
  auto ps = load(quietLevel);
  ps->characters.push_back(std::make_unique<Enemy>(Vector2(700.0f, 200.0f)));
  // The first rocket flies left into the agent. The second is put inside the platform, which
  // covers y from 580 to 620, so both end in the same call and the second must not be passed over
  // when the first is erased.
  ps->projectiles.push_back(
      std::make_unique<Projectile>(Vector2(700.0f, 200.0f), true, 3, ps->player->ref(), 0));
  ps->projectiles.push_back(
      std::make_unique<Projectile>(Vector2(900.0f, 600.0f), false, 3, ps->player->ref(), 0));
  ps->resolveProjectiles(0.02f);
  EXPECT_TRUE(ps->projectiles.empty()); // both, one right after the other
  ASSERT_EQ(ps->effects.size(), 2u);
  for (const auto &effect : ps->effects)
    EXPECT_NE(dynamic_cast<const ExplosionEffect *>(effect.get()), nullptr);
  // A speed of 600 for 0.02 s is 12, taken away because the rocket flies left: the explosion is at
  // 688. On the platform there is no such shift.
  EXPECT_FLOAT_EQ(ps->effects[0]->position.x, 700.0f - 600.0f * 0.02f);
  EXPECT_FLOAT_EQ(ps->effects[0]->position.y, 200.0f);
  EXPECT_FLOAT_EQ(ps->effects[1]->position.x, 900.0f);
  EXPECT_FLOAT_EQ(ps->effects[1]->position.y, 600.0f);
  ASSERT_EQ(ps->playingSounds.size(), 2u);
  EXPECT_EQ(ps->playingSounds[0]->buffer(), "Explosion");
}

TEST_F(PlayStateTest, APlayersLaserPassesThroughARowOfAgentsScoringEachUntilAPlatformStopsIt) {
  auto ps = load(quietLevel);
  for (float x : {600.0f, 700.0f, 800.0f}) {
    ps->characters.push_back(std::make_unique<Enemy>(Vector2(x, 200.0f)));
    // Each agent is made ready to be hurt; one still recovering would take no damage and bring no
    // points.
    ps->characters.back()->hurtTimer = 3.0f;
  }
  ps->projectiles.push_back(
      std::make_unique<Projectile>(Vector2(600.0f, 200.0f), false, 1, ps->player->ref(), 0));
  Projectile &laser = *ps->projectiles.back();
  for (int i = 0; i < 3; ++i) {
    // The laser is carried from agent to agent by hand instead of being flown there. The boss from
    // the level text is character 0, so the agents begin at index 1.
    laser.moveTo(ps->characters[1 + i]->body->position);
    ps->resolveProjectiles(0.016f);
    // The shot must outlive each hit, also because the reference to it is used again on the next
    // turn. Each agent adds 8 points and loses 16 health.
    ASSERT_EQ(ps->projectiles.size(), 1u) << i;
    EXPECT_EQ(ps->score, 8 * (i + 1));
    EXPECT_EQ(ps->characters[1 + i]->body->health, ps->characters[1 + i]->body->maxHealth - 16);
  }
  EXPECT_TRUE(ps->effects.empty());
  EXPECT_TRUE(ps->playingSounds.empty());
  // Inside the platform at last, clear of the agents at y 200. From the next call on the laser no
  // longer exists and the reference must not be used.
  laser.moveTo(Vector2(900.0f, 600.0f));
  ps->resolveProjectiles(0.016f);
  EXPECT_TRUE(ps->projectiles.empty());
  EXPECT_TRUE(ps->effects.empty());
}

// ---------------------------------------------------------------- attack step

TEST_F(PlayStateTest, TheAttackStepFiresWithOneSoundPerProjectileOrDoesNothingUnarmed) {
  auto ps = load(quietLevel);
  Player &slug = *ps->player;
  slug.controls[Player::Fire] = true;
  ps->attackStep(slug);
  // The request is used up even without a weapon. Left standing, it would fire by itself as soon
  // as the slug took an armed host.
  EXPECT_FALSE(slug.controls[Player::Fire]);
  EXPECT_TRUE(ps->projectiles.empty());
  EXPECT_TRUE(ps->playingSounds.empty());

  Civilian host(slug.body->position);
  host.setColour(2);
  slug.possess(host); // a shuriken thrower
  slug.controls[Player::Fire] = true;
  ps->attackStep(slug);
  ASSERT_EQ(ps->projectiles.size(), 3u);
  // One throw makes three projectiles, and each asks for its own source from the pool, so a single
  // attack can take three of the 25.
  ASSERT_EQ(ps->playingSounds.size(), 3u);
  for (const auto &sound : ps->playingSounds) EXPECT_EQ(sound->buffer(), "Throw");
  EXPECT_TRUE(ps->projectiles[0]->owner.refersTo(&slug));
}

TEST_F(PlayStateTest, WithEverySoundBusyShotsAreStillAdded) {
  auto ps = load(quietLevel);
  // Uses up the whole pool first. Adding a projectile must not depend on getting a source for its
  // sound.
  for (int i = 0; i < 25; ++i) ps->playSound("Blood");
  Civilian host(ps->player->body->position);
  host.setColour(0);
  ps->player->possess(host);
  ps->player->controls[Player::Fire] = true;
  ps->attackStep(*ps->player);
  EXPECT_EQ(ps->projectiles.size(), 1u);
  EXPECT_EQ(ps->playingSounds.size(), 25u);
}

TEST_F(PlayStateTest, TheBossAttackStepStartsTheChargeStraighteningASpin) {
  auto ps = load(quietLevel);
  Player &boss = *ps->characters[0];
  // The boss is put in its least convenient condition, turning in the middle of a jump, because
  // the charge has to begin upright with its own picture and size.
  boss.body->setFrame("Boss1Jump");
  boss.body->rotateTo(1.0f);
  boss.body->angularVelocity = 3.0f;
  const float walk = boss.walkSpeed;
  boss.controls[Player::Fire] = true;
  ps->attackStep(boss);
  EXPECT_FALSE(boss.controls[Player::Fire]);
  EXPECT_FLOAT_EQ(boss.body->angle, 0.0f);
  EXPECT_FLOAT_EQ(boss.body->angularVelocity, 0.0f);
  EXPECT_EQ(boss.body->frame(), "Boss1Attack");
  EXPECT_FLOAT_EQ(boss.walkSpeed, walk * 1.5f);
  EXPECT_FLOAT_EQ(boss.body->size.x, 150.0f);
  EXPECT_FLOAT_EQ(boss.body->size.y, 150.0f);
  EXPECT_TRUE(ps->projectiles.empty());
  ASSERT_EQ(ps->playingSounds.size(), 1u);
  EXPECT_EQ(ps->playingSounds[0]->buffer(), "BossCharge");
  // Attacking again in the middle of a charge roars no second time.
  boss.controls[Player::Fire] = true;
  // The charge is already on, so the request must not start it anew. A second start would also
  // risk raising the walking speed by half once more.
  ps->attackStep(boss);
  EXPECT_EQ(ps->playingSounds.size(), 1u);
}

TEST_F(PlayStateTest, TheBossLoopPlaysWhileALivingBossIsNearAndTheMainLoopOtherwise) {
  auto ps = load("Test Player 100 500 Platform 400 600 2000 40 Platform Boss 3000 400 End");
  Player &boss = *ps->characters[0];
  // Runs one frame and reports which loop is set after it, so each check below shows the choice
  // made for the positions and health at that moment.
  const auto musicAfterAFrame = [&] {
    ps->runFrame(0.016f);
    return Zeni::get_Sound().BGM_path();
  };
  EXPECT_EQ(musicAfterAFrame(), "sounds/BackgroundMusic.ogg");
  // From 2900 away to 500 away. The choice is made in each frame anew, so moving the boss is
  // enough to change the loop.
  boss.body->moveTo(ps->player->body->position + Vector2(500.0f, 0.0f));
  EXPECT_EQ(musicAfterAFrame(), "sounds/BossMusic.ogg");
  EXPECT_TRUE(Zeni::get_Sound().BGM_playing());
  boss.body->health = 0; // dying: the fight is over
  EXPECT_EQ(musicAfterAFrame(), "sounds/BackgroundMusic.ogg");
}

// ---------------------------------------------------------------- the player's sound cues

std::vector<std::string> cuesOf(const PlayState &ps) {
  // Keeps the order of the list, so a comparison with the expected cues covers their number and
  // sequence as well as their names.
  std::vector<std::string> names;
  for (const auto &sound : ps.playingSounds) names.push_back(sound->buffer());
  return names;
}

TEST_F(PlayStateTest, TheJumpHealthPackAndHurtCuesSoundOncePerEvent) {
  using Cues = std::vector<std::string>;
  auto ps = load(quietLevel);
  Player &slug = *ps->player;
  // About 1.9 s of frames, enough for the slug to fall from its starting place and land. Without
  // ground under it the jump below would not happen.
  for (int i = 0; i < 120; ++i) ps->runFrame(0.016f);
  ASSERT_NE(slug.body->ground, nullptr);
  // Forgets what sounded during the fall, so that the next comparison holds only cues from the
  // jump.
  ps->playingSounds.clear();

  slug.controls[Player::Jump] = true;
  ps->runFrame(0.016f);
  EXPECT_EQ(cuesOf(*ps), Cues{"Jump"});
  // In the air, the held key jumps no more.
  slug.controls[Player::Jump] = true;
  ps->runFrame(0.016f);
  EXPECT_EQ(cuesOf(*ps), Cues{"Jump"});
  for (int i = 0; i < 120; ++i) ps->runFrame(0.016f);
  ps->playingSounds.clear();

  // The pack is only taken by a slug that lacks health, so a little is removed first.
  slug.body->health -= 10;
  ps->healthPacks.push_back(std::make_unique<HealthPack>(slug.body->position));
  ps->runFrame(0.016f);
  EXPECT_EQ(cuesOf(*ps), Cues{"HealthPack"});
  ps->playingSounds.clear();

  // Two hits in quick succession are one cry; a later hit is another.
  slug.hurtTimer = 3.0f;
  Enemy shooter(Vector2(-3000.0f, 0.0f));
  // Puts the shot on the slug and runs a full frame, because the cry belongs to the frame and
  // would not sound from resolving the projectile alone.
  const auto shoot = [&] {
    ps->projectiles.push_back(
        std::make_unique<Projectile>(slug.body->position, false, 0, shooter.ref(), Player::EnemyKind));
    ps->runFrame(0.016f);
  };
  const int health = slug.body->health;
  shoot();
  shoot();
  // Both shots take their 4 points, 8 together. Only the cry is held back for the second hit, not
  // the damage.
  EXPECT_EQ(slug.body->health, health - 8);
  EXPECT_EQ(cuesOf(*ps), Cues{"PlayerHurt"});
  // Twenty frames make 0.32 s, long enough for the next hit to count as a new one.
  for (int i = 0; i < 20; ++i) ps->runFrame(0.016f);
  shoot();
  EXPECT_EQ(cuesOf(*ps), (Cues{"PlayerHurt", "PlayerHurt"}));
}

// ---------------------------------------------------------------- latch

TEST_F(PlayStateTest, TheLatchPicksTheNearestLivingCivilianInReachAndTheEarlierOnATie) {
  auto ps = load(quietLevel);
  Player &slug = *ps->player;
  const Vector2 at = slug.body->position;
  // The reach is one and a half times the sum of a person's and the slug's bounding radii, so the
  // test follows along if the sizes change.
  const float reach = 1.5f * (Person(at).boundingRadius() + slug.body->boundingRadius());
  // The list takes ownership of the raw pointer. The reference handed back stays valid while more
  // characters are added, since only the pointers move when the list grows.
  auto add = [&](Player *c) -> Player & {
    ps->characters.emplace_back(c);
    return *c;
  };
  add(new Enemy(at + Vector2(10.0f, 0.0f)));                      // not a civilian
  add(new Civilian(at + Vector2(-20.0f, 0.0f))).body->health = 0; // dead
  add(new Civilian(at + Vector2(reach + 1.0f, 0.0f)));            // out of reach
  Player &left = add(new Civilian(at + Vector2(-100.0f, 0.0f)));  // tie, earlier
  add(new Civilian(at + Vector2(100.0f, 0.0f)));                  // tie, later

  slug.controls[Player::Latch] = true;
  ps->latchStep(slug);
  EXPECT_FALSE(slug.controls[Player::Latch]);
  EXPECT_TRUE(slug.leapTarget.refersTo(&left));

  // At a distance of 50 it beats the two at 100, but it comes too late for the leap already begun.
  // Only after the target is reset does a new search find it.
  Player &nearer = add(new Civilian(at + Vector2(0.0f, 50.0f)));
  slug.controls[Player::Latch] = true;
  ps->latchStep(slug); // a leap under way is not re-aimed
  EXPECT_TRUE(slug.leapTarget.refersTo(&left));
  slug.leapTarget.reset();
  slug.controls[Player::Latch] = true;
  ps->latchStep(slug);
  EXPECT_TRUE(slug.leapTarget.refersTo(&nearer));
}

TEST_F(PlayStateTest, TheLatchFindsNothingOutOfReach) {
  auto ps = load(quietLevel);
  ps->characters.push_back(std::make_unique<Civilian>(ps->player->body->position + Vector2(400.0f, 0.0f)));
  ps->player->controls[Player::Latch] = true;
  ps->latchStep(*ps->player);
  EXPECT_FALSE(ps->player->leapTarget);
  // The request is cleared although nothing was found; otherwise the slug would leap by itself at
  // the first civilian to come near.
  EXPECT_FALSE(ps->player->controls[Player::Latch]);
}

TEST_F(PlayStateTest, TheLatchInAHostLeavesALivingCivilianOfThePlayersColour) {
  auto ps = load(quietLevel);
  Civilian source(ps->player->body->position);
  source.setColour(3);
  ps->player->possess(source);
  // An odd health value that a new civilian would hardly have by itself, so finding 33 again shows
  // that the host's state was handed over.
  ps->player->body->health = 33;
  const std::size_t before = ps->characters.size();
  ps->player->controls[Player::Latch] = true;
  ps->latchStep(*ps->player);
  EXPECT_FALSE(ps->player->humanBody);
  ASSERT_EQ(ps->characters.size(), before + 1);
  const Player &left = *ps->characters.back();
  EXPECT_EQ(left.kind, Player::CivilianKind);
  EXPECT_EQ(left.colourIndex, 3);
  EXPECT_EQ(left.body->health, 33);
}

TEST_F(PlayStateTest, ALeapTargetRemovedBeforeArrivalLeavesNothingDangling) {
  auto ps = start(quietLevel);
  ps->characters.push_back(std::make_unique<Civilian>(ps->player->body->position + Vector2(60.0f, -10.0f)));
  ps->player->controls[Player::Latch] = true;
  ps->latchStep(*ps->player);
  ASSERT_TRUE(ps->player->leapTarget);
  // Marks the target for removal while the leap still refers to it. The frame takes it out of the
  // list, and the reference has to turn empty instead of pointing at a destroyed character.
  ps->characters.back()->toRemove = true;
  ps->runFrame(0.016f);
  EXPECT_FALSE(ps->player->leapTarget);
  // More frames run without a target, in which the broken-off leap must not end in a host after
  // all.
  for (int i = 0; i < 10; ++i) ps->runFrame(0.016f);
  EXPECT_FALSE(ps->player->humanBody);
}

// Taking a host and leaving it each have their own cue, in the frame it
// happens.
TEST_F(PlayStateTest, TakingAHostAndLeavingItPlayTheirOwnCues) {
  auto ps = start(quietLevel);
  ps->characters.push_back(std::make_unique<Civilian>(ps->player->body->position + Vector2(60.0f, -10.0f)));
  const auto started = [&] {
    std::vector<std::string> names;
    for (const auto &source : ps->playingSounds) names.push_back(source->buffer());
    return names;
  };
  ps->player->controls[Player::Latch] = true;
  std::vector<std::string> before = started();
  // The list of cues is read again before each frame, so when the loop ends it holds what had been
  // started just before the frame that took the host. Sixty frames are the limit in case the leap
  // never arrives.
  for (int i = 0; i < 60 && !ps->player->humanBody; ++i) {
    before = started();
    ps->runFrame(0.016f);
  }
  ASSERT_TRUE(ps->player->humanBody);
  std::vector<std::string> now = started();
  ASSERT_EQ(now.size(), before.size() + 1);
  EXPECT_EQ(now.back(), "TakeHost");

  ps->player->controls[Player::Latch] = true;
  ps->runFrame(0.016f);
  ASSERT_FALSE(ps->player->humanBody);
  before = now;
  now = started();
  // Other sounds may begin in the same frame, so only the growth of the list and its last entry
  // are checked.
  ASSERT_GT(now.size(), before.size());
  EXPECT_EQ(now.back(), "LeaveHost");
}

// ---------------------------------------------------------------- defeat, release, victory

TEST_F(PlayStateTest, ADeadHostIsLeftAsADyingCivilianWhileTheSlugLives) {
  auto ps = start(quietLevel);
  Civilian source(ps->player->body->position);
  source.setColour(1);
  ps->player->possess(source);
  // Only the host is at 0. The slug's own health is kept apart in storedBody and is still full, so
  // the two together are above 0 and the game goes on.
  ps->player->body->health = 0;
  const std::size_t before = ps->characters.size();
  ps->runFrame(0.016f);
  EXPECT_EQ(topLabel(), "PlayState 1 0");
  EXPECT_FALSE(ps->player->humanBody);
  EXPECT_FALSE(ps->player->weapon);
  ASSERT_EQ(ps->characters.size(), before + 1);
  EXPECT_EQ(ps->characters.back()->kind, Player::CivilianKind);
  EXPECT_EQ(ps->characters.back()->colourIndex, 1);
  EXPECT_LE(ps->characters.back()->body->health, 0);
}

TEST_F(PlayStateTest, ThePlayerLosesWhenTheSlugOrTheHostAndSlugTogetherHaveNoHealth) {
  const struct {
    const char *what;
    bool inHost;
    int host;
    int slug;
  } cases[] = {
      {"bare slug at 0", false, 0, 0},
      {"host and slug together at 0", true, 10, -10},
      {"host and slug both below 0", true, -5, 0},
  };
  for (const auto &c : cases) {
    auto ps = start(quietLevel);
    if (c.inHost) {
      Civilian source(ps->player->body->position);
      ps->player->possess(source);
      ps->player->body->health = c.host;
      ps->player->storedBody->health = c.slug;
    } else {
      ps->player->body->health = c.slug;
    }
    ps->runFrame(0.016f);
    EXPECT_EQ(topLabel(), "GameOver Lose") << c.what;
    // The bottom state and the picture make 2: the lost level has been replaced, not covered, so
    // it cannot be returned to.
    EXPECT_EQ(Zeni::get_Game().size(), 2u) << c.what;
    EXPECT_FLOAT_EQ(ps->elapsedTime, 0.016f) << c.what;
    Zeni::get_Game().pop_state();
  }
}

TEST_F(PlayStateTest, ALevelWithoutABossIsWonOnTheFirstFrameAndTheScoreCarriesOn) {
  engine->dir().writeFile(levelFileName(2), "Two Player 5 5 Civilian 100 0 End");
  auto ps = start("One Player 0 0 End", 1, 450);
  // Even a frame without any time decides the outcome, so a level with no boss in its list ends at
  // once.
  ps->runFrame(0.0f);
  EXPECT_EQ(topLabel(), "GameOver LevelComplete");
  Zeni::get_Game().pop_state();
  // With the picture popped, the next level must be on top, already loaded. Score is carried over,
  // but elapsed time begins at zero again.
  auto next = std::dynamic_pointer_cast<PlayState>(Zeni::get_Game().top_state());
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->levelNumber, 2);
  EXPECT_EQ(next->score, 450);
  EXPECT_EQ(next->levelName, "Two");
  EXPECT_FLOAT_EQ(next->elapsedTime, 0.0f);
  EXPECT_FLOAT_EQ(next->player->body->position.x, 5.0f);
  EXPECT_EQ(Zeni::get_Game().size(), 2u);
}

TEST_F(PlayStateTest, WinningTheLastLevelShowsYouWin) {
  // Level 3 is the last. Level 1, won in the same way, leads to the other picture.
  auto ps = start("Three Player 0 0 End", 3, 10);
  ps->runFrame(0.016f);
  EXPECT_EQ(topLabel(), "GameOver YouWin");
  EXPECT_EQ(Zeni::get_Game().size(), 2u);
}

TEST_F(PlayStateTest, ADeadBossCountsUntilItIsRemoved) {
  auto ps = start(quietLevel);
  Player &boss = *ps->characters[0];
  boss.body->health = 0;
  ps->runFrame(0.016f);
  EXPECT_EQ(topLabel(), "PlayState 1 0");
  // The end of dying is set by hand here. The boss is removed and its absence noticed within the
  // same frame, so victory comes without delay.
  boss.toRemove = true;
  ps->runFrame(0.016f);
  EXPECT_EQ(topLabel(), "GameOver LevelComplete");
}

// ---------------------------------------------------------------- camera

TEST_F(PlayStateTest, TheCameraMovesOnlyPastTheQuarterLinesAndNeverBelowItsStart) {
  auto ps = load(quietLevel);
  SpriteObject &body = *ps->player->body;
  const float start = ps->cameraTop;
  // The lines at 150 and 450 are compared with the body's edges, not its centre. A centre at 150 +
  // half - 1 puts the upper edge at 149, just past the line.
  const float half = body.size.y / 2.0f;
  const struct {
    const char *what;
    float centreBelowTop; // body centre, measured from the view's top
    float vy;
    float expected; // change of cameraTop for dt = 0.1
  } cases[] = {
      {"resting in the middle", 300.0f, 0.0f, 0.0f},
      {"rising in the middle", 300.0f, -400.0f, 0.0f},
      {"rising above the upper line", 150.0f + half - 1.0f, -400.0f, -40.0f},
      {"falling above the upper line", 150.0f + half - 1.0f, 400.0f, 0.0f},
      {"falling below the lower line, held at the limit", 450.0f - half + 1.0f, 400.0f, 0.0f},
  };
  for (const auto &c : cases) {
    // The camera keeps its place from one call to the next, so each case has to begin from the
    // start again.
    ps->cameraTop = start;
    body.moveTo(Vector2(321.0f, start + c.centreBelowTop));
    body.velocity = Vector2(0.0f, c.vy);
    ps->updateCamera(0.1f);
    EXPECT_FLOAT_EQ(ps->cameraTop, start + c.expected) << c.what;
    EXPECT_FLOAT_EQ(ps->viewTopLeft.x, 321.0f - 400.0f) << c.what;
    EXPECT_FLOAT_EQ(ps->viewTopLeft.y, ps->cameraTop) << c.what;
    EXPECT_FLOAT_EQ(ps->viewBottomRight.x, 321.0f + 400.0f) << c.what;
    EXPECT_FLOAT_EQ(ps->viewBottomRight.y, ps->cameraTop + 600.0f) << c.what;
  }
  // Above its start the camera follows a fall down to the limit again.
  ps->cameraTop = start - 1000.0f;
  // The lower edge is 1 past the lower line and the fall is 500 a second, so 0.1 s moves the view
  // down by 50, from 1000 above the start to 950.
  body.moveTo(Vector2(0.0f, ps->cameraTop + 450.0f - half + 1.0f));
  body.velocity = Vector2(0.0f, 500.0f);
  ps->updateCamera(0.1f);
  EXPECT_FLOAT_EQ(ps->cameraTop, start - 950.0f);
}

// ---------------------------------------------------------------- rendering

TEST(PlayStateBlink, ThePlayerIsShownOnlyInsideItsBlinkWindows) {
  // The shown times lie in the second quarter of each half second, such as 0.3, 0.8 and 1.9. The
  // borders 0.25, 0.5 and 2.25 still count as hidden, and from 3.0 the blink is over.
  const struct {
    float t;
    bool shown;
  } cases[] = {{0.0f, false}, {0.25f, false}, {0.3f, true}, {0.5f, false}, {0.6f, false},
               {0.8f, true},  {1.0f, false},  {1.3f, true}, {1.6f, false}, {1.9f, true},
               {2.1f, false}, {2.25f, false}, {2.3f, true}, {3.0f, true}};
  for (const auto &c : cases) EXPECT_EQ(PlayState::playerShown(c.t), c.shown) << c.t;
}

TEST_F(PlayStateTest, TheHudShowsPointsAndTimeAtAFixedLeftEdge) {
  auto ps = load(quietLevel, 1, -200);
  ps->elapsedTime = 61.0f;
  engine->clearRecords();
  ps->render();
  // The lines in the HUD's own font (the panel beside them has a smaller one).
  std::vector<Zeni::Text_Record> texts;
  for (const auto &text : engine->video().texts)
    if (text.font == "gameInfo") texts.push_back(text);
  ASSERT_EQ(texts.size(), 2u);
  const Zeni::Font &font = Zeni::get_Fonts()["gameInfo"];
  // The left edge is set by a five-digit score and not by the present one, so the lines do not
  // jump about as points come and go.
  const float x = 800.0f - font.get_text_width("Points: 99999");
  EXPECT_EQ(texts[0].font, "gameInfo");
  EXPECT_EQ(texts[0].text, "Points: -200");
  EXPECT_FLOAT_EQ(texts[0].position.x, x);
  EXPECT_FLOAT_EQ(texts[0].position.y, 5.0f);
  EXPECT_EQ(texts[1].text, "Time: 1:01");
  EXPECT_FLOAT_EQ(texts[1].position.x, x);
  EXPECT_FLOAT_EQ(texts[1].position.y, 10.0f + font.get_text_height());
  EXPECT_EQ(texts[0].color, Zeni::Color());
}

// A pack's carried score can pass five digits: both lines move left.
TEST_F(PlayStateTest, AScoreLongerThanTheHudsFieldMovesItLeftToStayWhole) {
  auto ps = load(quietLevel, 1, 1234567);
  engine->clearRecords();
  ps->render();
  const Zeni::Font &font = Zeni::get_Fonts()["gameInfo"];
  std::vector<Zeni::Text_Record> texts;
  for (const auto &text : engine->video().texts)
    if (text.font == "gameInfo") texts.push_back(text);
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "Points: 1234567");
  // Seven digits are wider than the usual five, so the edge follows the real text here. The time
  // shares that edge to keep the lines in one column.
  EXPECT_FLOAT_EQ(texts[0].position.x, 800.0f - font.get_text_width("Points: 1234567"));
  EXPECT_FLOAT_EQ(texts[1].position.x, texts[0].position.x);
}

TEST_F(PlayStateTest, TheWorldIsLayeredShotsCharactersPacksThePlayerThenEffects) {
  auto ps = load("Layers Player 100 500 Civilian 300 500 End");
  const Vector2 at = ps->player->body->position;
  ps->projectiles.push_back(std::make_unique<Projectile>(at + Vector2(50.0f, 0.0f), false, 0));
  ps->healthPacks.push_back(std::make_unique<HealthPack>(at + Vector2(100.0f, 0.0f)));
  ps->effects.push_back(std::make_unique<ExplosionEffect>(at));
  ps->player->hurtTimer = 3.0f;
  engine->clearRecords();
  ps->render();
  const auto &draws = engine->video().draws;
  // Finds where a texture is drawn first. What is drawn later covers what came before, so a
  // growing index means a higher layer.
  const auto first = [&](const std::string &texture) {
    for (std::size_t i = 0; i < draws.size(); ++i)
      if (draws[i].texture == texture) return static_cast<int>(i);
    return -1;
  };
  const std::string civilian = ps->characters[0]->body->textureNames[0];
  const int order[] = {first("Bullet"), first(civilian), first("HealthPack"), first("BrainSlugEye"),
                       first("Explosion1")};
  // A texture that was never drawn gives -1, which would pass the comparison below as the lowest
  // layer. Hence this check comes first.
  for (int i : order) EXPECT_GE(i, 0);
  for (std::size_t i = 1; i < std::size(order); ++i) EXPECT_LT(order[i - 1], order[i]) << i;
}

TEST_F(PlayStateTest, FarPacksAndShotsAreNotDrawnAndThePlayerBlinks) {
  auto ps = load("Alone Player 100 500 End");
  const Vector2 at = ps->player->body->position;
  // The two packs lie just on either side of 1000, the distance beyond which nothing is drawn. The
  // shot is 1001 away upwards, so height has to count as well as width.
  ps->healthPacks.push_back(std::make_unique<HealthPack>(at + Vector2(999.0f, 0.0f)));
  ps->healthPacks.push_back(std::make_unique<HealthPack>(at + Vector2(1001.0f, 0.0f)));
  ps->projectiles.push_back(std::make_unique<Projectile>(at + Vector2(0.0f, -1001.0f), false, 0));
  const auto count = [&](const std::string &texture) {
    int n = 0;
    for (const auto &draw : engine->video().draws) n += draw.texture == texture;
    return n;
  };
  engine->clearRecords();
  // At 0.1 s the blink hides the slug, and at 3.0 s it is over, so the same scene is drawn once
  // without it and once with it.
  ps->player->hurtTimer = 0.1f;
  ps->render();
  EXPECT_EQ(count("HealthPack"), 1);
  EXPECT_EQ(count("Bullet"), 0);
  EXPECT_EQ(count("BrainSlugEye"), 0);
  engine->clearRecords();
  ps->player->hurtTimer = 3.0f;
  ps->render();
  EXPECT_EQ(count("BrainSlugEye"), 1);
}

} // namespace

// A civilian whose record names a shirt wears it (and so gives its weapon);
// the others still draw theirs as before, each the same as without the
// named one.
TEST_F(PlayStateTest, ACivilianWearsTheShirtItsRecordNames) {
  const std::string rest = " Civilian 500 450 Civilian 700 450 Boss 5000 400 End";
  std::vector<int> drawn;
  {
    // The same seed before both loadings makes their random draws comparable. The shirts of the
    // plain level are the reference for the civilians without a name.
    std::srand(7);
    auto plain = load("T Player 100 500 Civilian 300 450" + rest);
    for (const auto &c : plain->characters) drawn.push_back(c->colourIndex);
  }
  for (int shirt = 0; shirt < 4; ++shirt) {
    SCOPED_TRACE(shirt);
    std::srand(7);
    auto ps = load(std::string("T Player 100 500 Civilian 300 450 ") + shirtName(shirt) + rest);
    EXPECT_EQ(ps->characters[0]->colourIndex, shirt);
    // The second and third civilians keep their shirts only if the first record uses up its random
    // draw even when a shirt is named. Skipping that draw would shift the sequence for those after
    // it.
    EXPECT_EQ(ps->characters[1]->colourIndex, drawn[1]);
    EXPECT_EQ(ps->characters[2]->colourIndex, drawn[2]);
  }
}
