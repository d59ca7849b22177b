// The play state in a real window (dummy video driver), through SDL's own
// event queue: leaving the window pauses, and a paused game says so.
#include "engine/Gamestate.h"
#include "engine/Video.h"
#include "play/LevelFile.h"
#include "play/PlayState.h"
#include "support/WindowedEngine.h"

#include <gtest/gtest.h>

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
