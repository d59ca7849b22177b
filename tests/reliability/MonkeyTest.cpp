// A short monkey run: three minutes of game time of random, seeded input
// across every screen. It must end without an engine error (sanitizer builds
// also fail on any memory error or leak) and reach each screen.
#include "harness/MonkeyDriver.h"

#include <gtest/gtest.h>

#include <sstream>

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
