/*
 * Drives the level editor with key, mouse and wheel input and then reads its object lists, grab
 * state, view and saved file directly. Pointer coordinates are window pixels, which equal world
 * units only while the view is the opening 800 by 600 at the origin; zooming and panning change
 * the mapping. A click is a press and a release, and some actions, such as zooming and saving,
 * happen on both. Scrolling depends on frame time, so those tests first run one step to give the
 * clock its starting reading. Expected files spell out the exact bytes, which ties these tests to
 * the level format.
 */
#include "editor/LevelEditor.h"

#include "characters/Boss.h"
#include "engine/Events.h"
#include "engine/Gamestate.h"
#include "play/LevelFile.h"
#include "support/EditorDriver.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using EditorHarness = velquor_test::EditorDriver;

// The editor alone on the engine's stack, so that leaving it empties the
// stack.
velquor_test::EditorSetup alone(const std::string &level) {
  velquor_test::EditorSetup setup;
  setup.levels = {level};
  setup.titleBelow = false;
  return setup;
}

void expectVector(const Vector2 &actual, float x, float y) {
  EXPECT_FLOAT_EQ(actual.x, x);
  EXPECT_FLOAT_EQ(actual.y, y);
}

} // namespace

TEST(LevelEditor, OpensTheLevelFileInFileOrderWithTheViewAtTheOrigin) {
  // Boss and Civilian share a line on purpose: records are separated by any white space, not by
  // line ends. Each list keeps the file's order among its own kind.
  EditorHarness e("Meadow\nPlayer 50 500\nHealthPack 500 500\nPlatform 400 560 300 40 Stone\n"
                  "Boss 900 400 Civilian 300 450\nEnemy 620 450\nPlatform 10 20 30 40 Platform\nEnd");
  EXPECT_EQ(e->fileName, "levels/Level1.txt");
  EXPECT_EQ(e->levelName, "Meadow");
  EXPECT_EQ(e->trace_label(), "LevelEditor 1");
  expectVector(e->player->body->position, 50.0f, 500.0f);
  ASSERT_EQ(e->platforms.size(), 2u);
  EXPECT_EQ(e->platforms[0]->textureNames[0], "Stone");
  expectVector(e->platforms[0]->size, 300.0f, 40.0f);
  expectVector(e->platforms[1]->position, 10.0f, 20.0f);
  ASSERT_EQ(e->characters.size(), 3u);
  EXPECT_EQ(e->characters[0]->kind, Player::BossKind);
  EXPECT_EQ(e->characters[1]->kind, Player::CivilianKind);
  EXPECT_EQ(e->characters[2]->kind, Player::EnemyKind);
  expectVector(e->characters[2]->body->position, 620.0f, 450.0f);
  ASSERT_EQ(e->healthPacks.size(), 1u);
  expectVector(e->viewUpperLeft, 0.0f, 0.0f);
  expectVector(e->viewLowerRight, 800.0f, 600.0f);
  EXPECT_EQ(e->tool, "Platform");
  ASSERT_NE(e->ground, nullptr);
}

TEST(LevelEditor, FindObjectAtPrefersPlatformsThenCharactersThenHealthPacksThenThePlayer) {
  // Everything lies on one point. Platform A is larger and listed first, so finding it shows that
  // list order decides, not size or the latest addition.
  EditorHarness e("L\nPlayer 400 300\nHealthPack 400 300\nCivilian 400 300\nPlatform 400 300 100 100 A\n"
                  "Platform 400 300 20 20 B\nEnd");
  const Vector2 point(400.0f, 300.0f);
  EXPECT_EQ(e->findObjectAt(point), e->platforms[0].get());
  // Emptying the lists one after another uncovers the next kind in the order of search.
  e->platforms.clear();
  EXPECT_EQ(e->findObjectAt(point), e->characters[0]->body.get());
  e->characters.clear();
  EXPECT_EQ(e->findObjectAt(point), e->healthPacks[0].get());
  e->healthPacks.clear();
  EXPECT_EQ(e->findObjectAt(point), e->player->body.get());
  EXPECT_EQ(e->findObjectAt(Vector2(2000.0f, 2000.0f)), nullptr);
}

