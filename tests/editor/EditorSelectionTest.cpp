// Selection, the clipboard, the grid and resize handles, through the
// editor's own input: each operation on a selection is one undo step.
#include "editor/LevelEditor.h"

#include "engine/Clipboard.h"
#include "engine/Events.h"
#include "support/EditorDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using velquor_test::anyContains;
using velquor_test::EditorDriver;

// Two civilians side by side, a health pack, a long platform under them and
// the player's start at the top left. At the starting view window pixels
// are world units.
const char *const street = "Street\nPlayer 50 50\nCivilian 300 300\nCivilian 500 300\nHealthPack 700 300\n"
                           "Platform 400 500 600 40 Platform\nEnd";

void drag(EditorDriver &e, int button, int fromX, int fromY, int toX, int toY) {
  e.press(button, fromX, fromY);
  e.move((fromX + toX) / 2, (fromY + toY) / 2);
  e.move(toX, toY);
  e.release(button, toX, toY);
}

void shiftDrag(EditorDriver &e, int fromX, int fromY, int toX, int toY) {
  e.key(Zeni::Key::LShift, true);
  drag(e, 1, fromX, fromY, toX, toY);
  e.key(Zeni::Key::LShift, false);
}

void ctrlTap(EditorDriver &e, int sym) {
  e.key(Zeni::Key::LCtrl, true);
  e.tap(sym, Zeni::Mod::LCtrl);
  e.key(Zeni::Key::LCtrl, false);
}

bool selected(EditorDriver &e, const GameObject *object) {
  return e->isSelected(object);
}

} // namespace

TEST(EditorSelection, BandsClicksAndModifiersChooseWhatIsSelected) {
  EditorDriver e(street);
  const GameObject *left = e->characters[0]->body.get();
  const GameObject *right = e->characters[1]->body.get();
  const GameObject *pack = e->healthPacks[0].get();
  const GameObject *platform = e->platforms[0].get();

  // The select tool's band takes what lies wholly inside it: not the long
  // platform it crosses.
  e.tap(Zeni::Key::S);
  drag(e, 1, 200, 200, 600, 400);
  EXPECT_EQ(e->selectionSize(), 2u);
  EXPECT_TRUE(selected(e, left) && selected(e, right));
  EXPECT_FALSE(selected(e, platform));
  EXPECT_FALSE(e->banding());

  // Shift + click takes one away and puts it back; Shift + a band adds.
  e.key(Zeni::Key::LShift, true);
  e.click(1, 300, 300);
  EXPECT_FALSE(selected(e, left));
  e.click(1, 300, 300);
  EXPECT_TRUE(selected(e, left));
  e.key(Zeni::Key::LShift, false);
  shiftDrag(e, 650, 250, 750, 350);
  EXPECT_EQ(e->selectionSize(), 3u);
  EXPECT_TRUE(selected(e, pack));

  // A band without Shift starts again; a click on empty space clears.
  drag(e, 1, 650, 250, 750, 350);
  EXPECT_EQ(e->selectionSize(), 1u);
  e.click(1, 700, 100);
  EXPECT_EQ(e->selectionSize(), 0u);

  // Ctrl+A takes everything, the player's start too; Ctrl+Shift+A nothing.
  // Neither chord changes the tool, nor does Ctrl+C or Ctrl+P.
  ctrlTap(e, Zeni::Key::A);
  EXPECT_EQ(e->selectionSize(), 5u);
  ctrlTap(e, Zeni::Key::C);
  ctrlTap(e, Zeni::Key::P);
  EXPECT_EQ(e->tool, "Select");
  e.key(Zeni::Key::LCtrl, true);
  e.key(Zeni::Key::LShift, true);
  e.tap(Zeni::Key::A, Zeni::Mod::LCtrl | Zeni::Mod::LShift);
  e.key(Zeni::Key::LShift, false);
  e.key(Zeni::Key::LCtrl, false);
  EXPECT_EQ(e->selectionSize(), 0u);

  // A plain press on an object selects it alone and grabs it, as ever.
  e.tap(Zeni::Key::P);
  e.press(1, 500, 300);
  EXPECT_EQ(e->selectionSize(), 1u);
  EXPECT_EQ(e->dragTarget, right);
  e.release(1, 500, 300);
}

