// The title menu by keyboard and by gamepad, through the engine's event
// queue: a focus that appears with the first move key, goes round the
// buttons, follows the pointer, chooses on the key's release and goes back
// with Escape; a gamepad's d-pad and south button do the same in a window.
#include "engine/Databases.h"
#include "engine/Video.h"
#include "game/TitleState.h"
#include "support/TestEnvironment.h"
#include "support/TinyAssets.h"
#include "support/WindowedEngine.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

using Zeni::Event;
namespace Key = Zeni::Key;

namespace {

class TitleFocusTest : public ::testing::Test {
protected:
  TitleFocusTest() : engine(velquor_test::headlessOptions(), false, velquor_test::writeTinyAssets) {
    auto state = std::make_shared<TitleState>();
    title = state.get();
    engine.push(state);
    engine.step();
  }
  void press(int sym, int mod = 0) {
    engine.send(Event::key_down(sym, mod));
    engine.send(Event::key_up(sym, mod));
    engine.step();
  }
  // The focused button's label, or "" when nothing is focused.
  std::string focused() const {
    const auto *button = dynamic_cast<const Zeni::Text_Button *>(title->focus.focused());
    return button ? button->text : "";
  }
  std::string top() const { return Zeni::get_Game().top_state()->trace_label(); }

  velquor_test::HeadlessEngine engine;
  TitleState *title = nullptr;
};

} // namespace

TEST_F(TitleFocusTest, MoveKeysShowTheFocusThenTakeItRoundTheButtons) {
  EXPECT_EQ(focused(), "");
  const struct {
    int sym, mod;
    const char *then;
  } moves[] = {
      {Key::Down, 0, "Play"}, // the first move only shows it
      {Key::Down, 0, "Instructions"},
      {Key::Tab, 0, "Level Editor"},
      {Key::Tab, Zeni::Mod::LShift, "Instructions"},
      {Key::Up, 0, "Play"},
      {Key::Up, 0, "Levels"}, // the nearest above, top right
      {Key::Right, 0, "Records"},
      {Key::Right, 0, "Options"},
      {Key::Down, 0, "Play"},
      {Key::Left, 0, "Options"}, // nothing to the left: round the list
      {Key::Right, 0, "Play"},
      {Key::Tab, Zeni::Mod::LShift, "Options"},
      {Key::Tab, Zeni::Mod::LShift, "Records"},
      {Key::Tab, Zeni::Mod::LShift, "Levels"},
      {Key::Tab, Zeni::Mod::LShift, "Quit"},
  };
  for (const auto &m : moves) {
    press(m.sym, m.mod);
    EXPECT_EQ(focused(), m.then) << m.sym;
  }
  // Seen as a yellow frame just outside the button.
  const std::string shot = (engine.dir().path() / "focus.png").string();
  engine.engine().save_screenshot(shot);
  const Zeni::Color y = Zeni::get_Colors()["yellow"];
  const auto byte = [](float v) { return static_cast<std::uint32_t>(v * 255.0f + 0.5f); };
  const std::uint32_t yellow = 0xFF000000u | byte(y.r) << 16 | byte(y.g) << 8 | byte(y.b);
  EXPECT_EQ(velquor_test::pngPixel(shot, 45, 565), yellow);
  EXPECT_NE(velquor_test::pngPixel(shot, 45, 495), yellow);
  EXPECT_EQ(Zeni::get_Game().size(), 1u);
}

TEST_F(TitleFocusTest, ReturnOrSpaceChoosesOnTheReleaseSoTheOpenedScreenSeesNeither) {
  for (int key : {Key::Return, Key::Space, Key::KPEnter}) {
    press(Key::Down);
    press(Key::Down);
    ASSERT_EQ(focused(), "Instructions");
    engine.send(Event::key_down(key));
    engine.step();
    EXPECT_EQ(top(), "TitleState") << "not on the press";
    engine.send(Event::key_up(key));
    engine.send(Event::key_down(Key::P)); // the instructions ignore it
    engine.step();
    EXPECT_EQ(top(), "Instructions") << key;
    // Escape leaves them; the title keeps its focus where it was.
    press(Key::Escape);
    EXPECT_EQ(top(), "TitleState");
    EXPECT_EQ(focused(), "Instructions");
    title->focus.hide();
  }
}

