/*
 * Drives the title menu with the mouse and keyboard through the engine's event queue and checks
 * its layout, its colours and what each click opens. The fixture puts one TitleState on a headless
 * engine with tiny assets; a test queues events, runs a frame and then looks at the buttons, the
 * top of the state stack or the quit request. Button colours carry over from frame to frame, so
 * the order of the events within a test matters. The last test builds its own engines, because it
 * opens real levels.
 */
#include "game/TitleState.h"
#include "engine/Databases.h"
#include "engine/Sound.h"
#include "engine/Video.h"
#include "support/TestEnvironment.h"
#include "support/TinyAssets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <filesystem>
#include <memory>

using Zeni::Event;

namespace {

class TitleStateTest : public ::testing::Test {
protected:
  TitleStateTest() : engine(velquor_test::headlessOptions(), false, velquor_test::writeTinyAssets) {
    auto state = std::make_shared<TitleState>();
    // The stack owns the state; this plain pointer is good only while the title stays on it, also
    // under another screen. No frame has run yet when a test begins.
    title = state.get();
    engine.push(state);
  }
  // Sends the events in one frame.
  void frame(std::initializer_list<Event> events) {
    // The events are only queued here; the step handles them in order, so a press and its release
    // can share a frame.
    for (const Event &e : events) engine.send(e);
    engine.step();
  }
  void click(int button, int x, int y) {
    frame({Event::mouse_down(button, x, y), Event::mouse_up(button, x, y)});
  }
  std::string top() const { return Zeni::get_Game().top_state()->trace_label(); }
  static Zeni::Color red() { return Zeni::get_Colors()["red"]; }
  static Zeni::Color white() { return Zeni::get_Colors()["white"]; }

  velquor_test::HeadlessEngine engine;
  TitleState *title = nullptr;
};

} // namespace

TEST_F(TitleStateTest, ButtonsSitOnTheLeftWithTheirLabelsAndStartWhite) {
  const TitleState::Menu_Button *buttons[] = {&title->playButton, &title->instructionsButton,
                                              &title->editorButton, &title->quitButton};
  const char *labels[] = {"Play", "Instructions", "Level Editor", "Quit"};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(buttons[i]->text, labels[i]);
    // The buttons are 50 high and start 70 apart: the third, i = 2, runs from 470 to 520. The
    // tests below click at the middles, y 355, 425, 495 and 565.
    EXPECT_EQ(buttons[i]->upper_left, Zeni::Point2f(50.0f, 330.0f + 70.0f * i));
    EXPECT_EQ(buttons[i]->lower_right, Zeni::Point2f(200.0f, 380.0f + 70.0f * i));
    EXPECT_EQ(buttons[i]->font, "titleButton");
    EXPECT_EQ(buttons[i]->text_color, Zeni::Color(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(buttons[i]->get_bg_color(), Zeni::Color());
  }
}

TEST_F(TitleStateTest, RendersThePictureThenTheFourButtons) {
  engine.step();
  const auto &draws = engine.video().draws;
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].texture, "TitleScreen");
  EXPECT_EQ(draws[0].lower_right, Zeni::Point2f(800.0f, 600.0f));
  // The tag line over the picture, spaced out letter by letter, then the
  // buttons' labels.
  std::string tagline;
  std::vector<std::string> labels;
  // The font tells the two kinds of text apart. The tag line's pieces are joined in the order they
  // are drawn, so drawing its letters in another order would fail the comparison.
  for (const Zeni::Text_Record &text : engine.video().texts) {
    if (text.font == "titleTagline") {
      EXPECT_TRUE(labels.empty()) << "the tag line is drawn over the buttons";
      tagline += text.text;
    } else {
      labels.push_back(text.text);
    }
  }
  EXPECT_EQ(tagline, "A BRAIN SLUG'S REVENGE");
  // The four first; the buttons added beside them come after.
  ASSERT_GE(labels.size(), 4u);
  EXPECT_EQ(std::vector<std::string>(labels.begin(), labels.begin() + 4),
            (std::vector<std::string>{"Play", "Instructions", "Level Editor", "Quit"}));
}

TEST_F(TitleStateTest, HoverTurnsAButtonRedAndLeavingTurnsItWhite) {
  frame({Event::mouse_move(100, 355)});
  EXPECT_EQ(title->playButton.get_bg_color(), red());
  EXPECT_EQ(title->instructionsButton.get_bg_color(), Zeni::Color());
  frame({Event::mouse_move(100, 425)});
  EXPECT_EQ(title->playButton.get_bg_color(), white());
  EXPECT_EQ(title->instructionsButton.get_bg_color(), red());
  // The border is outside.
  frame({Event::mouse_move(50, 425)});
  EXPECT_EQ(title->instructionsButton.get_bg_color(), white());
}

