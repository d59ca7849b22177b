// What the editor gives objects beside their place: platform textures from
// the palette, civilians' shirts; through the editor's own input, kept in
// the file and read by play.
#include "editor/LevelEditor.h"

#include "characters/Civilian.h"
#include "engine/Events.h"
#include "play/LevelFile.h"
#include "support/EditorDriver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using velquor_test::anyContains;
using velquor_test::EditorDriver;

// The window point of the palette's tile of texture, or (-1, -1).
Zeni::Point2i tileOf(EditorDriver &e, const std::string &texture) {
  for (int y = 300; y < 600; y += 3)
    for (int x = 0; x < 800; x += 3) {
      bool inPalette = false;
      if (e->paletteTextureAt(x, y, inPalette) == texture) return Zeni::Point2i(x, y);
    }
  return Zeni::Point2i(-1, -1);
}

} // namespace

TEST(EditorTextures, ThePaletteGivesATextureToTheSelectedPlatformsAndToNewOnes) {
  EditorDriver e("L\nPlayer 50 50\nPlatform 200 200 100 20 CityRoof\nPlatform 400 200 100 20 Platform\n"
                 "Platform 600 200 100 20 CityRoof\nEnd");
  // The palette offers the installed platform textures, the editor's own
  // first; nothing else (no characters' pictures).
  const std::vector<std::string> offered = LevelEditor::platformTextures();
  EXPECT_NE(std::find(offered.begin(), offered.end(), "Platform"), offered.end());
  EXPECT_NE(std::find(offered.begin(), offered.end(), "LabGlass"), offered.end());
  EXPECT_EQ(std::find(offered.begin(), offered.end(), "PersonStill"), offered.end());

  // Until a texture is chosen, a new platform wears the level's most used.
  EXPECT_EQ(e->newPlatformTexture(), "CityRoof");

  e.tap(Zeni::Key::T);
  ASSERT_TRUE(e->paletteShown);
  const Zeni::Point2i glass = tileOf(e, "LabGlass");
  ASSERT_GE(glass.x, 0);
  EXPECT_TRUE(anyContains(e.textsDrawn(), "LabGlass"));

  // Two platforms selected, one click on the tile: one undo step.
  e.key(Zeni::Key::LShift, true);
  e.click(1, 200, 200);
  e.click(1, 600, 200);
  e.key(Zeni::Key::LShift, false);
  const std::string before = e->levelText();
  e.click(1, glass.x, glass.y);
  EXPECT_EQ(e->platforms[0]->textureNames[0], "LabGlass");
  EXPECT_EQ(e->platforms[1]->textureNames[0], "Platform");
  EXPECT_EQ(e->platforms[2]->textureNames[0], "LabGlass");
  EXPECT_EQ(e->platforms.size(), 3u); // the click went to the palette, not the level
  EXPECT_EQ(e->undoSteps(), 1u);
  e.undo();
  EXPECT_EQ(e->levelText(), before);
  e.redo();

  // New platforms now wear the chosen one; it is saved as such.
  e.tap(Zeni::Key::T);
  e.tap(Zeni::Key::P);
  e.click(1, 300, 400);
  e.move(350, 450);
  e.click(1, 320, 420);
  EXPECT_EQ(e->platforms.back()->textureNames[0], "LabGlass");
  e.tap(Zeni::Key::F5);
  EXPECT_NE(e.file().find("Platform 200 200 100 20 LabGlass\n"), std::string::npos);
}

TEST(EditorShirts, AShirtGivenIsShownKeptThroughSaveAndLoadAndWornInPlay) {
  EditorDriver e("L\nPlayer 50 50\nCivilian 300 300\nCivilian 500 300\nEnemy 700 300\nEnd");
  // Shirts left to chance are marked so.
  EXPECT_TRUE(anyContains(e.textsDrawn(), "?"));
  const std::string plain = e->levelText();

  // A band over both civilians and the agent: 3 gives the black shirt
  // (Shuriken) to the civilians only, in one step.
  e.tap(Zeni::Key::S);
  e.press(1, 200, 150);
  e.move(800, 450);
  e.release(1, 800, 450);
  ASSERT_EQ(e->selectionSize(), 3u);
  e.tap(Zeni::Key::Num0 + 3);
  EXPECT_EQ(e->characters[0]->colourIndex, 2);
  EXPECT_EQ(e->characters[1]->colourIndex, 2);
  EXPECT_EQ(e->undoSteps(), 1u);
  EXPECT_EQ(e->levelText(),
            "L\nPlayer 50 50\nCivilian 300 300 black\nCivilian 500 300 black\nEnemy 700 300\nEnd");
  // The weapon is shown over them: the Shuriken's picture.
  e.hx.clearRecords();
  e.hx.step();
  std::size_t shuriken = 0;
  // (the agent may carry one too, in its hand: the shown ones are 32 wide)
  for (const Zeni::Draw_Record &d : e.hx.video().draws)
    shuriken += d.texture == "Shuriken" && d.lower_right.x - d.upper_left.x == 32.0f;
  EXPECT_EQ(shuriken, 2u);

  // A click on one of the selection selects it alone; 0 leaves its shirt
  // to chance again: the file no longer names it.
  e.click(1, 500, 300);
  EXPECT_EQ(e->selectionSize(), 1u);
  e.tap(Zeni::Key::Num0);
  EXPECT_EQ(e->levelText(), "L\nPlayer 50 50\nCivilian 300 300 black\nCivilian 500 300\nEnemy 700 300\nEnd");
  e.undo();
  e.undo();
  EXPECT_EQ(e->levelText(), plain);
  e.redo();

  // Saved, read back by the editor and by play.
  e.tap(Zeni::Key::F5);
  e.tap(Zeni::Key::PageDown);
  e.tap(Zeni::Key::PageUp);
  ASSERT_EQ(e->characters.size(), 3u);
  EXPECT_EQ(dynamic_cast<Civilian &>(*e->characters[0]).levelShirt, 2);
  EXPECT_EQ(e->characters[0]->colourIndex, 2);
  EXPECT_EQ(e->characters[1]->colourIndex, 2);
  const LevelData saved = readLevelFile("levels/Level1.txt");
  EXPECT_EQ(saved.records[0].shirt, 2);
  EXPECT_EQ(saved.records[2].shirt, -1);

  // A Ctrl-copy of the civilian wears its shirt.
  e.key(Zeni::Key::LCtrl, true);
  e.click(1, 300, 300);
  e.key(Zeni::Key::LCtrl, false);
  EXPECT_EQ(e->characters.back()->colourIndex, 2);
  EXPECT_NE(e->levelText().find("Enemy 700 300\nCivilian 300 300 black\n"), std::string::npos);
}