TEST(LevelEditor, LeftPressOverACharacterOnAPlatformGrabsThePlatform) {
  // The platform covers y 350 to 390, so the press at y 360 is on it and also on the civilian's
  // body.
  EditorHarness e("L\nPlayer 0 0\nCivilian 400 300\nPlatform 400 370 200 40 Platform\nEnd");
  e.press(1, 400, 360);
  EXPECT_EQ(e->dragTarget, e->platforms[0].get());
  EXPECT_EQ(e->dragCharacter, nullptr);
  e.move(420, 370);
  // A drag adds the pointer's movement and does not centre the object on the pointer: (20, 10)
  // takes the platform from (400, 370) to (420, 380).
  expectVector(e->platforms[0]->position, 420.0f, 380.0f);
  expectVector(e->characters[0]->body->position, 400.0f, 300.0f);
  e.release(1, 420, 370);
  EXPECT_EQ(e->dragTarget, nullptr);
}

TEST(LevelEditor, CtrlPressGrabsACopyThatFollowsThePointer) {
  struct Case {
    const char *record; // lies under (400, 300); the player is at (50, 50) unless the record moves it
    int platforms;      // list sizes after the press
    int characters;
    int healthPacks;
    int copyKind; // kind of the new character, or -1
  };
  // Platforms and characters are copied, and a boss gives a plain enemy. A health pack or the
  // player is grabbed itself, so those lists do not grow.
  const Case cases[] = {
      {"Player 50 50 Platform 400 300 100 40 Stone", 2, 0, 0, -1},
      {"Player 50 50 Civilian 400 300", 0, 2, 0, Player::CivilianKind},
      {"Player 50 50 Enemy 400 300", 0, 2, 0, Player::EnemyKind},
      {"Player 50 50 Boss 400 300", 0, 2, 0, Player::EnemyKind},
      {"Player 50 50 HealthPack 400 300", 0, 0, 1, -1},
      {"Player 400 300", 0, 0, 0, -1},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.record);
    EditorHarness e(std::string("L ") + c.record + " End");
    e.key(Zeni::Key::LCtrl, true);
    e.press(1, 400, 300);

    // The counts are taken before any motion, so the copy has to exist as soon as the button goes
    // down.
    ASSERT_EQ(e->platforms.size(), static_cast<std::size_t>(c.platforms));
    ASSERT_EQ(e->characters.size(), static_cast<std::size_t>(c.characters));
    ASSERT_EQ(e->healthPacks.size(), static_cast<std::size_t>(c.healthPacks));
    // Stays null for the health pack and the player, where there is no copy and so nothing that
    // must stay behind.
    GameObject *original = nullptr;
    if (c.platforms == 2) {
      // The original comes first in the list and would be the one found under the pointer, so the
      // grab has to be set to the new last entry explicitly.
      EXPECT_EQ(e->dragTarget, e->platforms[1].get());
      EXPECT_EQ(e->dragCharacter, nullptr);
      expectVector(e->platforms[1]->size, 100.0f, 40.0f);
      EXPECT_EQ(e->platforms[1]->textureNames[0], "Stone");
      original = e->platforms[0].get();
    } else if (c.characters == 2) {
      Player &copy = *e->characters[1];
      EXPECT_EQ(copy.kind, c.copyKind);
      // The kind number alone is not enough: the copy must not be a Boss object either.
      EXPECT_EQ(dynamic_cast<Boss *>(&copy), nullptr);
      EXPECT_EQ(e->dragCharacter, &copy);
      // For a character two pointers are set: dragCharacter names the character and dragTarget the
      // body that moves. Both must be cleared together when the grab ends.
      EXPECT_EQ(e->dragTarget, copy.body.get());
      original = e->characters[0]->body.get();
    } else if (c.healthPacks == 1) {
      EXPECT_EQ(e->dragTarget, e->healthPacks[0].get());
      EXPECT_EQ(e->dragCharacter, nullptr);
    } else {
      EXPECT_EQ(e->dragTarget, e->player->body.get());
      EXPECT_EQ(e->dragCharacter, nullptr);
    }
    ASSERT_NE(e->dragTarget, nullptr);
    expectVector(e->dragTarget->position, 400.0f, 300.0f);

    e.move(410, 320);
    expectVector(e->dragTarget->position, 410.0f, 320.0f);
    if (original) expectVector(original->position, 400.0f, 300.0f);
  }
}