TEST(EditorSelection, TheSelectionIsOutlinedAndTheBandDrawn) {
  EditorDriver e(street);
  e.hx.clearRecords();
  e.hx.step();
  const std::size_t plain = e.hx.video().draws.size();
  EXPECT_FALSE(anyContains(e.textsDrawn(), "selected"));
  e.tap(Zeni::Key::S);
  e.press(1, 200, 200);
  e.move(600, 400);
  EXPECT_TRUE(e->banding());
  e.release(1, 600, 400);
  EXPECT_TRUE(anyContains(e.textsDrawn(), "2 selected"));
  // Outlines are untextured rectangles: they add no picture draws but the
  // level still draws every picture.
  EXPECT_EQ(e.hx.video().draws.size(), plain);
}

// Each operation on a two-object selection is one step: one undo gives back
// the level as it was, one redo the level after the operation.
TEST(EditorSelection, EveryOperationOnASelectionIsOneUndoStep) {
  struct Case {
    const char *name;
    std::function<void(EditorDriver &)> operate;
  };
  const auto selectPair = [](EditorDriver &e) {
    e.tap(Zeni::Key::S);
    drag(e, 1, 200, 200, 600, 400);
    ASSERT_EQ(e->selectionSize(), 2u);
  };
  const Case cases[] = {
      {"drag the selection",
       [](EditorDriver &e) {
         e.press(1, 300, 300);
         for (int x = 310; x <= 400; x += 10) e.move(x, 280);
         e.release(1, 400, 280);
       }},
      {"ctrl-drag a copy of the selection",
       [](EditorDriver &e) {
         e.key(Zeni::Key::LCtrl, true);
         drag(e, 1, 500, 300, 560, 200);
         e.key(Zeni::Key::LCtrl, false);
       }},
      {"delete the selection", [](EditorDriver &e) { e.tap(Zeni::Key::Delete); }},
      {"cut", [](EditorDriver &e) { ctrlTap(e, Zeni::Key::X); }},
      {"duplicate", [](EditorDriver &e) { ctrlTap(e, Zeni::Key::D); }},
      {"paste",
       [](EditorDriver &e) {
         ctrlTap(e, Zeni::Key::C);
         e.move(100, 150);
         ctrlTap(e, Zeni::Key::V);
       }},
      {"nudge", [](EditorDriver &e) { e.tap(Zeni::Key::Right, Zeni::Mod::LShift); }},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    EditorDriver e(street);
    selectPair(e);
    const std::string before = e->levelText();
    const std::size_t steps = e->undoSteps();
    c.operate(e);
    const std::string after = e->levelText();
    EXPECT_NE(after, before);
    EXPECT_EQ(e->undoSteps(), steps + 1);
    e.undo();
    EXPECT_EQ(e->levelText(), before);
    e.redo();
    EXPECT_EQ(e->levelText(), after);
  }
}

TEST(EditorSelection, MovingCopyingAndDeletingActOnTheWholeSelection) {
  EditorDriver e(street);
  e.tap(Zeni::Key::S);
  drag(e, 1, 200, 200, 600, 400);
  drag(e, 1, 300, 300, 350, 250); // by one of them: both follow
  EXPECT_EQ(e->levelText(), "Street\nPlayer 50 50\nPlatform 400 500 600 40 Platform\nCivilian 350 250\n"
                            "Civilian 550 250\nHealthPack 700 300\nEnd");
  // A copy keeps each object's kind (a boss would stay a boss) and becomes
  // the selection.
  e.key(Zeni::Key::RCtrl, true);
  drag(e, 1, 550, 250, 550, 150);
  e.key(Zeni::Key::RCtrl, false);
  EXPECT_EQ(e->characters.size(), 4u);
  EXPECT_TRUE(selected(e, e->characters[3]->body.get()));
  EXPECT_FALSE(selected(e, e->characters[0]->body.get()));
  e.tap(Zeni::Key::Backspace);
  EXPECT_EQ(e->characters.size(), 2u);
  EXPECT_EQ(e->selectionSize(), 0u);
  // Delete leaves the player's start, which cannot be deleted.
  ctrlTap(e, Zeni::Key::A);
  e.tap(Zeni::Key::Delete);
  EXPECT_EQ(e->levelText(), "Street\nPlayer 50 50\nEnd");
  EXPECT_NE(e->player, nullptr);
}

