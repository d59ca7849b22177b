/*
 * Checks the picture screens and the state that starts the game, on a headless engine whose video
 * records what is drawn. The input tests push a screen over a base state, send one event, run a
 * frame and read the outcome from the size of the state stack. The drawing tests leave the stack
 * out: they construct a screen, call render() themselves and compare the records. The bootstrap
 * tests follow Gamestate_One from its constructor, which loads the databases, to the title menu
 * that takes its place.
 */
#include "engine/Bindings.h"
#include "engine/Databases.h"
#include "engine/Error.h"
#include "engine/Events.h"
#include "engine/Preferences.h"
#include "engine/Timer.h"
#include "engine/Video.h"
#include "game/Instructions.h"
#include "game/TitleState.h"
#include "play/GameOver.h"
#include "support/TestEnvironment.h"
#include "support/TinyAssets.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

using Zeni::Event;
using Zeni::Key::Escape;
using Zeni::Key::Return;

namespace {

velquor_test::HeadlessEngine tinyEngine() {
  return velquor_test::HeadlessEngine(velquor_test::headlessOptions(), false, velquor_test::writeTinyAssets);
}

// Pushes a screen above a base state and reports whether event removed it.
template <typename Screen, typename... Args> bool removes(const Event &event, Args... args) {
  // The engine is new for each call, so no case inherits a stack or a queued event from the one
  // before. The base state keeps the stack from running empty: it holds two states before the
  // step, and one after it if the screen left.
  auto engine = tinyEngine();
  engine.push(std::make_shared<Zeni::Gamestate_Base>());
  engine.push(std::make_shared<Screen>(args...));
  engine.send(event);
  engine.step();
  return Zeni::get_Game().size() == 1;
}

} // namespace

TEST(InstructionsTest, EscapeOrReturnPressOrReleaseLeavesAndNothingElseDoes) {
  const struct {
    Event event;
    bool leaves;
  } cases[] = {
      {Event::key_down(Escape), true},
      {Event::key_up(Escape), true},
      {Event::key_down(Return), true},
      {Event::key_up(Return), true},
      {Event::key_down(Zeni::Key::Space), false},
      {Event::key_down(Zeni::Key::P), false},
      {Event::mouse_down(1, 400, 300), false},
      {Event::mouse_move(10, 10), false},
  };
  // Each event goes in alone, so a press must be enough without its release and a release without
  // its press. A failure prints the number of the event's type, not the key.
  for (const auto &c : cases)
    EXPECT_EQ(removes<Instructions>(c.event), c.leaves) << static_cast<int>(c.event.type);
}

