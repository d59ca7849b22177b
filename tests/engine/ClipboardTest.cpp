// The clipboard: SDL's while a window is open (what another program puts
// there is read, what the game puts there is SDL's), kept in the process in
// a headless run.
#include "engine/Clipboard.h"

#include "support/TestEnvironment.h"
#include "support/WindowedEngine.h"

#include <SDL.h>
#include <gtest/gtest.h>

TEST(Clipboard, WithAWindowItIsTheSystemsClipboard) {
  velquor_test::WindowedEngine window;
  ASSERT_TRUE(Zeni::set_clipboard_text("Civilian 300 450\n"));
  char *seen = SDL_GetClipboardText();
  ASSERT_NE(seen, nullptr);
  EXPECT_STREQ(seen, "Civilian 300 450\n");
  SDL_free(seen);
  SDL_SetClipboardText("HealthPack 1 2");
  EXPECT_EQ(Zeni::clipboard_text(), "HealthPack 1 2");
}

TEST(Clipboard, HeadlessItIsKeptInTheProcess) {
  velquor_test::HeadlessEngine engine;
  ASSERT_TRUE(Zeni::set_clipboard_text("Boss 5 5"));
  EXPECT_EQ(Zeni::clipboard_text(), "Boss 5 5");
  ASSERT_TRUE(Zeni::set_clipboard_text(""));
  EXPECT_EQ(Zeni::clipboard_text(), "");
}
