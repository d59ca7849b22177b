// The editor over a whole session: undo and redo of every kind of change,
// trying the level and coming back, moving between levels, the keys shown
// on F1, what opening a level reports, and platforms whose texture is not
// installed.
#include "editor/LevelEditor.h"

#include "engine/Databases.h"
#include "engine/Events.h"
#include "engine/Gamestate.h"
#include "engine/Timer.h"
#include "play/PlayState.h"
#include "support/EditorDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// Platform positions are centres, so the platform covers x 250 to 550 and y 540 to 580. The cases
// rely on (700, 100) and (600, 50) being empty, and on each object being alone under its own
// centre.
const char *const meadow = "Meadow\nPlayer 50 500\nPlatform 400 560 300 40 Platform\nCivilian 200 300\n"
                           "Boss 900 400\nHealthPack 600 200\nEnd";

// The editor on the meadow unless a test gives other levels.
struct Session : velquor_test::EditorDriver {
  explicit Session(std::vector<std::string> levels = {meadow}) : EditorDriver(std::move(levels)) {}
};
using velquor_test::anyContains;

// One user gesture for the undo test. It must alter the level text and add up to exactly one undo
// step, however many events it sends.
struct ChangeCase {
  const char *name;
  std::function<void(Session &)> change;
};

} // namespace

// Every kind of change is one step back and one step forward, with each of
// the redo keys.
TEST(EditorUndo, EveryKindOfChangeIsUndoneAndRedoneAsOneStep) {
  // The coordinates are those of the meadow's objects, so moving an object in that level means
  // changing the gestures here too.
  const ChangeCase cases[] = {
      {"add a civilian",
       [](Session &s) {
         s.tap(Zeni::Key::C);
         s.click(1, 700, 100);
       }},
      {"add an enemy",
       [](Session &s) {
         s.tap(Zeni::Key::E);
         s.click(1, 700, 100);
       }},
      {"add a boss",
       [](Session &s) {
         s.tap(Zeni::Key::B);
         s.click(1, 700, 100);
       }},
      {"add a health pack",
       [](Session &s) {
         s.tap(Zeni::Key::H);
         s.click(1, 700, 100);
       }},
      {"add and stretch a platform",
       [](Session &s) {
         // The click drops a platform of zero size and the motions pull its corner, ending at
         // centre (650, 85) and size 100 by 70. Adding and both stretches must merge into one
         // step.
         s.click(1, 600, 50);
         s.move(650, 80);
         s.move(700, 120);
         s.click(1, 400, 560); // ends the stretch by grabbing another platform
         s.release(1, 400, 560);
       }},
      {"move a platform",
       [](Session &s) {
         // Two motions check that a drag is recorded once from press to release and not once for
         // each motion event.
         s.press(1, 400, 560);
         s.move(420, 500);
         s.move(450, 450);
         s.release(1, 450, 450);
       }},
      {"move a character",
       [](Session &s) {
         s.press(1, 200, 300);
         s.move(260, 280);
         s.release(1, 260, 280);
       }},
      {"move the player's start",
       [](Session &s) {
         s.press(1, 50, 500);
         s.move(90, 450);
         s.release(1, 90, 450);
       }},
      {"copy a platform",
       [](Session &s) {
         // Ctrl matters only at the press: it is let go before the motion, and the copy still
         // follows the pointer. Making the copy and dragging it count as a single step.
         s.key(Zeni::Key::LCtrl, true);
         s.press(1, 400, 560);
         s.key(Zeni::Key::LCtrl, false);
         s.move(400, 300);
         s.release(1, 400, 300);
       }},
      {"copy the boss (an enemy)",
       [](Session &s) {
         s.key(Zeni::Key::RCtrl, true);
         // The boss stands at x 900, right of the opening view, which ends at 800. The pointer
         // maps to the world linearly, so a press beyond the window's edge still reaches it.
         s.press(1, 900, 400);
         s.move(950, 380);
         s.release(1, 950, 380);
         s.key(Zeni::Key::RCtrl, false);
       }},
      {"delete a platform", [](Session &s) { s.click(3, 400, 560); }},
      {"delete a character", [](Session &s) { s.click(3, 200, 300); }},
      {"delete a health pack", [](Session &s) { s.click(3, 600, 200); }},
  };
  for (const ChangeCase &c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh session for each case keeps the step count at exactly one and stops one change from
    // shifting the targets of the next.
    Session s;
    const std::string before = s->levelText();
    const std::uint64_t revision = s->revision();
    c.change(s);
    const std::string after = s->levelText();
    // A gesture that missed its target would leave the text alone, and the undo checks below would
    // then prove nothing, so the case stops here.
    ASSERT_NE(after, before);
    EXPECT_GT(s->revision(), revision);
    EXPECT_EQ(s->undoSteps(), 1u);

    s.undo();
    EXPECT_EQ(s->levelText(), before);
    s.redo();
    EXPECT_EQ(s->levelText(), after);
    s.undo();
    // Here Ctrl and Shift are given only as modifier bits on the Z event, without key events of
    // their own.
    s.tap(Zeni::Key::Z, Zeni::Mod::LCtrl | Zeni::Mod::LShift);
    EXPECT_EQ(s->levelText(), after);
    // Holding the keys works as well as their modifier bits.
    s.key(Zeni::Key::LCtrl, true);
    s.tap(Zeni::Key::Z);
    s.key(Zeni::Key::LCtrl, false);
    EXPECT_EQ(s->levelText(), before);
  }
}