TEST(LevelEditor, SavedBossCopyIsAnEnemy) {
  EditorHarness e("L Player 50 50 Boss 400 300 End");
  e.key(Zeni::Key::RCtrl, true);
  // Without motion the copy stays exactly on the boss, so the saved file has two records at the
  // same place.
  e.click(1, 400, 300);
  e.key(Zeni::Key::RCtrl, false);
  e.tap(Zeni::Key::F5);
  EXPECT_EQ(e.file(), "L\nPlayer 50 50\nBoss 400 300\nEnemy 400 300\nEnd");
}

TEST(LevelEditor, DeletingTheGrabbedObjectEndsTheGrab) {
  for (const char *record :
       {"Platform 400 300 100 100 Platform", "Civilian 400 300", "Boss 400 300", "HealthPack 400 300"}) {
    SCOPED_TRACE(record);
    EditorHarness e(std::string("L Player 50 50 ") + record + " End");
    e.press(1, 400, 300);
    ASSERT_NE(e->dragTarget, nullptr);
    // The left button is still down here. Deleting what it holds must clear both drag pointers, or
    // the next motion would write to an object that is gone.
    e.click(3, 400, 300);
    EXPECT_TRUE(e->platforms.empty());
    EXPECT_TRUE(e->characters.empty());
    EXPECT_TRUE(e->healthPacks.empty());
    EXPECT_EQ(e->dragTarget, nullptr);
    EXPECT_EQ(e->dragCharacter, nullptr);
    // Later motion with the left button still held moves nothing.
    e.move(500, 400);
    expectVector(e->player->body->position, 50.0f, 50.0f);
    e.release(1, 500, 400);
  }
}

TEST(LevelEditor, RightClickDeletesOneObjectInListOrderButNeverThePlayer) {
  EditorHarness e("L Player 400 300 Civilian 400 300 Civilian 400 300 End");
  // Press and release together delete only one of the two civilians, so deletion must not happen
  // on both events.
  e.click(3, 400, 300);
  ASSERT_EQ(e->characters.size(), 1u);
  e.click(3, 400, 300);
  EXPECT_TRUE(e->characters.empty());
  // Only the player is left under the pointer, and the click must leave it there; the next click
  // hits empty space and does nothing either.
  e.click(3, 400, 300);
  e.click(3, 700, 500);
  ASSERT_NE(e->player, nullptr);
  expectVector(e->player->body->position, 400.0f, 300.0f);
  EXPECT_EQ(e->findObjectAt(Vector2(400.0f, 300.0f)), e->player->body.get());
}

TEST(LevelEditor, RightClickWhileStretchingRemovesTheNewPlatformAndTheObjectUnderThePointer) {
  EditorHarness e("L Player 50 50 Platform 600 100 50 50 Platform Civilian 400 300 End");
  // Letting the button go does not end the stretch: the new platform follows the pointer's bare
  // motion until another press.
  e.click(1, 100, 400);
  ASSERT_EQ(e->platforms.size(), 2u);
  EXPECT_EQ(e->stretching, e->platforms[1].get());
  e.move(150, 450);
  // One right click does two things: it drops the unfinished platform and deletes the civilian
  // under the pointer. The platform from the file must be the one that remains.
  e.click(3, 400, 300);
  EXPECT_EQ(e->stretching, nullptr);
  ASSERT_EQ(e->platforms.size(), 1u);
  expectVector(e->platforms[0]->position, 600.0f, 100.0f);
  EXPECT_TRUE(e->characters.empty());
}