TEST_F(TitleFocusTest, AReleaseWithoutItsPressAndKeysWithoutAFocusDoNothing) {
  // The release of the Return that removed a game-over picture.
  press(Key::Down);
  engine.send(Event::key_up(Key::Return));
  engine.step();
  EXPECT_EQ(Zeni::get_Game().size(), 1u);
  // Escape has nothing to go back to here.
  press(Key::Escape);
  EXPECT_EQ(Zeni::get_Game().size(), 1u);
  title->focus.hide();
  press(Key::Return);
  EXPECT_EQ(Zeni::get_Game().size(), 1u);
}

TEST_F(TitleFocusTest, ThePointerTakesTheFocusAndQuitByKeyEndsTheGame) {
  press(Key::Down);
  engine.send(Event::mouse_move(100, 495));
  engine.step();
  EXPECT_EQ(focused(), "Level Editor");
  EXPECT_EQ(title->editorButton.get_bg_color(), Zeni::get_Colors()["red"]);
  press(Key::Down);
  EXPECT_EQ(focused(), "Quit");
  engine.send(Event::key_down(Key::Return));
  engine.send(Event::key_up(Key::Return));
  EXPECT_FALSE(engine.step());
  EXPECT_TRUE(engine.engine().quit_requested());
}

// With a gamepad alone: the d-pad and the stick move the focus, south
// chooses, east comes back; from the title to the instructions, the options
// and into play.
TEST(TitleGamepad, TheGamepadAloneGoesToTheInstructionsTheOptionsAndPlay) {
  velquor_test::WindowedEngine w;
  auto state = std::make_shared<TitleState>();
  Zeni::get_Game().push_state(state);
  velquor_test::VirtualPad pad;
  ASSERT_TRUE(pad.ok()) << SDL_GetError();
  w.step(2);
  const auto focused = [&] {
    const auto *button = dynamic_cast<const Zeni::Text_Button *>(state->focus.focused());
    return button ? button->text : std::string();
  };
  pad.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
  w.step();
  pad.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
  w.step();
  EXPECT_EQ(focused(), "Play");
  pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 30000);
  w.step();
  pad.axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  w.step();
  EXPECT_EQ(focused(), "Instructions");
  pad.button(SDL_CONTROLLER_BUTTON_A, true);
  w.step();
  pad.button(SDL_CONTROLLER_BUTTON_A, false);
  w.step();
  ASSERT_EQ(Zeni::get_Game().top_state()->trace_label(), "Instructions");
  const auto tap = [&](SDL_GameControllerButton b) {
    pad.button(b, true);
    w.step();
    pad.button(b, false);
    w.step();
  };
  tap(SDL_CONTROLLER_BUTTON_B);
  EXPECT_EQ(Zeni::get_Game().top_state()->trace_label(), "TitleState");
  tap(SDL_CONTROLLER_BUTTON_DPAD_UP);
  tap(SDL_CONTROLLER_BUTTON_DPAD_UP);
  tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  EXPECT_EQ(focused(), "Options");
  tap(SDL_CONTROLLER_BUTTON_A);
  ASSERT_EQ(Zeni::get_Game().top_state()->trace_label(), "OptionsState");
  tap(SDL_CONTROLLER_BUTTON_B);
  ASSERT_EQ(Zeni::get_Game().top_state()->trace_label(), "TitleState");
  tap(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(focused(), "Play");
  w.dir().copyLevel("Level1.txt");
  tap(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(Zeni::get_Game().top_state()->trace_label(), "PlayState 1 0");
  Zeni::get_Game().clear();
}