TEST(EditorUndo, ALongSessionIsUndoneToItsStartAndANewChangeEndsRedo) {
  Session s;
  const std::string start = s->levelText();
  // states[i] is the level text after i clicks, so the opening text is states[0] and 400 clicks
  // give 401 entries.
  std::vector<std::string> states{start};
  s.tap(Zeni::Key::H);
  for (int i = 0; i < 400; ++i) {
    // Clicks go in threes: i = 0 adds a pack at x 0, i = 1 adds one at 60, and i = 2 deletes the
    // one at 60. The history thus mixes additions and deletions, and each click is one step.
    if (i % 3 == 2) {
      s.click(3, 60 * (i - 1), 5); // deletes the pack added just before
    } else {
      s.click(1, 60 * i, 5);
    }
    states.push_back(s->levelText());
  }
  // Comparing before each undo checks every state on the way back, so a step that restores the
  // wrong thing fails where it happens and not only at the end.
  for (int i = 400; i > 0; --i) {
    ASSERT_EQ(s->levelText(), states[i]) << i;
    ASSERT_TRUE(s->undo());
  }
  EXPECT_EQ(s->levelText(), start);
  EXPECT_FALSE(s->undo());
  // Ten redos leave 390 steps still to redo. The click after them must drop those, because they
  // were recorded against a level that no longer exists.
  for (int i = 0; i < 10; ++i) s.redo();
  EXPECT_EQ(s->levelText(), states[10]);
  s.click(1, 700, 100);
  EXPECT_EQ(s->redoSteps(), 0u);
  EXPECT_FALSE(s->redo());
}

