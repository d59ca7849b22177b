// The editor shows a level as the game shows it: its own backdrop pictures
// and the signs of its side file, which saving the level leaves alone.
#include "editor/LevelEditor.h"

#include "support/EditorDriver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(EditorScene, TheLevelsBackdropAndSignsAreShownAndKeptOnSaving) {
  velquor_test::EditorDriver e(std::vector<std::string>{"One Player 50 500 End", "Two Player 50 500 End"});
  const std::string scene = "Backdrop Ground HealthPack\nSign 200 300 Press {latch} to leap\n";
  e.hx.dir().writeFile("levels/Level2.scene", scene);
  EXPECT_EQ(e->lowerBackground.get_Material().texture, "Background1");
  EXPECT_FALSE(velquor_test::anyContains(e.textsDrawn(), "to leap"));

  e->switchLevel(2);
  e.hx.step();
  EXPECT_EQ(e->lowerBackground.get_Material().texture, "Ground");
  EXPECT_EQ(e->upperBackground.get_Material().texture, "HealthPack");
  const std::vector<std::string> texts = e.textsDrawn();
  EXPECT_TRUE(velquor_test::anyContains(texts, "Press"));
  EXPECT_TRUE(velquor_test::anyContains(texts, "to leap"));
  EXPECT_TRUE(e.drew("K"));

  ASSERT_TRUE(e->saveLevel());
  EXPECT_EQ(e.hx.dir().readFile("levels/Level2.scene"), scene);
}

} // namespace