TEST(LevelEditor, PlatformStretchedUpAndLeftThenGrabbedHasItsCentreAndAPositiveSize) {
  EditorHarness e;
  e.press(1, 400, 300);
  ASSERT_EQ(e->platforms.size(), 1u);
  expectVector(e->platforms[0]->size, 0.0f, 0.0f);
  e.release(1, 400, 300);
  // The first corner stays at (400, 300) and the other goes to (300, 200). The centre is their
  // mean, (350, 250), and the size is the distance between them, so pulling up and left does not
  // make it negative.
  e.move(300, 200);
  Platform &platform = *e->platforms[0];
  expectVector(platform.position, 350.0f, 250.0f);
  expectVector(platform.size, 100.0f, 100.0f);

  // A left press on empty space while stretching adds nothing.
  e.click(1, 700, 500);
  EXPECT_EQ(e->platforms.size(), 1u);

  // Pressing on the platform being stretched fixes its size and turns the stretch into an ordinary
  // drag. The press itself does not pull the corner, so the size stays 100 by 100.
  e.press(1, 350, 250);
  EXPECT_EQ(e->stretching, nullptr);
  EXPECT_EQ(e->dragTarget, &platform);
  e.move(360, 270);
  e.release(1, 360, 270);
  expectVector(platform.position, 360.0f, 270.0f);
  expectVector(platform.size, 100.0f, 100.0f);
  e.tap(Zeni::Key::F5);
  EXPECT_EQ(e.file(), "Level1\nPlayer 0 0\nPlatform 360 270 100 100 Platform\nEnd");
}

TEST(LevelEditor, ToolKeysChooseWhatAClickOnEmptySpaceAdds) {
  struct Case {
    int sym;
    const char *tool;
    int kind; // of the added character, or -1 for a health pack
  };
  const Case cases[] = {{Zeni::Key::C, "Civilian", Player::CivilianKind},
                        {Zeni::Key::E, "Enemy", Player::EnemyKind},
                        {Zeni::Key::B, "Boss", Player::BossKind},
                        {Zeni::Key::H, "HealthPack", -1}};
  EditorHarness e("L Player 50 50 End");
  int x = 200;
  for (const Case &c : cases) {
    SCOPED_TRACE(c.tool);
    e.key(c.sym, true);
    EXPECT_EQ(e->tool, c.tool);
    e.key(c.sym, false);
    // The tool is chosen on the press and stays after the release, so no key has to be held while
    // clicking.
    EXPECT_EQ(e->tool, c.tool);
    e.click(1, x, 300);
    if (c.kind >= 0) {
      ASSERT_FALSE(e->characters.empty());
      EXPECT_EQ(e->characters.back()->kind, c.kind);
      expectVector(e->characters.back()->body->position, static_cast<float>(x), 300.0f);
    } else {
      ASSERT_EQ(e->healthPacks.size(), 1u);
      expectVector(e->healthPacks[0]->position, static_cast<float>(x), 300.0f);
    }
    EXPECT_EQ(e->dragTarget, nullptr);
    // The distance of 150 puts the next click on empty space; on an object added before, it would
    // grab that instead of adding.
    x += 150;
  }
  e.tap(Zeni::Key::P);
  EXPECT_EQ(e->tool, "Platform");
  EXPECT_TRUE(e->platforms.empty());
}

TEST(LevelEditor, WheelZoomsAboutTheCentreAndStopsAtAWidthOf50) {
  EditorHarness e;
  // Button 4 is a wheel notch inwards. The width goes from 800 to 750 and the height keeps the 4:3
  // shape at 562.5. Half of each loss goes to either side, giving the corner (25, 18.75) wherever
  // the pointer is.
  e.press(4, 123, 456);
  EXPECT_FLOAT_EQ(e.viewWidth(), 750.0f);
  EXPECT_FLOAT_EQ(e.viewHeight(), 562.5f);
  expectVector(e->viewUpperLeft, 25.0f, 18.75f);
  e.release(4, 123, 456); // the release of a notch zooms too
  EXPECT_FLOAT_EQ(e.viewWidth(), 700.0f);

  // Forty clicks are eighty notches, far more than the width of 700 allows, so the view has to
  // stop at 50 by 37.5 and not turn inside out.
  for (int i = 0; i < 40; ++i) e.click(4, 400, 300);
  EXPECT_FLOAT_EQ(e.viewWidth(), 50.0f);
  EXPECT_FLOAT_EQ(e.viewHeight(), 37.5f);
  e->zoomView(-25);
  EXPECT_FLOAT_EQ(e.viewWidth(), 50.0f);
  expectVector((e->viewUpperLeft + e->viewLowerRight) / 2.0f, 400.0f, 300.0f);

  e.press(5, 0, 0);
  EXPECT_FLOAT_EQ(e.viewWidth(), 100.0f);
  EXPECT_FLOAT_EQ(e.viewHeight(), 75.0f);
}