// The history lasts the run, so it is bounded in steps and in the edits
// they hold: the oldest steps go, what is left still undoes exactly, and
// the editor says so once.
TEST(EditorUndo, TheHistoryLetsItsOldestStepsGoPastItsBounds) {
  {
    Session s;
    std::vector<std::string> states{s->levelText()};
    s.tap(Zeni::Key::H);
    // A hundred clicks more than the bound, so that old steps have to go whatever the bound is set
    // to.
    const int clicks = static_cast<int>(LevelEditor::mostUndoSteps) + 100;
    for (int i = 0; i < clicks; ++i) {
      s.click(1, 60 * i, 5);
      states.push_back(s->levelText());
    }
    const std::size_t kept = s->undoSteps();
    EXPECT_LE(kept, LevelEditor::mostUndoSteps);
    // The lower limit leaves room for dropping old steps in batches, but not for throwing away
    // most of the history.
    EXPECT_GE(kept, LevelEditor::mostUndoSteps / 2);
    EXPECT_TRUE(anyContains(s.textsDrawn(), "undo keeps at most 1000"));
    for (std::size_t i = 0; i < kept; ++i) ASSERT_TRUE(s->undo()) << i;
    EXPECT_FALSE(s->undo());
    // The last text has index size - 1 and each undo goes back one. If 1000 of 1100 steps were
    // kept, the level would end at states[100], not at the opening text.
    EXPECT_EQ(s->levelText(), states[states.size() - 1 - kept]);
  }
  // A step that nudges a whole large level holds an edit for each object.
  std::string crowd = "Crowd\nPlayer 50 500\nPlatform 400 560 300 40 Platform\nBoss 900 400\n";
  for (int i = 0; i < 2500; ++i) crowd += "Civilian " + std::to_string(10 * i) + " 300\n";
  Session big({crowd + "End"});
  // Ctrl+A takes in the whole level, so each Shift+Right after it moves all of the objects in one
  // step.
  big.tap(Zeni::Key::A, Zeni::Mod::LCtrl);
  for (int i = 0; i < 60; ++i) big.tap(Zeni::Key::Right, Zeni::Mod::LShift);
  // A step holds at least the 2500 civilians' edits, so 60 nudges ask for 150000 or more. The
  // product counts only the civilians and is therefore a lower estimate of what is held.
  EXPECT_LE(big->undoSteps() * 2500, LevelEditor::mostUndoEdits);
  // Letting steps go must still leave a useful history: 20 steps here are at least 50000 edits.
  EXPECT_GE(big->undoSteps(), 20u);
}

// Undoing an addition while the new object is held ends the grab, so later
// motion moves nothing that is gone.
TEST(EditorUndo, UndoInTheMiddleOfAGrabLetsGo) {
  Session s;
  const std::string start = s->levelText();
  s.key(Zeni::Key::LCtrl, true);
  // With Ctrl down the press adds a copy of the civilian and grabs it, so the undo below removes
  // the very object being dragged.
  s.press(1, 200, 300);
  s.key(Zeni::Key::LCtrl, false);
  s.move(250, 250);
  s.undo();
  EXPECT_EQ(s->dragTarget, nullptr);
  s.move(300, 200);
  s.release(1, 300, 200);
  EXPECT_EQ(s->levelText(), start);
}

TEST(EditorTestPlay, F9SavesAndPlaysTheLevelAboveTheEditorWhichComesBackAsItWas) {
  // One way for a test play to end. The end function must bring the play state to its finish, and
  // told is compared with whole notices, not parts of them.
  struct Ending {
    const char *name;
    std::function<void(Session &, PlayState &)> end;
    const char *told; // what the editor says of it
  };
  const Ending endings[] = {
      {"Escape", [](Session &s, PlayState &) { s.send(Zeni::Key::Escape); }, "Left"},
      {"losing",
       [](Session &s, PlayState &play) {
         play.player->body->health = 0;
         s.hx.step();
       },
       "Lost"},
      {"winning",
       [](Session &s, PlayState &play) {
         // Removing all characters takes the boss away too, which wins the level on the next step.
         for (auto &character : play.characters) character->toRemove = true;
         s.hx.step();
       },
       "Won"},
  };
  for (const Ending &ending : endings) {
    SCOPED_TRACE(ending.name);
    Session s;
    s.hx.step();
    s.tap(Zeni::Key::C);
    s.click(1, 700, 100);
    // Zooming out and one step of scrolling give a view unlike the opening one, so the comparison
    // at the end can tell a kept view from a reset one.
    s.click(5, 0, 0);
    s.key(Zeni::Key::Right, true);
    s.hx.step();
    const Vector2 upperLeft = s->viewUpperLeft, lowerRight = s->viewLowerRight;

    s.hx.send(Zeni::Event::key_down(Zeni::Key::F9));
    s.hx.step();
    ASSERT_EQ(s.top(), "PlayState 1 0");
    auto play = std::dynamic_pointer_cast<PlayState>(Zeni::get_Game().top_state());
    ASSERT_TRUE(play);
    EXPECT_EQ(play->mode, PlayState::Mode::TestPlay);
    EXPECT_EQ(play->characters.size(), 3u); // the new civilian too
    EXPECT_EQ(s.file(), s->levelText());
    // The release of F9 and the arrow go to the play state.
    s.hx.send(Zeni::Event::key_up(Zeni::Key::F9));
    // The editor never receives this release. If it still took the arrow for held after coming
    // back, the five steps below would scroll its view away from the saved corners.
    s.hx.send(Zeni::Event::key_up(Zeni::Key::Right));
    s.hx.step(5);
    play->score = 5000;

    ending.end(s, *play);
    // Drops the test's own reference, so the finished play state is not kept alive while the
    // editor is examined.
    play.reset();
    EXPECT_EQ(s.top(), "LevelEditor 1");
    EXPECT_EQ(Zeni::get_Game().size(), 2u);
    s.hx.step(5);
    EXPECT_EQ(s->viewUpperLeft.x, upperLeft.x);
    EXPECT_EQ(s->viewUpperLeft.y, upperLeft.y);
    EXPECT_EQ(s->viewLowerRight.x, lowerRight.x);
    EXPECT_EQ(s->viewLowerRight.y, lowerRight.y);
    const std::vector<std::string> shown = s->notices().shown(Zeni::get_Timer().get_time_ms());
    EXPECT_NE(std::find(shown.begin(), shown.end(), ending.told), shown.end());
    EXPECT_FALSE(anyContains(shown, "no Boss"));
  }
}