TEST_F(TitleStateTest, InstructionsClickOpensTheScreenAndTheButtonIsRedAgain) {
  frame({Event::mouse_move(100, 425)});
  click(1, 100, 425);
  EXPECT_EQ(top(), "Instructions");
  EXPECT_EQ(title->instructionsButton.get_bg_color(), red());
  // Read while the instructions are still on top, to show that the music goes on under them; after
  // Escape it would only tell about the title.
  const bool music = Zeni::get_Sound().BGM_playing();
  frame({Event::key_down(Zeni::Key::Escape)});
  EXPECT_EQ(top(), "TitleState");
  EXPECT_TRUE(music);
  EXPECT_TRUE(Zeni::get_Sound().BGM_playing());
  EXPECT_EQ(Zeni::get_Sound().BGM_path(), "sounds/BackgroundMusic.ogg");
}

TEST_F(TitleStateTest, ClicksThatAreNotALeftClickInsideDoNothing) {
  // The lists are initialized together with the array, which keeps their events alive as long as
  // the array itself. An initializer_list assigned later would point at events already destroyed.
  const struct {
    const char *what;
    std::initializer_list<Event> events;
  } cases[] = {
      {"press inside, release outside",
       {Event::mouse_down(1, 100, 425), Event::mouse_move(400, 300), Event::mouse_up(1, 400, 300)}},
      {"press outside, release inside",
       {Event::mouse_down(1, 400, 300), Event::mouse_move(100, 425), Event::mouse_up(1, 100, 425)}},
      {"right button", {Event::mouse_down(3, 100, 425), Event::mouse_up(3, 100, 425)}},
      {"middle button", {Event::mouse_down(2, 100, 425), Event::mouse_up(2, 100, 425)}},
      {"on the border", {Event::mouse_down(1, 50, 425), Event::mouse_up(1, 50, 425)}},
      {"on the top border", {Event::mouse_down(1, 100, 400), Event::mouse_up(1, 100, 400)}},
  };
  // All cases share one title, so a button's colour may carry over from one to the next. The stack
  // must stay at one state throughout; a case that opened a screen would make the later ones fail
  // too.
  for (const auto &c : cases) {
    frame(c.events);
    EXPECT_EQ(Zeni::get_Game().size(), 1u) << c.what;
    EXPECT_FALSE(engine.engine().quit_requested()) << c.what;
  }
}

TEST_F(TitleStateTest, AfterPressInsideAndReleaseOutsideTheButtonStaysRedUntilEnteredAndLeft) {
  // Dragging out with the button held does not turn it white, and neither does the release
  // outside. Only the next plain entry and exit, in the two frames below, does.
  frame({Event::mouse_move(100, 425), Event::mouse_down(1, 100, 425), Event::mouse_move(400, 300),
         Event::mouse_up(1, 400, 300)});
  EXPECT_EQ(title->instructionsButton.get_bg_color(), red());
  frame({Event::mouse_move(100, 425)});
  EXPECT_EQ(title->instructionsButton.get_bg_color(), red());
  frame({Event::mouse_move(400, 300)});
  EXPECT_EQ(title->instructionsButton.get_bg_color(), white());
}

TEST_F(TitleStateTest, NoKeyActsOnTheTitleMenu) {
  // None of these keys moves the focus, so no button is focused when Return or Space arrives. With
  // a focus showing, the release of either would choose that button.
  for (int sym : {Zeni::Key::Escape, Zeni::Key::Return, Zeni::Key::Space, Zeni::Key::P, Zeni::Key::F4}) {
    frame({Event::key_down(sym), Event::key_up(sym)});
    EXPECT_EQ(Zeni::get_Game().size(), 1u) << sym;
    EXPECT_FALSE(engine.engine().quit_requested()) << sym;
  }
}

TEST_F(TitleStateTest, QuitEndsTheGameLikeClosingTheWindow) {
  frame({Event::mouse_down(1, 100, 565)});
  EXPECT_FALSE(engine.engine().quit_requested());
  // Sent and stepped by hand because frame() drops the result of step(), which is false once the
  // game is to end. The press alone, in the frame before, must not quit.
  engine.send(Event::mouse_up(1, 100, 565));
  EXPECT_FALSE(engine.step());
  EXPECT_TRUE(engine.engine().quit_requested());
}

// Play and Level Editor build the real level 1, so they need the shipped data.
TEST(TitleMenuWithShippedDataTest, PlayAndLevelEditorOpenLevelOne) {
  if (!std::filesystem::exists(std::filesystem::path(VELQUOR_DATA_DIR) / "config/textures.xml"))
    GTEST_SKIP() << "no shipped data yet";
  // The first element spells out std::pair to fix the list's type; the second is converted to it.
  // The y values are the middles of Play and Level Editor.
  for (const auto &[y, prefix] :
       {std::pair{355, std::string("PlayState 1 0")}, {495, std::string("LevelEditor 1")}}) {
    velquor_test::HeadlessEngine engine;
    engine.dir().copyLevel("Level1.txt");
    engine.push(std::make_shared<TitleState>());
    engine.send(Event::mouse_down(1, 100, y));
    engine.send(Event::mouse_up(1, 100, y));
    engine.step();
    ASSERT_EQ(Zeni::get_Game().size(), 2u);
    // rfind() from position 0 can match only at the start, so this tests for a prefix and lets the
    // label go on after it.
    EXPECT_EQ(Zeni::get_Game().top_state()->trace_label().rfind(prefix, 0), 0u)
        << Zeni::get_Game().top_state()->trace_label();
  }
}
