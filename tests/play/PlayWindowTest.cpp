// The play state in a real window (dummy video driver), through SDL's own
// event queue: leaving the window pauses, and a paused game says so; signs
// name the controls of the device in use.
#include "engine/Gamestate.h"
#include "engine/Preferences.h"
#include "engine/Video.h"
#include "play/LevelFile.h"
#include "play/PlayState.h"
#include "play/SignDrawing.h"
#include "support/WindowedEngine.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

const char *const quietLevel = "Test Player 100 500 Platform 400 600 2000 40 Platform Boss 5000 400 End";

bool shows(const std::string &text) {
  for (const Zeni::Text_Record &t : Zeni::get_Video().texts)
    if (t.text == text) return true;
  return false;
}

} // namespace

TEST(PlayWindow, LosingTheFocusPausesUntilThePlayerResumesAndAPausedGameSaysSo) {
  velquor_test::WindowedEngine w(
      [](velquor_test::TempWorkDir &dir) { dir.writeFile(levelFileName(1), quietLevel); });
  Zeni::get_Game().push_state(std::make_shared<Zeni::Gamestate_Base>());
  auto play = std::make_shared<PlayState>(1, 0);
  Zeni::get_Game().push_state(play);
  Zeni::get_Video().record_draws = true;
  w.step(3);
  EXPECT_FALSE(play->paused);
  EXPECT_FALSE(shows("Paused"));

  w.pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  w.step();
  EXPECT_TRUE(play->paused);
  EXPECT_TRUE(shows("Paused"));
  const float clock = play->elapsedTime;

  // Coming back does not resume by itself: the player was away.
  w.pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  w.step(3);
  EXPECT_TRUE(play->paused);
  EXPECT_EQ(play->elapsedTime, clock);

  w.pushKey(SDLK_p, true);
  w.pushKey(SDLK_p, false);
  w.step(2);
  EXPECT_FALSE(play->paused);
  EXPECT_GT(play->elapsedTime, clock);
  EXPECT_FALSE(shows("Paused"));

  // Losing the focus while paused leaves it paused (not a toggle).
  w.pushKey(SDLK_p, true);
  w.pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  w.step();
  EXPECT_TRUE(play->paused);
  Zeni::get_Game().clear();
}

// The pad's button after a pad press or a stick's tilt, the key again after a
// key press; an action the pad has no button for keeps its key.
TEST(PlayWindow, SignsNameThePadsButtonsWhileAGamepadIsInUse) {
  velquor_test::WindowedEngine w;
  Zeni::get_Game().push_state(std::make_shared<Zeni::Gamestate_Base>());
  velquor_test::VirtualPad pad;
  ASSERT_TRUE(pad.ok()) << SDL_GetError();
  w.step(2);
  Zeni::Bindings bindings = Zeni::default_bindings();
  Zeni::binding_of(bindings, Zeni::Action::Pause).button = Zeni::Pad::None;
  Zeni::set_bindings(bindings);
  const std::string jumpKey = Zeni::bound_key_label(Zeni::Action::Jump);
  const std::string jumpButton = Zeni::bound_button_label(Zeni::Action::Jump);
  const std::string pauseKey = Zeni::bound_key_label(Zeni::Action::Pause);
  ASSERT_NE(jumpKey, jumpButton);
  const struct {
    const char *what;
    std::function<void()> input;
    std::string jump;
  } cases[] = {
      {"nothing pressed yet", [] {}, jumpKey},
      {"a pad button",
       [&] {
         pad.button(SDL_CONTROLLER_BUTTON_Y, true);
         w.step();
         pad.button(SDL_CONTROLLER_BUTTON_Y, false);
       },
       jumpButton},
      {"a key",
       [&] {
         w.pushKey(SDLK_q, true);
         w.step();
         w.pushKey(SDLK_q, false);
       },
       jumpKey},
      {"the stick tilted", [&] { pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 30000); }, jumpButton},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    c.input();
    w.step();
    EXPECT_EQ(signKeyName("jump"), c.jump);
    EXPECT_EQ(signKeyName("pause"), pauseKey);
  }
  pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  w.step();
  Zeni::get_Game().clear();
}