TEST(GameOverTest, ReturnPressOrReleaseLeavesButEscapeDoesNot) {
  const struct {
    Event event;
    bool leaves;
  } cases[] = {
      {Event::key_down(Return), true},         {Event::key_up(Return), true},
      {Event::key_down(Escape), false},        {Event::key_up(Escape), false},
      {Event::mouse_down(1, 400, 300), false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(removes<GameOver>(c.event, std::string("Lose")), c.leaves) << static_cast<int>(c.event.type);
}

TEST(GameOverTest, DrawsItsPictureOverTheWholeWindowAndTracesItsName) {
  auto engine = tinyEngine();
  for (const char *picture : {"Lose", "LevelComplete", "YouWin"}) {
    GameOver screen(picture);
    EXPECT_EQ(screen.textureName, picture);
    EXPECT_EQ(screen.trace_label(), std::string("GameOver ") + picture);
    // Cleared right before render(), so the records hold this one call and a size of 1 means a
    // single draw.
    engine.clearRecords();
    screen.render();
    ASSERT_EQ(engine.video().draws.size(), 1u);
    const Zeni::Draw_Record &d = engine.video().draws[0];
    EXPECT_EQ(d.texture, picture);
    EXPECT_EQ(d.upper_left, Zeni::Point2f(0.0f, 0.0f));
    EXPECT_EQ(d.lower_right, Zeni::Point2f(800.0f, 600.0f));
    EXPECT_FALSE(d.flipped);
    EXPECT_EQ(d.color, Zeni::Color());
  }
  Instructions instructions;
  engine.clearRecords();
  instructions.render();
  ASSERT_EQ(engine.video().draws.size(), 1u);
  EXPECT_EQ(engine.video().draws[0].texture, "Instructions");
}

TEST(InstructionsTest, TheKeyCapsNameTheKeysAsBound) {
  const struct {
    const char *name;
    int fireKey, jumpKey; // 0: as shipped
    const char *fireCap, *jumpCap;
  } cases[] = {
      {"as shipped", 0, 0, "J", "Space"},
      {"fire on F", 'f', 0, "F", "Space"},
      {"jump on Left Ctrl", 0, Zeni::Key::LCtrl, "J", "Left Ctrl"},
      // Binding fire to the jump key swaps the two.
      {"swapped over", Zeni::Key::Space, 0, "Space", "J"},
  };
  for (const auto &c : cases) {
    velquor_test::HeadlessEngine engine;
    // Each case changes a fresh copy of the defaults and then sets the whole table, so a key bound
    // by one case is gone in the next.
    Zeni::Bindings bindings = Zeni::default_bindings();
    if (c.fireKey) Zeni::bind_key(bindings, Zeni::Action::Fire, c.fireKey);
    if (c.jumpKey) Zeni::bind_key(bindings, Zeni::Action::Jump, c.jumpKey);
    Zeni::set_bindings(bindings);
    Instructions instructions;
    instructions.render();
    // The caps of the fire and jump rows, by their baselines.
    std::string fire, jump;
    for (const Zeni::Text_Record &t : engine.video().texts) {
      if (t.font != "instructionsKey" && t.font != "instructionsKeySmall") continue;
      // The position is the text's top, so the ascent is added to reach the baseline, which both
      // font sizes share: with an ascent of 20, a cap at y 284 gives 304, the fire row. The rows
      // lie 36 apart, so a tolerance of 1 cannot mix them up. A cap that is not found leaves its
      // string empty and fails the case.
      const float baseline = t.position.y + Zeni::get_Fonts()[t.font].get_ascent();
      if (std::abs(baseline - 304.0f) < 1.0f) fire = t.text;
      if (std::abs(baseline - 268.0f) < 1.0f) jump = t.text;
    }
    EXPECT_EQ(fire, c.fireCap) << c.name;
    EXPECT_EQ(jump, c.jumpCap) << c.name;
  }
}

TEST(BootstrapTest, TitlesTheWindowSeedsRandAndLeavesTheTitleMenuAlone) {
  auto engine = tinyEngine(); // seed 1
  engine.push(std::make_shared<Zeni::Gamestate_One>());
  engine.step();
  EXPECT_EQ(Zeni::get_Video().get_title(), "Velquor");
  ASSERT_EQ(Zeni::get_Game().size(), 1u);
  EXPECT_EQ(Zeni::get_Game().top_state()->trace_label(), "TitleState");
  // This must be the first number after seeding with 1, so a rand() call added to the bootstrap or
  // to the title's first frame would break the comparison below.
  const int drawn = rand();
  srand(1);
  EXPECT_EQ(drawn, rand());
}

TEST(BootstrapTest, ConstructionLoadsTheDatabasesAndReportsAMissingOne) {
  velquor_test::HeadlessEngine engine(velquor_test::headlessOptions(), false,
                                      [](velquor_test::TempWorkDir &d) {
                                        velquor_test::writeTinyAssets(d);
                                        std::filesystem::remove(d.path() / "config/sounds.xml");
                                      });
  try {
    // Only constructed, not pushed or stepped, so the error has to come from the constructor
    // itself.
    Zeni::Gamestate_One bootstrap;
    FAIL();
  } catch (const Zeni::Error &e) {
    EXPECT_NE(std::string(e.what()).find("config/sounds.xml"), std::string::npos) << e.what();
  }
}