TEST(EditorTestPlay, ALevelWithoutABossIsWonAtOnceAndTheEditorSaysWhy) {
  Session s({"Empty\nPlayer 50 500\nCivilian 200 300\nEnd"});
  s.send(Zeni::Key::F9);
  s.hx.step();
  EXPECT_EQ(s.top(), "LevelEditor 1");
  const std::vector<std::string> shown = s.textsDrawn();
  EXPECT_NE(std::find(shown.begin(), shown.end(), "Won"), shown.end());
  EXPECT_TRUE(anyContains(shown, "no Boss, so it is won at once"));
  // A later covering (the level browser, say) tells nothing again.
  const std::size_t before = s->notices().shown(Zeni::get_Timer().get_time_ms()).size();
  // Any state on top covers the editor and uncovers it again when popped. The outcome of the play
  // was already told, so the number of notices must not grow.
  s.hx.push(std::make_shared<Zeni::Gamestate_Base>());
  Zeni::get_Game().pop_state();
  EXPECT_EQ(s->notices().shown(Zeni::get_Timer().get_time_ms()).size(), before);
}

TEST(EditorLevels, PageDownAndUpSaveAndSwitchAmongTheThreeLevels) {
  Session s({meadow, "Second\nPlayer 10 10\nBoss 100 100\nEnd", ""});
  EXPECT_TRUE(s.drew("Platform  -  Level 1  (F1: keys)"));
  s.tap(Zeni::Key::C);
  s.click(1, 700, 100);
  // The click sends a wheel press and a release, and each widens the view by 50, so its right edge
  // moves from 800 to 850. Finding 800 after the switch shows that the view was reset.
  s.click(5, 0, 0);

  s.tap(Zeni::Key::PageDown);
  EXPECT_EQ(s->trace_label(), "LevelEditor 2");
  EXPECT_EQ(s->levelName, "Second");
  EXPECT_EQ(s->viewLowerRight.x, 800.0f);
  EXPECT_EQ(s->undoSteps(), 0u);
  EXPECT_NE(s.file(1).find("Civilian 700 100"), std::string::npos);
  // The chosen tool survives the switch, unlike the view and the undo history.
  EXPECT_TRUE(s.drew("Civilian  -  Level 2  (F1: keys)"));

  s.tap(Zeni::Key::PageDown);
  EXPECT_EQ(s->trace_label(), "LevelEditor 3");
  EXPECT_TRUE(s->characters.empty());
  s.tap(Zeni::Key::PageDown);
  EXPECT_EQ(s->trace_label(), "LevelEditor 3");
  s.tap(Zeni::Key::PageUp);
  s.tap(Zeni::Key::PageUp);
  EXPECT_EQ(s->trace_label(), "LevelEditor 1");
  // Level 1 was saved on leaving and read again on return, so the text and the file must agree.
  EXPECT_EQ(s->levelText(), s.file(1));
  s.tap(Zeni::Key::PageUp);
  EXPECT_EQ(s->trace_label(), "LevelEditor 1");
  // Level 3 had no file, and visiting it without a change wrote none.
  EXPECT_FALSE(std::filesystem::exists("levels/Level3.txt"));
}