TEST(EditorClipboard, CopiesRecordsAndPastesTextFromAnyWhereAtThePointer) {
  EditorDriver e(std::vector<std::string>{street, "Empty\nPlayer 0 0\nEnd"});
  e.tap(Zeni::Key::S);
  drag(e, 1, 200, 200, 600, 400);
  ctrlTap(e, Zeni::Key::C);
  EXPECT_EQ(Zeni::clipboard_text(), "Civilian 300 300\nCivilian 500 300\n");
  EXPECT_TRUE(anyContains(e.textsDrawn(), "Copied 2 objects."));

  // Into another level, centred on the pointer.
  e.tap(Zeni::Key::PageDown);
  ASSERT_EQ(e->levelName, "Empty");
  e.move(400, 100);
  ctrlTap(e, Zeni::Key::V);
  EXPECT_EQ(e->levelText(), "Empty\nPlayer 0 0\nCivilian 300 100\nCivilian 500 100\nEnd");
  EXPECT_EQ(e->selectionSize(), 2u);

  // What a text editor gives: line ends of another system, a whole level
  // file (its name and player record are not pasted), a player line first.
  const struct {
    const char *text;
    const char *pasted; // the records added, with the pointer on (0, 0)
  } texts[] = {
      // The group's box (a platform's rectangle, other objects' centres)
      // is centred on the pointer.
      {"Platform 10 20 30 40 Stone\r\nHealthPack 0 0\r\n", "Platform 0 0 30 40 Stone\nHealthPack -10 -20\n"},
      {"Other\nPlayer 1 2\nBoss 5 5\nEnd\nwhatever follows", "Boss 0 0\n"},
      {"Player 1 2 Enemy -4 6", "Enemy 0 0\n"},
  };
  for (const auto &t : texts) {
    SCOPED_TRACE(t.text);
    Zeni::set_clipboard_text(t.text);
    e.move(0, 0);
    ctrlTap(e, Zeni::Key::V);
    // The pasted objects are the selection.
    EXPECT_EQ(e->selectionText(), t.pasted);
  }

  // Junk is refused, with a message, and changes nothing; so is more than
  // one paste may take.
  std::string tooMany;
  for (std::size_t i = 0; i <= LevelEditor::largestPaste; ++i) tooMany += "HealthPack 0 0\n";
  for (const std::string &junk :
       {std::string(), std::string("hello world"), std::string("Platform 1 2 three 4 Stone"),
        std::string("Civilian 1"), std::string("Meadow"), tooMany}) {
    SCOPED_TRACE(junk.substr(0, 40));
    const std::string before = e->levelText();
    const std::size_t steps = e->undoSteps();
    Zeni::set_clipboard_text(junk);
    ctrlTap(e, Zeni::Key::V);
    EXPECT_EQ(e->levelText(), before);
    EXPECT_EQ(e->undoSteps(), steps);
    EXPECT_TRUE(anyContains(e.textsDrawn(), "Nothing was pasted"));
  }
}

// With nothing selected (the player's start alone is not copied), copying
// says so and leaves the clipboard alone.
TEST(EditorClipboard, CopyingNothingSaysSo) {
  EditorDriver alone("L Player 50 50 End");
  Zeni::set_clipboard_text("kept");
  ctrlTap(alone, Zeni::Key::A);
  ASSERT_EQ(alone->selectionSize(), 1u);
  ctrlTap(alone, Zeni::Key::C);
  EXPECT_EQ(Zeni::clipboard_text(), "kept");
  EXPECT_TRUE(anyContains(alone.textsDrawn(), "Nothing is selected"));
}

