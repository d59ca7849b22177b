// The progress and records on the title menu's screens: "Continue" once a
// level beyond the first is reached (and kept across a restart of the
// game), the level choice with the levels reached, and the Records screen
// with a table per level and one for the whole game.
#include "game/LevelBrowser.h"
#include "game/RecordsScreen.h"
#include "game/TitleState.h"
#include "harness/GameBinary.h"
#include "play/Progress.h"
#include "play/Records.h"
#include "support/TestEnvironment.h"
#include "support/WindowedEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using Zeni::Event;
namespace Key = Zeni::Key;

namespace {

// A boss far away: the level is not won on its first frame.
const char *const quietLevel = "Test Player 100 500 Platform 400 600 2000 40 Platform Boss 5000 400 End";

void press(velquor_test::HeadlessEngine &engine, int sym) {
  engine.send(Event::key_down(sym));
  engine.send(Event::key_up(sym));
  engine.step();
}

std::string top() {
  return Zeni::get_Game().top_state()->trace_label();
}

} // namespace

TEST(ProgressOnTheTitle, ContinueShowsOnceALaterLevelIsReachedAndStartsItWithScoreZero) {
  velquor_test::HeadlessEngine engine;
  engine.dir().writeFile("levels/Level2.txt", quietLevel);
  auto title = std::make_shared<TitleState>();
  engine.push(title);
  engine.step();
  EXPECT_FALSE(title->continueShown());
  press(engine, Key::Down);
  EXPECT_EQ(title->focus.focused(), &title->playButton) << "Play first while there is no Continue";
  title->focus.hide();

  reachLevel(2);
  // The title reads the progress again when it is on top again.
  engine.push(std::make_shared<Zeni::Gamestate_Base>());
  Zeni::get_Game().pop_state();
  EXPECT_TRUE(title->continueShown());
  EXPECT_EQ(title->continueButton.level, 2);
  press(engine, Key::Down);
  ASSERT_EQ(title->focus.focused(), &title->continueButton) << "Continue first once it is there";
  press(engine, Key::Return);
  EXPECT_EQ(top(), "PlayState 2 0");
  Zeni::get_Game().clear();
}

TEST(ProgressOnTheTitle, TheLevelChoiceListsTheLevelsReachedAndOpensOnlyThose) {
  velquor_test::HeadlessEngine engine;
  engine.dir().writeFile("levels/Level2.txt", quietLevel);
  engine.push(std::make_shared<TitleState>());
  reachLevel(2);
  addRecord(levelTable(1), RunRecord{1234, 60.0f, "2027-01-04", 3, 0, {}});
  auto browser = std::make_shared<LevelBrowser>();
  engine.push(browser);
  engine.step();
  const auto &entries = browser->entries();
  // The campaign's levels come first (then the player's own and the packs).
  ASSERT_GE(entries.size(), 3u);
  EXPECT_TRUE(entries[0].enabled);
  EXPECT_EQ(entries[0].detail, "best 1234");
  EXPECT_TRUE(entries[1].enabled);
  EXPECT_FALSE(entries[2].enabled);
  EXPECT_EQ(entries[2].detail, "not reached yet");

  press(engine, Key::Down); // shows the focus on the first entry
  press(engine, Key::Down);
  press(engine, Key::Down);
  press(engine, Key::Return);
  EXPECT_EQ(top(), "LevelBrowser");
  EXPECT_EQ(browser->message, "Win level 2 to open this level.");
  press(engine, Key::Up);
  press(engine, Key::Return);
  EXPECT_EQ(top(), "PlayState 2 0");
  // The run goes back to the title menu, not to the choice.
  EXPECT_EQ(Zeni::get_Game().size(), 2u);
  Zeni::get_Game().clear();
}

TEST(RecordsOnTheirScreen, EachTabShowsItsTableAndABrokenFileIsSaid) {
  velquor_test::WindowedEngine w;
  Zeni::get_Game().push_state(std::make_shared<TitleState>());
  addRecord(levelTable(2), RunRecord{500, 80.0f, "2027-01-04", 2, 1, {}});
  addRecord(gameTable, RunRecord{9000, 900.0f, "2027-01-05", 20, 2, {}});
  auto records = std::make_shared<RecordsScreen>();
  Zeni::get_Game().push_state(records);
  w.step();
  const auto pressKey = [&](SDL_Keycode key) {
    w.pushKey(key, true);
    w.pushKey(key, false);
    w.step();
  };
  EXPECT_TRUE(records->shown().runs.empty()); // level 1
  pressKey(SDLK_DOWN);                        // the first tab
  pressKey(SDLK_RIGHT);
  EXPECT_EQ(records->table(), 1u);
  ASSERT_EQ(records->shown().runs.size(), 1u);
  EXPECT_EQ(records->shown().runs[0].score, 500);
  pressKey(SDLK_RIGHT);
  pressKey(SDLK_RIGHT);
  ASSERT_EQ(records->shown().runs.size(), 1u);
  EXPECT_EQ(records->shown().runs[0].score, 9000);

  w.dir().writeFile(recordsFileName, "not xml");
  records->showTable(0);
  EXPECT_NE(records->shown().problem.find("records.xml"), std::string::npos);
  pressKey(SDLK_ESCAPE);
  EXPECT_EQ(top(), "TitleState");
  Zeni::get_Game().clear();
}

// The progress outlives the game: won in one run, it is there to continue
// in the next.
TEST(ProgressAcrossARestart, AWonLevelCanBeContinuedInTheNextRun) {
  velquor_test::TempWorkDir dir;
  dir.writeFile("levels/Level1.txt", "Test Player 100 500 Platform 400 600 2000 40 Platform End");
  dir.writeFile("levels/Level2.txt", quietLevel);
  // In a window (headless runs keep nothing): Play (a level without a boss
  // is won at once), then quit.
  harness::GameCommand first;
  first.arguments = "--seed 1 --step-ms 16 --trace --frames 20 --input input.txt";
  dir.writeFile("input.txt",
                "2 mouse-down 1 125 355\n3 mouse-up 1 125 355\n10 key-down Return\n10 key-up Return\n");
  const harness::GameRun won = harness::runGame(first);
  ASSERT_TRUE(won.clean()) << won.output;
  ASSERT_TRUE(dir.exists(progressFileName)) << won.output;
  harness::GameCommand again = first;
  again.arguments = "--seed 1 --step-ms 16 --trace --frames 10 --input input.txt";
  dir.writeFile("input.txt", "2 mouse-down 1 125 285\n3 mouse-up 1 125 285\n");
  const harness::GameRun second = harness::runGame(again);
  ASSERT_TRUE(second.clean()) << second.output;
  EXPECT_NE(second.output.find("push TitleState"), std::string::npos) << second.output;
  EXPECT_NE(second.output.find("push PlayState 2 0"), std::string::npos) << second.output;
}
