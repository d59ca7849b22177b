// A short monkey run: three minutes of game time of random, seeded input
// across every screen. It must end without an engine error (sanitizer builds
// also fail on any memory error or leak) and reach each screen.
#include "harness/MonkeyDriver.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace {

TEST(Monkey, ThreeMinutesOfRandomInputReachEveryScreenWithoutAnError) {
  velquor_monkey::MonkeyOptions options;
  options.seed = 10;
  options.minutes = 3.0;
  // Frames of 40 ms (the game cuts frames at 100 ms) keep the run short.
  options.stepMs = 40;
  options.dataDir = VELQUOR_DATA_DIR;
  // The levels as they were when this run was tuned: the editor's sweep
  // clears level 1's boss from the first screens, so that "Play" then wins
  // it and the game-over pictures are reached.
  options.levelsDir = std::string(VELQUOR_SOURCE_DIR) + "/tests/reliability/fixtures/levels";
  const velquor_monkey::MonkeyReport report = velquor_monkey::Monkey(options).run();
  std::ostringstream summary;
  velquor_monkey::printReport(summary, report, options.stepMs);

  EXPECT_EQ(report.error, "") << summary.str();
  EXPECT_EQ(report.frames, 3 * 60000 / 40) << summary.str();
  for (const char *screen : {"TitleState", "Instructions", "PlayState", "GameOver", "LevelEditor",
                             "OptionsState", "LevelBrowser", "RecordsScreen"})
    EXPECT_TRUE(report.entered(screen)) << screen << " never reached\n" << summary.str();
}

} // namespace

// The long run's memory rule: pictures decoded as screens are first seen raise
// the first minutes and then stay; a leak goes on rising in the second half.
TEST(MonkeyMemory, GrowthIsMeasuredOverTheSecondHalfOfTheRun) {
  const struct {
    const char *name;
    std::vector<long> heap; // at 1, 5, 10, 20 and 30 minutes
    double lowest, highest;
  } cases[] = {
      {"pictures first seen, then steady", {38600, 55400, 56200, 44200, 43000}, -100.0, 0.0},
      {"steady from the start", {50000, 50100, 50000, 50200, 50100}, -1.0, 1.0},
      {"a leak", {40000, 44000, 48000, 56000, 64000}, 30.0, 35.0},
  };
  const double minutes[] = {1, 5, 10, 20, 30};
  for (const auto &c : cases) {
    velquor_monkey::MonkeyReport report;
    for (std::size_t i = 0; i < c.heap.size(); ++i)
      report.memory.push_back({minutes[i], c.heap[i] * 2, c.heap[i]});
    EXPECT_GE(report.heapGrowthPercent(), c.lowest) << c.name;
    EXPECT_LE(report.heapGrowthPercent(), c.highest) << c.name;
    EXPECT_DOUBLE_EQ(report.memoryGrowthPercent(), report.heapGrowthPercent()) << c.name;
  }
}