TEST(EditorGrid, AddingMovingAndStretchingSnapAndShiftArrowsNudge) {
  EditorDriver e("L\nPlayer 50 50\nPlatform 600 500 100 40 Platform\nEnd");
  e.tap(Zeni::Key::G);
  ASSERT_TRUE(e->gridShown);
  ASSERT_EQ(e->gridSize, 25);
  EXPECT_TRUE(anyContains(e.textsDrawn(), "grid 25"));

  e.tap(Zeni::Key::C);
  e.click(1, 313, 287);
  EXPECT_EQ(e->characters[0]->body->position, Vector2(325.0f, 275.0f));

  // A new platform's corners lie on the grid.
  e.tap(Zeni::Key::P);
  e.press(1, 103, 98);
  e.release(1, 103, 98);
  e.move(262, 151);
  e.click(1, 180, 125); // ends the stretch by grabbing it
  EXPECT_EQ(e->platforms[1]->position, Vector2(175.0f, 125.0f));
  EXPECT_EQ(e->platforms[1]->size, Vector2(150.0f, 50.0f));

  // Moving: the platform's upper-left corner goes to the grid point nearest
  // to where the pointer takes it.
  drag(e, 1, 600, 500, 611, 534);
  const Box moved = Box::around(e->platforms[0]->shape);
  EXPECT_EQ(moved.left, 550.0f);
  EXPECT_EQ(moved.top, 525.0f);

  // Shift+arrows nudge the selection a grid step; arrows alone scroll.
  e.click(1, 600, 545);
  ASSERT_TRUE(selected(e, e->platforms[0].get()));
  const Vector2 at = e->platforms[0]->position;
  e.tap(Zeni::Key::Left, Zeni::Mod::LShift);
  e.tap(Zeni::Key::Down, Zeni::Mod::RShift);
  EXPECT_EQ(e->platforms[0]->position, at + Vector2(-25.0f, 25.0f));
  e.key(Zeni::Key::Right, true);
  e.hx.step(10);
  e.key(Zeni::Key::Right, false);
  EXPECT_GT(e->viewUpperLeft.x, 0.0f);
  EXPECT_EQ(e->platforms[0]->position, at + Vector2(-25.0f, 25.0f));

  // [ and ] walk the sizes; off, nothing snaps.
  e.tap(Zeni::Key::LeftBracket);
  EXPECT_EQ(e->gridSize, 10);
  e.tap(Zeni::Key::RightBracket);
  e.tap(Zeni::Key::RightBracket);
  EXPECT_EQ(e->gridSize, 50);
  e.tap(Zeni::Key::G);
  EXPECT_EQ(e->snap(Vector2(313.0f, 287.0f)), Vector2(313.0f, 287.0f));
}

TEST(EditorHandles, APlatformSelectedAloneIsResizedByItsHandles) {
  EditorDriver e("L\nPlayer 50 50\nPlatform 400 300 200 40 Platform\nCivilian 700 100\nEnd");
  EXPECT_EQ(e->handleAt(500, 300), 0u); // nothing selected: no handles
  e.click(1, 400, 300);
  ASSERT_NE(e->handledPlatform(), nullptr);
  EXPECT_EQ(e->handleAt(500, 300), LevelEditor::RightSide);
  EXPECT_EQ(e->handleAt(302, 282), LevelEditor::LeftSide | LevelEditor::TopSide);

  // The right side follows the pointer; the left one stays.
  const std::string before = e->levelText();
  drag(e, 1, 500, 300, 650, 330);
  EXPECT_EQ(e->platforms[0]->position, Vector2(475.0f, 300.0f));
  EXPECT_EQ(e->platforms[0]->size, Vector2(350.0f, 40.0f));
  EXPECT_EQ(e->undoSteps(), 1u);
  // A corner moves two sides, to the grid when it is shown.
  e.tap(Zeni::Key::G);
  drag(e, 1, 300, 320, 262, 348);
  EXPECT_EQ(Box::around(e->platforms[0]->shape).left, 250.0f);
  EXPECT_EQ(Box::around(e->platforms[0]->shape).bottom, 350.0f);
  EXPECT_EQ(Box::around(e->platforms[0]->shape).right, 650.0f);
  e.undo();
  e.undo();
  EXPECT_EQ(e->levelText(), before);

  // Two objects selected: no handles; the edge grabs the platform as ever.
  e.key(Zeni::Key::LShift, true);
  e.click(1, 700, 100);
  e.key(Zeni::Key::LShift, false);
  EXPECT_EQ(e->handledPlatform(), nullptr);
  EXPECT_EQ(e->handleAt(500, 300), 0u);
}