TEST(LevelEditor, ArrowKeysScrollAFixedShareOfTheViewPerLogicStep) {
  struct Case {
    std::vector<int> keys;
    float dx;
    float dy;
  };
  // Opposite keys cancel each other while the other axis goes on. In the 800 by 600 view one step
  // is 4 units in either direction.
  const Case cases[] = {
      {{Zeni::Key::Left}, -4.0f, 0.0f},
      {{Zeni::Key::Right}, 4.0f, 0.0f},
      {{Zeni::Key::Up}, 0.0f, -4.0f},
      {{Zeni::Key::Down}, 0.0f, 4.0f},
      {{Zeni::Key::Left, Zeni::Key::Right}, 0.0f, 0.0f},
      {{Zeni::Key::Up, Zeni::Key::Down}, 0.0f, 0.0f},
      {{Zeni::Key::Left, Zeni::Key::Right, Zeni::Key::Down}, 0.0f, 4.0f},
      {{Zeni::Key::Right, Zeni::Key::Up}, 4.0f, -4.0f},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.keys.size());
    EditorHarness e;
    // The first reading counts as zero time. Without this step the measured frame would be that
    // first one and nothing would scroll.
    e.hx.step(); // the clock's first reading in this engine
    const Vector2 before = e->viewUpperLeft;
    for (int sym : c.keys) e.key(sym, true);
    e.hx.step(); // one 16 ms frame
    expectVector(e->viewUpperLeft - before, c.dx, c.dy);
    EXPECT_FLOAT_EQ(e.viewWidth(), 800.0f);
    // A scroll step clears the gathered time: the 6 ms beyond the 10 ms threshold are not carried
    // into the next frame.
    EXPECT_FLOAT_EQ(e->scrollTime, 0.0f);
    for (int sym : c.keys) e.key(sym, false);
    // One more frame with the keys up must not move the view, which shows that the releases were
    // noticed.
    e.hx.step();
    expectVector(e->viewUpperLeft - before, c.dx, c.dy);
  }
}

// A step needs more than 10 ms gathered: every third 5 ms frame, every second
// 10 ms frame (10 ms alone is not more), every 16 ms frame.
TEST(LevelEditor, ScrollStepsFollowTheFrameTimeExactly) {
  struct Case {
    int stepMs;
    float distanceIn12Frames;
  };
  // Each scroll step moves 4 units. Twelve frames of 5 ms give 4 steps and 16 units, of 10 ms give
  // 6 steps and 24, and of 16 ms give 12 steps and 48.
  for (const Case c : {Case{5, 16.0f}, Case{10, 24.0f}, Case{16, 48.0f}}) {
    SCOPED_TRACE(c.stepMs);
    Zeni::Options options = velquor_test::headlessOptions();
    options.step_ms = c.stepMs;
    velquor_test::HeadlessEngine hx(options);
    auto editor = std::make_shared<LevelEditor>(1);
    hx.push(editor);
    hx.step(); // the clock's first reading in this engine
    const float before = editor->viewUpperLeft.x;
    editor->on_key(Zeni::Key_Event{true, Zeni::Key::Right, Zeni::Mod::None});
    hx.step(12);
    EXPECT_FLOAT_EQ(editor->viewUpperLeft.x - before, c.distanceIn12Frames);
  }
}

TEST(LevelEditor, MiddleButtonPansTheViewWithoutMovingTheGrabbedObject) {
  EditorHarness e("L Player 50 50 Civilian 400 300 End");
  e.press(1, 400, 300);
  ASSERT_EQ(e->dragCharacter, e->characters[0].get());
  // The left button still holds the civilian. While the middle button is down, motion goes to the
  // view and not to the drag.
  e.press(2, 400, 300);
  e.move(440, 330);
  // The view moves against the pointer, so the world point (400, 300) stays under it: window (440,
  // 330) plus the corner (-40, -30).
  expectVector(e->viewUpperLeft, -40.0f, -30.0f);
  expectVector(e->viewLowerRight, 760.0f, 570.0f);
  expectVector(e->characters[0]->body->position, 400.0f, 300.0f);
  e.release(2, 440, 330);
  // The pointer is over world (400, 300) again; moving on drags the civilian.
  e.move(450, 330);
  expectVector(e->characters[0]->body->position, 410.0f, 300.0f);
}

