// However slow a frame is (a thousand bosses piled on one point), the window's
// events are gathered every frame: Escape leaves the level in the next frame,
// and closing the window ends the loop.
#include "engine/Engine.h"
#include "engine/Gamestate.h"
#include "play/PlayState.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <sstream>
#include <string>

namespace {

std::string pile(int bosses) {
  std::ostringstream level;
  level << "Pile Player 100 500\n";
  for (int i = 0; i < bosses; ++i) level << "Boss 3000 400\n";
  level << "End";
  return level.str();
}

TEST(Responsiveness, EscapeAndQuitArriveThroughASlowFrame) {
  // A window (on SDL's dummy driver), so that events come through SDL's queue.
  Zeni::Options options = velquor_test::headlessOptions();
  options.headless = false;
  velquor_test::TempWorkDir dir;
  dir.writeFile("levels/Level1.txt", pile(1000));
  Zeni::Engine engine(options);
  auto title = std::make_shared<Zeni::Gamestate_Base>();
  Zeni::get_Game().push_state(title);
  Zeni::get_Game().push_state(std::make_shared<PlayState>(1, 0));
  ASSERT_TRUE(engine.step());
  ASSERT_TRUE(engine.step());

  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  key.key.state = SDL_PRESSED;
  ASSERT_EQ(SDL_PushEvent(&key), 1) << SDL_GetError();
  ASSERT_TRUE(engine.step());
  EXPECT_EQ(Zeni::get_Game().top_state(), title);

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  ASSERT_EQ(SDL_PushEvent(&quit), 1);
  EXPECT_FALSE(engine.step());
  EXPECT_TRUE(engine.quit_requested());
}

} // namespace