TEST(EditorHelp, F1ShowsTheKeysOverTheViewAndHidesThemAgain) {
  Session s;
  EXPECT_FALSE(anyContains(s.textsDrawn(), "Ctrl+Z"));
  s.tap(Zeni::Key::F1);
  const std::vector<std::string> shown = s.textsDrawn();
  for (const std::string &line : LevelEditor::helpLines())
    EXPECT_NE(std::find(shown.begin(), shown.end(), line), shown.end()) << line;
  EXPECT_TRUE(anyContains(shown, "F9"));
  EXPECT_TRUE(anyContains(shown, "Page Down"));
  s.tap(Zeni::Key::F1);
  EXPECT_FALSE(anyContains(s.textsDrawn(), "Ctrl+Z"));
}

TEST(EditorNotices, SavingSaysSoForAFewSeconds) {
  Session s;
  s.tap(Zeni::Key::F5);
  EXPECT_TRUE(s.drew("Saved"));
  // 6000 / 16 is 375 frames of 16 ms, six seconds in all, by which time the notice must have gone.
  s.hx.step(6000 / 16);
  EXPECT_FALSE(s.drew("Saved"));
}

TEST(EditorOpening, ShowsWhatTheLevelChecksFind) {
  {
    // A level without a file yet is new, not faulty.
    Session fresh({""});
    EXPECT_TRUE(fresh->openFindings().empty());
  }
  Session s({"Odd\nPlayer 50 500\nPlatform 400 560 300 40 NoSuchTexture\nHealthPack 10 5000\nEnd"});
  const std::vector<std::string> &found = s->openFindings();
  ASSERT_EQ(found.size(), 3u);
  EXPECT_NE(found[0].find(":3:1: texture \"NoSuchTexture\" is not installed"), std::string::npos) << found[0];
  EXPECT_NE(found[1].find(":4:1: HealthPack at (10, 5000) lies below the street"), std::string::npos)
      << found[1];
  EXPECT_NE(found[2].find("no Boss"), std::string::npos) << found[2];
  const std::vector<std::string> texts = s.textsDrawn();
  EXPECT_TRUE(anyContains(texts, "NoSuchTexture"));
}

TEST(EditorOpening, ALevelWithManyFaultsShowsAFewAndSaysHowToSeeAll) {
  std::string level = "Many\nPlayer 50 500\n";
  for (int i = 0; i < 500; ++i) level += "HealthPack " + std::to_string(i * 60) + " 9000\n";
  Session s({level + "End"});
  EXPECT_EQ(s->openFindings().size(), 501u); // and no Boss
  const std::vector<std::string> texts = s.textsDrawn();
  EXPECT_LT(texts.size(), 20u);
  // Of the 501 findings four are shown, which leaves 497 for the summary line.
  EXPECT_TRUE(anyContains(texts, "497 more: velquor --check-level lists them all."));
}

// The stand-in is drawn in place of the picture; the level keeps the name.
TEST(EditorMissingTexture, IsDrawnAsTheStandInAndKeptWhenSaved) {
  const std::string level = "Odd\nPlayer 50 500\nPlatform 400 300 300 40 NoSuchTexture\nBoss 900 400\nEnd";
  Session s({level});
  // Forgets what was drawn while opening, so the checks see the draws of a single frame.
  s.hx.clearRecords();
  s.hx.step();
  const auto &draws = s.hx.video().draws;
  EXPECT_TRUE(std::any_of(draws.begin(), draws.end(), [](const Zeni::Draw_Record &d) {
    return d.texture == Zeni::missing_texture_name;
  }));
  EXPECT_FALSE(std::any_of(draws.begin(), draws.end(),
                           [](const Zeni::Draw_Record &d) { return d.texture == "NoSuchTexture"; }));
  s.tap(Zeni::Key::F5);
  EXPECT_EQ(s.file(), level);
}