TEST(LevelEditor, PanningInAZoomedViewMovesByTheViewsScale) {
  EditorHarness e;
  e.press(4, 0, 0); // width 750
  e.press(2, 100, 100);
  e.move(180, 160);
  // The scale is 750 / 800 = 0.9375 world units for a pixel, so moving 80 by 60 pixels shifts the
  // view by 75 by 56.25.
  expectVector(e->viewUpperLeft, 25.0f - 75.0f, 18.75f - 56.25f);
  EXPECT_FLOAT_EQ(e.viewWidth(), 750.0f);
}

TEST(LevelEditor, PointerMapsToTheWorldThroughTheCurrentView) {
  EditorHarness e;
  e.press(5, 0, 0); // width 850, upper left (-25, -18.75)
  e.key(Zeni::Key::H, true);
  e.click(1, 400, 300);
  ASSERT_EQ(e->healthPacks.size(), 1u);
  // Window pixels are scaled by view size over window size and added to the upper left corner: -25
  // + 425 = 400 and -18.75 + 318.75 = 300.
  expectVector(e->healthPacks[0]->position, -25.0f + 400.0f * 850.0f / 800.0f,
               -18.75f + 300.0f * 637.5f / 600.0f);
}

TEST(LevelEditor, F5WritesExactlyTheWritersBytesOnPressAndAgainOnRelease) {
  EditorHarness e("Hills Player 50.5 500 Platform 400 560 300 40 Platform End");
  e.key(Zeni::Key::C, true);
  e.click(1, 123, 234);
  e.key(Zeni::Key::F5, true);
  EXPECT_EQ(e.file(), e.written());
  EXPECT_EQ(e.file(), "Hills\nPlayer 50.5 500\nPlatform 400 560 300 40 Platform\nCivilian 123 234\nEnd");
  // With the file gone, only the save on the key's release can bring it back.
  std::filesystem::remove("levels/Level1.txt");
  e.key(Zeni::Key::F5, false);
  EXPECT_EQ(e.file(), e.written());
  EXPECT_FALSE(e.hx.dir().exists("levels/Level1.txt.tmp"));
}

TEST(LevelEditor, FailedSaveKeepsTheOldFileAndTheEditorGoesOn) {
  const std::string old = "Old Player 50 50 End";
  EditorHarness e(old);
  // A file nobody may write stays as it is, also for root.
  std::filesystem::permissions("levels/Level1.txt", std::filesystem::perms::owner_read);
  e.key(Zeni::Key::C, true);
  e.click(1, 400, 300);
  e.tap(Zeni::Key::F5);
  // The old text is on one line, which the writer never produces, so even a save that lost the new
  // civilian would show up here.
  EXPECT_EQ(e.file(), old);
  // A failed save must leave the level marked as changed; otherwise the editor would take the lost
  // edit for saved.
  EXPECT_TRUE(e->modified);

  std::filesystem::permissions("levels/Level1.txt", std::filesystem::perms::owner_all);
  e.click(1, 500, 300);
  e.tap(Zeni::Key::F5);
  EXPECT_EQ(e.file(), "Old\nPlayer 50 50\nCivilian 400 300\nCivilian 500 300\nEnd");
  EXPECT_FALSE(e->modified);
}

TEST(LevelEditor, EscapeLeavesTheEditorWhichSavesAsItGoes) {
  EditorHarness e(alone("L Player 50 50 End"));
  e.key(Zeni::Key::B, true);
  e.click(1, 300, 300);
  e.hx.send(Zeni::Event::key_down(Zeni::Key::Escape));
  e.hx.step();
  // The editor was the only state, so an empty stack means it has left. The file must then hold
  // the boss, although F5 was never pressed.
  EXPECT_TRUE(Zeni::get_Game().empty());
  EXPECT_EQ(e.file(), "L\nPlayer 50 50\nBoss 300 300\nEnd");
}

