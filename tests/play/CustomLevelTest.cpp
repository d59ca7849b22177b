// A level of a file (the player's own, a pack's, one given by name): played
// over the screen that chose it, the pack's next level after a win, and the
// outcome told back to that screen.
#include "engine/Databases.h"
#include "engine/Events.h"
#include "engine/Gamestate.h"
#include "play/LevelTitle.h"
#include "play/PlayOutcome.h"
#include "play/PlayState.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using velquor_test::HeadlessEngine;

// A boss far out of reach keeps the level from being won on the first frame.
const char *const withBoss = "Boss_Yard Player 100 500 Platform 400 600 2000 40 Platform Boss 5000 400 End";

class CustomLevelTest : public ::testing::Test {
protected:
  void SetUp() override {
    hx = std::make_unique<HeadlessEngine>();
    // The screen that chose the level.
    hx->push(std::make_shared<Zeni::Gamestate_Base>());
  }
  void TearDown() override {
    Zeni::get_Game().clear();
    hx.reset();
  }
  std::shared_ptr<PlayState> start(const std::string &file, std::vector<std::string> following = {}) {
    auto state = std::make_shared<PlayState>(file, std::move(following), 0);
    state->outcome = outcome;
    hx->push(state);
    return state;
  }
  static std::string top() {
    const Zeni::Gamestate state = Zeni::get_Game().top_state();
    return state ? state->trace_label() : "";
  }
  void tap(int sym) {
    hx->send(Zeni::Event::key_down(sym));
    hx->send(Zeni::Event::key_up(sym));
    hx->step();
  }

  std::unique_ptr<HeadlessEngine> hx;
  std::shared_ptr<PlayOutcome> outcome = std::make_shared<PlayOutcome>();
};

TEST_F(CustomLevelTest, APacksRunGoesOnLevelByLevelAndTellsTheLastWinToTheScreenBelow) {
  hx->dir().writeFile("pack/1-a.txt", "First Player 0 0 End");
  hx->dir().writeFile("pack/2-b.txt", "Second_Street Player 5 5 End");
  auto first = start("pack/1-a.txt", {"pack/2-b.txt"});
  first->score = 300;
  hx->step();
  EXPECT_EQ(top(), "GameOver LevelComplete");
  EXPECT_EQ(outcome->result, PlayOutcome::Result::Won);
  EXPECT_EQ(outcome->levelsWon, 1);
  // Return uncovers the second level, which has no boss either: won in its
  // first frame, with the score carried, and the run is over.
  tap(Zeni::Key::Return);
  EXPECT_EQ(top(), "Gamestate");
  EXPECT_EQ(outcome->result, PlayOutcome::Result::Won);
  EXPECT_EQ(outcome->levelsWon, 2);
  EXPECT_EQ(outcome->levelName, "Second Street");
  EXPECT_EQ(outcome->score, 300);
  EXPECT_TRUE(outcome->noBoss);
}

TEST_F(CustomLevelTest, LosingShowsLoseThenTheScreenBelowAndEscapeLeaves) {
  hx->dir().writeFile("mine.txt", withBoss);
  auto ps = start("mine.txt");
  EXPECT_EQ(top(), "PlayState mine.txt 0");
  ps->player->body->health = 0;
  hx->step();
  EXPECT_EQ(top(), "GameOver Lose");
  EXPECT_EQ(outcome->result, PlayOutcome::Result::Lost);
  EXPECT_FALSE(outcome->noBoss);
  tap(Zeni::Key::Return);
  EXPECT_EQ(top(), "Gamestate");

  start("mine.txt");
  hx->step(10);
  tap(Zeni::Key::Escape);
  EXPECT_EQ(top(), "Gamestate");
  EXPECT_EQ(outcome->result, PlayOutcome::Result::Left);
  EXPECT_EQ(outcome->levelName, "Boss Yard");
  EXPECT_GT(outcome->elapsedTime, 0.0f);
}

TEST_F(CustomLevelTest, TheSceneBesideTheFileIsTheLevels) {
  hx->dir().writeFile("mine.txt", withBoss);
  hx->dir().writeFile("mine.scene", "Backdrop Ground Platform\n");
  auto ps = start("mine.txt");
  EXPECT_EQ(ps->scene.nearBackdrop, "Ground");
  EXPECT_EQ(ps->scene.farBackdrop, "Platform");
}

TEST_F(CustomLevelTest, TheLevelsNameShowsAtTheStartAndIsGoneAfterItsMoment) {
  hx->dir().writeFile("mine.txt", withBoss);
  auto ps = start("mine.txt");
  const auto drawsName = [&] {
    hx->clearRecords();
    ps->render();
    for (const Zeni::Text_Record &text : hx->video().texts)
      if (text.text == "Boss Yard") return true;
    return false;
  };
  EXPECT_TRUE(drawsName());
  ps->elapsedTime = levelTitleSeconds - 0.1f;
  EXPECT_TRUE(drawsName());
  ps->elapsedTime = levelTitleSeconds;
  EXPECT_FALSE(drawsName());
  // The campaign's levels show theirs too.
  hx->dir().writeFile("levels/Level2.txt", "Harbour Player 100 500 Boss 5000 400 End");
  ps = std::make_shared<PlayState>(2, 0);
  hx->clearRecords();
  ps->render();
  bool shown = false;
  for (const Zeni::Text_Record &text : hx->video().texts) shown = shown || text.text == "Harbour";
  EXPECT_TRUE(shown);
}

} // namespace
