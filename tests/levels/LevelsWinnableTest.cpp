// The shipped levels stay winnable: the automatic player, which only sets the
// player's control flags, must win each of them on a few fixed seeds, and a
// whole game from the title menu must end in "YouWin" with the score carried
// from level to level. Runs in a temporary directory with copies of the
// level files.
#include "harness/AutoplayRun.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

struct LevelCase {
  int level;
  std::int64_t seed;
};

std::string caseName(const testing::TestParamInfo<LevelCase> &info) {
  return "Level" + std::to_string(info.param.level) + "Seed" + std::to_string(info.param.seed);
}

class LevelIsWinnable : public testing::TestWithParam<LevelCase> {};

void copyLevels(velquor_test::TempWorkDir &dir) {
  for (const char *name :
       {"Level1.txt", "Level2.txt", "Level3.txt", "Level1.scene", "Level2.scene", "Level3.scene"})
    dir.copyLevel(name);
}

autoplay::RunOptions quickRun() {
  autoplay::RunOptions run;
  // The game logic of every frame, without drawing it; a level that needs
  // more than five minutes has become too hard even if it can still be won.
  run.render = false;
  run.timeLimit = 300.0f;
  return run;
}

TEST_P(LevelIsWinnable, AutomaticPlayerWinsWithinFiveMinutes) {
  velquor_test::TempWorkDir dir;
  copyLevels(dir);
  const LevelCase c = GetParam();
  const autoplay::LevelResult r = autoplay::playLevel(c.level, c.seed, quickRun());
  EXPECT_TRUE(r.won) << "level " << c.level << " seed " << c.seed << ": " << r.outcome << " after "
                     << r.gameTime << " s, score " << r.score;
  // Winning means getting into a host first: the slug alone cannot fight.
  EXPECT_GE(r.hostChanges, 1);
}

INSTANTIATE_TEST_SUITE_P(ShippedLevels, LevelIsWinnable,
                         testing::Values(LevelCase{1, 1}, LevelCase{1, 2}, LevelCase{1, 3}, LevelCase{2, 1},
                                         LevelCase{2, 2}, LevelCase{2, 3}, LevelCase{3, 1}, LevelCase{3, 2},
                                         LevelCase{3, 3}),
                         caseName);

// A first-time player, who sees only the screen and presses the latch key
// when the arrow shows over a civilian, has a host within 20 s on every
// level: the start of each level and the reach marker teach the leap.
TEST(NoviceOnShippedLevels, TakesAHostWithinTwentySecondsOnEachLevel) {
  velquor_test::TempWorkDir dir;
  copyLevels(dir);
  autoplay::RunOptions run = quickRun();
  run.novice = true;
  run.timeLimit = 20.0f;
  for (int level = 1; level <= 3; ++level)
    for (std::int64_t seed : {1, 2}) {
      const autoplay::LevelResult r = autoplay::playLevel(level, seed, run);
      EXPECT_GE(r.firstHostTime, 0.0f) << "level " << level << " seed " << seed << ": no host in 20 s";
    }
}

// The labels of the trace lines with the scores taken off, and the scores.
struct Trace {
  std::vector<std::string> steps;
  std::vector<std::pair<std::string, int>> scores; // "push PlayState 2" -> score
};

Trace parseTrace(const std::string &text) {
  Trace t;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream words(line);
    std::string verb, label;
    words >> verb >> label;
    if (label == "PlayState") {
      int level = 0, score = 0;
      words >> level >> score;
      const std::string step = verb + " PlayState " + std::to_string(level);
      t.steps.push_back(step);
      t.scores.emplace_back(step, score);
    } else if (label == "GameOver") {
      std::string picture;
      words >> picture;
      t.steps.push_back(verb + " GameOver " + picture);
    } else {
      t.steps.push_back(verb + " " + label);
    }
  }
  return t;
}

int scoreAt(const Trace &t, const std::string &step) {
  for (const auto &[s, score] : t.scores)
    if (s == step) return score;
  ADD_FAILURE() << "no trace line " << step;
  return -1;
}

TEST(WholeGame, PlayFromTheTitleMenuReachesYouWinAndReturnsToTheMenu) {
  velquor_test::TempWorkDir dir;
  copyLevels(dir);
  std::ostringstream trace;
  const autoplay::GameResult r = autoplay::playGame(1, &trace, quickRun());
  EXPECT_TRUE(r.won);
  EXPECT_TRUE(r.backAtTitle);
  const Trace t = parseTrace(trace.str());
  const std::vector<std::string> expected{"push Gamestate_One",
                                          "pop Gamestate_One",
                                          "push TitleState",
                                          "push PlayState 1",
                                          "pop PlayState 1",
                                          "push PlayState 2",
                                          "push GameOver LevelComplete",
                                          "pop GameOver LevelComplete",
                                          "pop PlayState 2",
                                          "push PlayState 3",
                                          "push GameOver LevelComplete",
                                          "pop GameOver LevelComplete",
                                          "pop PlayState 3",
                                          "push GameOver YouWin",
                                          "pop GameOver YouWin"};
  EXPECT_EQ(t.steps, expected) << trace.str();
  // The score a level ends with is the one the next level starts with.
  EXPECT_EQ(scoreAt(t, "push PlayState 1"), 0);
  EXPECT_EQ(scoreAt(t, "push PlayState 2"), scoreAt(t, "pop PlayState 1"));
  EXPECT_EQ(scoreAt(t, "push PlayState 3"), scoreAt(t, "pop PlayState 2"));
  EXPECT_EQ(r.score, scoreAt(t, "pop PlayState 3"));
}

} // namespace