// The editor draws what its view shows: objects far outside it cost no
// draws, and zoomed far out a character is one picture.
TEST(EditorDrawing, OnlyWhatTheViewShowsIsDrawnAndTinyCharactersAreOnePicture) {
  const auto picturesDrawn = [](EditorDriver &e) {
    e.hx.clearRecords();
    e.hx.step();
    return e.hx.video().draws.size();
  };
  std::size_t nearOnly = 0;
  {
    EditorDriver near("L\nPlayer 50 50\nCivilian 300 300\nPlatform 400 500 600 40 Platform\nEnd");
    nearOnly = picturesDrawn(near);
  }
  EditorDriver far(
      "L\nPlayer 50 50\nCivilian 300 300\nPlatform 400 500 600 40 Platform\n"
      "Civilian 90000 300\nBoss 95000 300\nHealthPack 90000 200\nPlatform 99000 300 50 50 Stone\nEnd");
  EXPECT_EQ(picturesDrawn(far), nearOnly);

  // Zoomed out until a civilian is a few pixels tall: one picture each (its
  // shirt), not its several layers, weapon marks and health bar.
  const auto personPictures = [](EditorDriver &e) {
    std::size_t n = 0;
    for (const Zeni::Draw_Record &d : e.hx.video().draws) n += d.texture.rfind("Person", 0) == 0;
    return n;
  };
  picturesDrawn(far);
  EXPECT_GT(personPictures(far), 2u);
  far->viewUpperLeft = Vector2(-1000.0f, -20000.0f);
  far->viewLowerRight = Vector2(99000.0f, 55000.0f);
  picturesDrawn(far);
  EXPECT_EQ(personPictures(far), 2u);
  // A few pixels large, each is a block of its picture's colour, the boss's
  // (whose first layer is empty) its body.
  std::size_t blocks = 0, bosses = 0;
  for (const Zeni::Draw_Record &d : far.hx.video().draws) {
    blocks += d.block && (d.texture.rfind("Person", 0) == 0 || d.texture == "HealthPack");
    bosses += d.block && d.texture == "Boss1Still";
  }
  EXPECT_EQ(blocks, 3u);
  EXPECT_EQ(bosses, 1u);
}

// Zoomed far out, the blocks follow every change to the level: a nudge
// moves them, undo moves them back, a shirt given recolours its civilian.
TEST(EditorDrawing, ZoomedOutBlocksFollowTheLevelsChanges) {
  EditorDriver e(street);
  e->viewUpperLeft = Vector2(-10000.0f, -7500.0f);
  e->viewLowerRight = Vector2(10000.0f, 7500.0f);
  // Where each object's block is drawn, and in what colour, by texture.
  const auto blocks = [&e] {
    e.hx.clearRecords();
    e.hx.step();
    std::vector<std::pair<std::string, Zeni::Draw_Record>> out;
    for (const Zeni::Draw_Record &d : e.hx.video().draws)
      if (d.block) out.emplace_back(d.texture, d);
    return out;
  };
  const auto before = blocks();
  ASSERT_EQ(before.size(), 4u); // two civilians, the pack, the platform
  ctrlTap(e, Zeni::Key::A);
  e.tap(Zeni::Key::Right, Zeni::Mod::LShift);
  const auto nudged = blocks();
  ASSERT_EQ(nudged.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(nudged[i].first, before[i].first);
    EXPECT_EQ(nudged[i].second.upper_left.x, before[i].second.upper_left.x + 25.0f) << before[i].first;
    EXPECT_EQ(nudged[i].second.upper_left.y, before[i].second.upper_left.y) << before[i].first;
  }
  e.undo();
  const auto undone = blocks();
  ASSERT_EQ(undone.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i)
    EXPECT_EQ(undone[i].second.upper_left.x, before[i].second.upper_left.x) << before[i].first;
  // 1 and then 2 give the selected civilians the red and the yellow shirt:
  // their blocks take each colour.
  const auto shirts = [&blocks] {
    std::vector<Zeni::Color> out;
    for (const auto &[texture, d] : blocks())
      if (texture.rfind("Person", 0) == 0) out.push_back(d.color);
    return out;
  };
  e.tap(Zeni::Key::Num0 + 1);
  const std::vector<Zeni::Color> red = shirts();
  e.tap(Zeni::Key::Num0 + 2);
  const std::vector<Zeni::Color> yellow = shirts();
  ASSERT_EQ(red.size(), 2u);
  ASSERT_EQ(yellow.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const Zeni::Color &worn = e->characters[i]->body->layerColors[0];
    EXPECT_TRUE(yellow[i].r == worn.r && yellow[i].g == worn.g && yellow[i].b == worn.b);
    EXPECT_NE(red[i].g, yellow[i].g);
  }
}
