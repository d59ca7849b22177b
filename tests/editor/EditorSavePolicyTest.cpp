// When the editor writes a level, and what it keeps: an untouched level is
// never rewritten, each level's undo history lasts the run, edits that could
// be written nowhere keep the editor open, a failed step never says "Saved",
// and a save cut short while it rewrote a level in place is found on
// opening.
#include "editor/EditorHistories.h"
#include "editor/LevelEditor.h"
#include "engine/Events.h"
#include "engine/Gamestate.h"
#include "engine/Timer.h"
#include "play/LevelFile.h"
#include "support/EditorDriver.h"
#include "support/SystemCallShim.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;
using velquor_test::anyContains;
using velquor_test::EditorDriver;

namespace {

// Written by hand: the editor would write it otherwise ("50" for "50.0").
const std::string byHand = "Meadow\nPlayer 50.0 500\n\nPlatform 400 560 300 40 Platform\nBoss 900 400\nEnd\n";
const std::string second = "Second\nPlayer 10 10\nBoss 100 100\nEnd";

std::vector<std::string> shown(const EditorDriver &d) {
  return d->notices().shown(Zeni::get_Timer().get_time_ms());
}

std::vector<std::string> filesIn(const fs::path &folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

} // namespace

// Opening, paging through and leaving without a change writes nothing, not
// even a level that had no file; F5 writes when asked.
TEST(EditorSavePolicy, AnUntouchedLevelIsNeverRewritten) {
  EditorDriver d(std::vector<std::string>{byHand, second});
  struct stat before {};
  ASSERT_EQ(stat("levels/Level1.txt", &before), 0);
  d.tap(Zeni::Key::PageDown);
  d.tap(Zeni::Key::PageDown);
  EXPECT_EQ(d->levelNumber(), 3);
  d.tap(Zeni::Key::PageUp);
  d.tap(Zeni::Key::PageUp);
  d->testPlay();
  d.hx.step();
  d.send(Zeni::Key::Escape); // leaves the trial
  d.send(Zeni::Key::Escape); // leaves the editor
  EXPECT_NE(d.top(), "LevelEditor 1");
  EXPECT_EQ(d.file(1), byHand);
  EXPECT_EQ(d.file(2), second);
  EXPECT_FALSE(fs::exists("levels/Level3.txt"));
  struct stat after {};
  ASSERT_EQ(stat("levels/Level1.txt", &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
}

TEST(EditorSavePolicy, F5WritesAnUntouchedLevelWhenAsked) {
  EditorDriver d(byHand);
  d.tap(Zeni::Key::F5);
  EXPECT_EQ(d.file(1), "Meadow\nPlayer 50 500\nPlatform 400 560 300 40 Platform\nBoss 900 400\nEnd\n");
}

// Opening another level file (dropped on the window, or from the browser)
// leaves as Page Down does: untouched, nothing is written; edited, the
// history is there on coming back.
TEST(EditorSavePolicy, OpeningAnotherFileWritesOnlyAChangedLevelAndKeepsItsHistory) {
  velquor_test::EditorSetup setup;
  setup.levels = {byHand};
  setup.files = {{"mine/Other.txt", second}};
  EditorDriver d(setup);
  ASSERT_TRUE(d->openFile("mine/Other.txt"));
  EXPECT_EQ(d->levelName, "Second");
  EXPECT_EQ(d.file(1), byHand);
  d.tap(Zeni::Key::H);
  d.click(1, 300, 100);
  const std::string edited = d->levelText();
  ASSERT_TRUE(d->openFile("levels/Level1.txt"));
  EXPECT_EQ(d.hx.dir().readFile("mine/Other.txt"), edited);
  ASSERT_TRUE(d->openFile("mine/Other.txt"));
  EXPECT_EQ(d->undoSteps(), 1u);
  d.undo();
  EXPECT_EQ(d->levelText(), second);
}

// Installed, a shipped level visited without a change is not copied into
// the player's folder, where it would hide the next version's fixes.
TEST(EditorSavePolicy, AnUntouchedShippedLevelStaysOutOfThePlayersFolder) {
  velquor_test::EditorSetup setup;
  setup.levels = {byHand};
  setup.options.data_dir = ".";
  EditorDriver d(setup);
  d.tap(Zeni::Key::PageDown);
  d.tap(Zeni::Key::PageUp);
  d.send(Zeni::Key::Escape);
  EXPECT_FALSE(fs::exists(d.hx.dir().playerDir() / "levels" / "Level1.txt"));
}

// Edit level 1, go to level 2 and back: the edit is still undone by Ctrl+Z,
// and level 2's own history waits for it.
TEST(EditorSavePolicy, EachLevelKeepsItsUndoHistoryAcrossPageUpAndDown) {
  EditorDriver d(std::vector<std::string>{byHand, second});
  const std::string original1 = d->levelText();
  d.tap(Zeni::Key::C);
  d.click(1, 700, 100);
  d.tap(Zeni::Key::PageDown);
  d.tap(Zeni::Key::H);
  d.click(1, 300, 100);
  d.tap(Zeni::Key::PageUp);
  EXPECT_EQ(d->undoSteps(), 1u);
  d.undo();
  EXPECT_EQ(d->levelText(), original1);
  d.redo();
  d.tap(Zeni::Key::PageDown);
  EXPECT_EQ(d->undoSteps(), 1u);
  d.undo();
  EXPECT_EQ(d->levelText(), second);
  // A new gesture after the history came back is a step of its own.
  d.tap(Zeni::Key::PageUp);
  d.click(1, 650, 150);
  EXPECT_EQ(d->undoSteps(), 2u);
}

// Leaving the editor and coming back: the title menu keeps the histories.
TEST(EditorSavePolicy, TheHistoryOutlivesTheEditorThroughTheTitleMenusStore) {
  EditorDriver d(byHand);
  const auto store = std::make_shared<EditorHistories>();
  d->shareHistories(store);
  const std::string original = d->levelText();
  d.tap(Zeni::Key::C);
  d.click(1, 700, 100);
  d.send(Zeni::Key::Escape);
  ASSERT_NE(d.top(), "LevelEditor 1");

  auto again = std::make_shared<LevelEditor>(1);
  again->shareHistories(store);
  EXPECT_EQ(again->undoSteps(), 1u);
  ASSERT_TRUE(again->undo());
  EXPECT_EQ(again->levelText(), original);
  // The new editor's own gestures are not taken for the old ones.
  ASSERT_TRUE(again->redo());
  LevelEditor::Edit add;
  add.kind = LevelEditor::Edit::Kind::Insert;
  add.group = LevelEditor::Group::HealthPacks;
  add.after.keyword = "HealthPack";
  add.after.position = Vector2(10.0f, 20.0f);
  again->applyEdit(add);
  EXPECT_EQ(again->undoSteps(), 2u);

  // A file changed by hand meanwhile is another level: no history fits it.
  d.hx.dir().writeFile("levels/Level1.txt", second);
  auto changed = std::make_shared<LevelEditor>(1);
  changed->shareHistories(store);
  EXPECT_EQ(changed->undoSteps(), 0u);
}

// Nothing can be written (the level nor a recovery copy): Page Down and
// Escape keep the editor on the level with its edits and say so; asked
// again within a few seconds, it goes without them and says that.
TEST(EditorSavePolicy, EditsThatCannotBeWrittenAnywhereKeepTheEditorOpen) {
  EditorDriver d(std::vector<std::string>{byHand, second});
  d.tap(Zeni::Key::C);
  d.click(1, 700, 100);
  const std::string edited = d->levelText();
  velquor_test::shim::arm();
  velquor_test::shim::failCall("pwrite", 0, ENOSPC);
  d.tap(Zeni::Key::PageDown);
  EXPECT_EQ(d->levelNumber(), 1);
  EXPECT_EQ(d->levelText(), edited);
  EXPECT_TRUE(anyContains(shown(d), "they are only in the editor")) << ::testing::PrintToString(shown(d));
  EXPECT_TRUE(anyContains(shown(d), "stays open with your edits"));
  // Later than the few seconds, a request is a first one again.
  d.hx.step(static_cast<int>(LevelEditor::leaveAgainMs / 16) + 10);
  d.send(Zeni::Key::Escape);
  EXPECT_EQ(d.top(), "LevelEditor 1");
  EXPECT_EQ(d->levelText(), edited);
  d.send(Zeni::Key::Escape);
  velquor_test::shim::disarm();
  EXPECT_NE(d.top(), "LevelEditor 1");
  EXPECT_EQ(d.file(1), byHand);
  EXPECT_EQ(filesIn("levels"), (std::vector<std::string>{"Level1.txt", "Level2.txt"}));
  EXPECT_TRUE(filesIn("recovery").empty());
}

// The step that makes the new level the file fails: no "Saved", no
// temporary file left, the old level whole and the edits in recovery.
TEST(EditorSavePolicy, AFailedRenameIsNotSavedAndLeavesNoTemporaryFile) {
  EditorDriver d(byHand);
  d.tap(Zeni::Key::C);
  d.click(1, 700, 100);
  velquor_test::shim::arm();
  velquor_test::shim::failCall("rename", 1, EIO);
  EXPECT_FALSE(d->saveLevel());
  velquor_test::shim::disarm();
  EXPECT_FALSE(anyContains(shown(d), "Saved"));
  EXPECT_TRUE(anyContains(shown(d), "Could not save \"levels/Level1.txt\": Input/output error"));
  EXPECT_EQ(d.file(1), byHand);
  EXPECT_EQ(filesIn("levels"), std::vector<std::string>{"Level1.txt"});
  ASSERT_EQ(filesIn("recovery").size(), 1u);
  EXPECT_EQ(d.hx.dir().readFile("recovery/" + filesIn("recovery")[0]), d->levelText());
}

// A save that rewrote the level in place was killed midway: the level is
// torn, and the copy the save wrote first holds the whole new level. Opening
// names it (under a name the next save will not use); a copy that matches
// the level was left by a save that finished, and goes.
TEST(EditorSavePolicy, OpeningFindsTheNewTextOfASaveCutShort) {
  const std::string whole = "Meadow\nPlayer 50 500\nPlatform 400 560 300 40 Platform\nBoss 900 400\nEnd";
  const std::string torn = whole.substr(0, 40) + std::string(20, '\0');
  velquor_test::EditorSetup setup;
  setup.levels = {torn};
  setup.files = {{"recovery/Level1.txt.saving", whole}};
  {
    EditorDriver d(setup);
    ASSERT_FALSE(d->openFindings().empty());
    EXPECT_TRUE(anyContains(d->openFindings(), "was cut short while it rewrote the file"));
    EXPECT_TRUE(anyContains(d->openFindings(), "recovery/Level1.txt.unfinished\""))
        << ::testing::PrintToString(d->openFindings());
    EXPECT_EQ(d.hx.dir().readFile("recovery/Level1.txt.unfinished"), whole);
    EXPECT_FALSE(fs::exists("recovery/Level1.txt.saving"));
  }

  velquor_test::EditorSetup finished;
  finished.levels = {whole};
  finished.files = {{"recovery/Level1.txt.saving", whole}};
  EditorDriver e(finished);
  EXPECT_FALSE(anyContains(e->openFindings(), "cut short"));
  EXPECT_TRUE(filesIn("recovery").empty());
}

// A right click during a stretch takes the new platform and the object under
// the pointer: one step, and undo brings back both.
TEST(EditorSavePolicy, UndoOfARightClickDuringAStretchBringsBackBothObjects) {
  EditorDriver d("L\nPlayer 50 50\nPlatform 600 100 50 50 Platform\nCivilian 400 300\nEnd");
  d.click(1, 100, 400);
  d.move(150, 450);
  const std::string stretched = d->levelText();
  d.click(3, 400, 300);
  ASSERT_EQ(d->platforms.size(), 1u);
  ASSERT_TRUE(d->characters.empty());
  d.undo();
  EXPECT_EQ(d->levelText(), stretched);
  EXPECT_EQ(d->platforms.size(), 2u);
  EXPECT_EQ(d->characters.size(), 1u);
}

// A level at the record bound takes nothing more: what the editor holds is
// always what its file gives back.
TEST(EditorSavePolicy, ALevelAtTheRecordBoundTakesNoMore) {
  std::string level = "Full\nPlayer 0 -500\n";
  for (std::size_t i = 0; i + 1 < LevelLimits().records; ++i)
    level += "HealthPack " + std::to_string(2000 + (i % 1000) * 60) + " " +
             std::to_string(1000 + (i / 1000) * 60) + "\n";
  level += "Civilian 400 300\nEnd";
  EditorDriver d(level);
  ASSERT_FALSE(d->openFindings().size() > 0 && anyContains(d->openFindings(), "more than"));
  d.tap(Zeni::Key::C);
  d.click(1, 100, 100);
  d.key(Zeni::Key::LCtrl, true);
  d.press(1, 400, 300); // a copy of the civilian
  d.release(1, 400, 300);
  d.key(Zeni::Key::LCtrl, false);
  EXPECT_EQ(d->characters.size(), 1u);
  EXPECT_EQ(d->undoSteps(), 0u);
  EXPECT_TRUE(anyContains(shown(d), "the most objects a level may have (100000)"));
  d.click(3, 400, 300); // room for one again
  d.click(1, 100, 100);
  EXPECT_EQ(d->characters.size(), 1u);
  ASSERT_TRUE(d->saveLevel());
  std::istringstream saved(d.file(1));
  const LevelData back = readLevel(saved);
  EXPECT_FALSE(back.report.stoppedEarly) << back.report.reason;
  EXPECT_EQ(back.records.size(), LevelLimits().records);
}