TEST(LevelEditor, AMissingLevelIsSavedUnderTheNameOfItsFileAndReadsBack) {
  EditorHarness e;
  // The name stays empty while editing. Level1, taken from the file's name, appears only in what
  // is written.
  EXPECT_TRUE(e->levelName.empty());
  expectVector(e->player->body->position, 0.0f, 0.0f);
  e.key(Zeni::Key::E, true);
  e.click(1, 300, 300);
  e.tap(Zeni::Key::F5);
  EXPECT_EQ(e.file(), "Level1\nPlayer 0 0\nEnemy 300 300\nEnd");
  const LevelData back = readLevelFile("levels/Level1.txt");
  EXPECT_EQ(back.name, "Level1");
  ASSERT_EQ(back.records.size(), 1u);
  EXPECT_EQ(back.records[0].keyword, "Enemy");
}

TEST(LevelEditor, OpeningAndSavingAnEditorWrittenFileGivesTheSameBytes) {
  // The numbers are already in the writer's form of up to six significant digits, such as 0.333333
  // and 1e+07. Anything lost between reading and writing would change the bytes.
  const std::string level = "Level1\nPlayer 50.25 -500\nPlatform 400 560 300 40 Platform\n"
                            "Platform 0.333333 1e+07 2.5e-05 123457 Ground\nCivilian 300 450\nEnemy 620 450\n"
                            "Boss 900 400\nHealthPack 500 500\nHealthPack -1.5 2\nEnd";
  EditorHarness e(level);
  e.hx.step(3);
  e.tap(Zeni::Key::F5);
  EXPECT_EQ(e.file(), level);
}

TEST(LevelEditor, GroundSpansTheLevelAndIgnoresHealthPacks) {
  EditorHarness e("L Player 0 0 End");
  const std::vector<Vector2> &body = e->player->body->shape.vertices;
  const float bodyWidth = body[1].x - body[0].x;
  // The ground reaches 850 beyond the level on both sides, hence 1700 plus the width of the only
  // object, the player.
  EXPECT_FLOAT_EQ(e->ground->size.x, bodyWidth + 1700.0f);
  EXPECT_FLOAT_EQ(e->ground->size.y, 50.0f);
  // The ground is 50 tall and placed by its centre, so 25 below the player's lower edge puts its
  // top right at the feet.
  EXPECT_FLOAT_EQ(e->ground->position.y, body[2].y + 25.0f);
  EXPECT_EQ(e->lowerBackground.get_Material().texture, "Background1");
  EXPECT_EQ(e->upperBackground.get_Material().texture, "Background2");

  // Far outside the level: if health packs counted, the ground would reach to x 5000 and lie far
  // lower than expected below.
  e->healthPacks.push_back(std::make_unique<HealthPack>(Vector2(5000.0f, 5000.0f)));
  e->platforms.push_back(
      std::make_unique<Platform>(Vector2(100.0f, 1000.0f), Vector2(200.0f, 20.0f), "Platform"));
  e.hx.step();
  // The platform's right edge is 100 + 100 = 200 and its bottom 1000 + 10 = 1010. The ground runs
  // from 850 left of the player's body to 850 right of the platform, and its centre is halfway
  // between.
  expectVector(e->ground->position, (body[0].x - 850.0f + 200.0f + 850.0f) / 2.0f, 1010.0f + 25.0f);
  // The lower band ends at the top of the ground and is 1100 tall.
  EXPECT_FLOAT_EQ(e->lowerBackground.vertices[1].position.y, 1010.0f);
  EXPECT_FLOAT_EQ(e->lowerBackground.vertices[0].position.y, 1010.0f - 1100.0f);
  EXPECT_FLOAT_EQ(e->upperBackground.vertices[0].position.y, body[0].y - 600.0f);
  // The background repeats every 1600 units, so its texture coordinate grows with the ground and
  // the picture is not stretched.
  EXPECT_FLOAT_EQ(e->lowerBackground.vertices[2].texture_coordinate.x, e->ground->size.x / 1600.0f);
}

TEST(LevelEditor, ToolNameStaysAtTheTopLeftOfTheWindowWhateverTheView) {
  EditorHarness e;
  e.tap(Zeni::Key::H);
  // Six notches out and a pan take the view well away from the window's own coordinates; text
  // placed in world units would no longer be at (10, 10).
  for (int i = 0; i < 3; ++i) e.click(5, 0, 0);
  e.press(2, 0, 0);
  e.move(300, 200);
  e.hx.clearRecords();
  e.hx.step();
  const std::vector<Zeni::Text_Record> &texts = e.hx.video().texts;
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].text, "HealthPack  -  Level 1  (F1: keys)");
  EXPECT_EQ(texts[0].font, "titleButton");
  EXPECT_FLOAT_EQ(texts[0].position.x, 10.0f);
  EXPECT_FLOAT_EQ(texts[0].position.y, 10.0f);
  EXPECT_EQ(texts[0].color, Zeni::Color());
  EXPECT_EQ(texts[0].justify, 0);
}

TEST(LevelEditor, SurvivesHugeValuesAndManyRecords) {
  std::ostringstream level;
  // These values are close to the largest float, about 3.4028e38, so adding half a size to such a
  // position overflows. The editor has to cope with edges that are infinite.
  level << "Big Player 3e38 -3e38\nPlatform -3.4e38 3.4e38 3.4e38 3.4e38 Platform\n"
        << "Platform 1e-30 -1e-30 0 0 Platform\nCivilian 3.4e38 -3.4e38\n";
  for (int i = 0; i < 20000; ++i) level << "HealthPack " << i << ' ' << -i << '\n';
  for (int i = 0; i < 5000; ++i) level << "Enemy " << i * 7 << ' ' << 300 << '\n';
  // 1e39 does not fit in a float, so reading stops at this record. The civilian after it is not
  // loaded either, which leaves two platforms and 5001 characters: one civilian and 5000 enemies.
  level << "Platform 1e39 0 10 10 Platform\nCivilian 1 1\nEnd";
  EditorHarness e(level.str());
  EXPECT_EQ(e->platforms.size(), 2u);
  EXPECT_EQ(e->healthPacks.size(), 20000u);
  EXPECT_EQ(e->characters.size(), 5001u);
  e.hx.step(2);
  e.click(4, 400, 300);
  e.click(3, 400, 300);
  e.tap(Zeni::Key::F5);
  // Every object left in the editor reads back: nothing was written that the
  // reader would stop at.
  const LevelData back = readLevelFile("levels/Level1.txt");
  // Compared with the lists as they are now, since the right click may have deleted an object.
  EXPECT_EQ(back.records.size(), e->platforms.size() + e->characters.size() + e->healthPacks.size());
}

TEST(LevelEditor, EitherCtrlKeyCopiesOnlyWhileItIsHeld) {
  for (int ctrl : {Zeni::Key::LCtrl, Zeni::Key::RCtrl}) {
    SCOPED_TRACE(ctrl);
    EditorHarness e("L Player 50 50 Platform 400 300 100 40 Stone End");
    e.key(ctrl, true);
    e.click(1, 400, 300);
    EXPECT_EQ(e->platforms.size(), 2u);
    e.key(ctrl, false);
    EXPECT_FALSE(e->ctrlHeld);
    // Without Ctrl the same click grabs and lets go of a platform that is already there, so the
    // count stays at two.
    e.click(1, 400, 300);
    EXPECT_EQ(e->platforms.size(), 2u);
    EXPECT_EQ(e->dragTarget, nullptr);
  }
}

TEST(LevelEditor, AReleaseOverEmptySpaceDoesNotEndAGrab) {
  EditorHarness e("L Player 50 50 HealthPack 400 300 End");
  e.press(1, 400, 300);
  ASSERT_EQ(e->dragTarget, e->healthPacks[0].get());
  e.release(1, 700, 500); // the pointer left the pack without a motion event
  EXPECT_EQ(e->dragTarget, e->healthPacks[0].get());
  EXPECT_TRUE(e->platforms.empty());
  e.move(710, 510);
  // Dragging goes by the difference from the last pointer position. The release moved that
  // position to (700, 500), so the motion to (710, 510) adds only (10, 10).
  expectVector(e->healthPacks[0]->position, 410.0f, 310.0f);
}

TEST(LevelEditor, EscapeLeavesOnItsReleaseToo) {
  EditorHarness e(alone("L Player 50 50 End"));
  e.key(Zeni::Key::C, true);
  e.click(1, 300, 300);
  // Only the release is sent, as happens when the press went to another state; it must leave and
  // save just like a press.
  e.hx.send(Zeni::Event::key_up(Zeni::Key::Escape));
  e.hx.step();
  EXPECT_TRUE(Zeni::get_Game().empty());
  EXPECT_EQ(e.file(), "L\nPlayer 50 50\nCivilian 300 300\nEnd");
}
