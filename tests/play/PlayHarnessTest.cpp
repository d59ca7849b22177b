// Runs the real game headless with scripted input and checks the states it
// pushes and pops.
#include "harness/GameBinary.h"
#include "play/LevelFile.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using velquor_test::TempWorkDir;

// The title menu's "Play" button is clicked on frames 2 to 4.
const char *const clickPlay = "2 mouse-move 125 355\n3 mouse-down 1 125 355\n4 mouse-up 1 125 355\n";

// The trace is the game's standard output; its errors are kept apart.
harness::GameRun runGame(const TempWorkDir &dir, const std::string &script, int frames) {
  // The command below names input.txt without a folder, so the script must lie in the directory
  // the game runs in.
  dir.writeFile("input.txt", script);
  harness::GameCommand command;
  // A fixed seed and a fixed step of 16 ms make each run repeat exactly, which lets the tests
  // compare whole traces. The frame count ends a run that the script does not: 40 frames are 640
  // ms of game time.
  command.arguments =
      "--headless --seed 1 --step-ms 16 --trace --input input.txt --frames " + std::to_string(frames);
  command.errorsApart = true;
  return harness::runGame(command);
}

// The title state is pushed once and stays beneath whatever play pushes, so no later trace shows
// it being pushed again.
const char *const opening = "push Gamestate_One\npop Gamestate_One\npush TitleState\n";

// Each boss-less level is won at once: the next one is built under its
// "LevelComplete" picture, and the last one ends in "YouWin".
const char *const throughTheThreeLevels = "push PlayState 1 0\n"
                                          "pop PlayState 1 0\n"
                                          "push PlayState 2 0\n"
                                          "push GameOver LevelComplete\n"
                                          "pop GameOver LevelComplete\n"
                                          "pop PlayState 2 0\n"
                                          "push PlayState 3 0\n"
                                          "push GameOver LevelComplete\n"
                                          "pop GameOver LevelComplete\n"
                                          "pop PlayState 3 0\n"
                                          "push GameOver YouWin\n";

TEST(PlayHarness, ThreeLevelsWithoutABossGoThroughLevelCompleteTwiceToYouWinAndBackToTheTitle) {
  TempWorkDir dir;
  // No level names a boss, which is what makes each of them won as soon as it runs.
  for (int n = 1; n <= 3; ++n)
    dir.writeFile(levelFileName(n),
                  "L" + std::to_string(n) +
                      "\nPlayer 100 500\nPlatform 400 600 800 40 Platform\nCivilian 300 450\nEnd");
  // The click starts level 1, and each Return then dismisses one picture: LevelComplete at frames
  // 10 and 20, YouWin at frame 30. The gaps of ten frames leave time for the next level to be
  // built and won.
  const harness::GameRun run = runGame(dir,
                                       std::string(clickPlay) + "10 key-down Return\n11 key-up Return\n"
                                                                "20 key-down Return\n21 key-up Return\n"
                                                                "30 key-down Return\n31 key-up Return\n",
                                       40);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.output, std::string(opening) + throughTheThreeLevels +
                            "pop GameOver YouWin\n"
                            "quit\n");
}

TEST(PlayHarness, EscapeDuringPlayReturnsToTheTitleMenuWhichStartsAgainAtLevelOne) {
  TempWorkDir dir;
  // The boss keeps the level from being won, so Escape at frame 10 still finds it in play.
  dir.writeFile(levelFileName(1), "L1 Player 100 500 Boss 4000 400 End");
  const harness::GameRun run =
      runGame(dir,
              std::string(clickPlay) + "10 key-down Escape\n11 key-up Escape\n"
                                       "20 mouse-down 1 125 355\n21 mouse-up 1 125 355\n",
              30);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  EXPECT_EQ(run.output,
            std::string(opening) + "push PlayState 1 0\npop PlayState 1 0\npush PlayState 1 0\nquit\n");
}

TEST(PlayHarness, MissingLevelFilesStillGiveLevelsThatPlay) {
  TempWorkDir dir; // no level files at all
  // Only two Returns are sent, so the run stops with YouWin still showing and the trace has no pop
  // for it.
  const harness::GameRun run =
      runGame(dir, std::string(clickPlay) + "10 key-down Return\n20 key-down Return\n", 30);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  // The trace equals that of levels without a boss, so a level whose file is absent is also won at
  // once.
  EXPECT_EQ(run.output, std::string(opening) + throughTheThreeLevels + "quit\n");
}

TEST(PlayHarness, AnOutlandishLevelFilePlaysWithoutFailing) {
  TempWorkDir dir;
  // The numbers come close to the largest float, about 3.4e38, so plain arithmetic on them
  // overflows: the distance from -3e38 to 3e38 is infinite. One platform also has a negative width
  // and height.
  dir.writeFile(levelFileName(1), "X Player 1e30 -3e38 Platform 3e38 0 -500 -40 Platform "
                                  "Platform -3e38 1e20 3e38 3e38 Ground Enemy 1e25 1e25 Civilian -1e30 5 "
                                  "Boss 0 1e38 HealthPack 1e38 1e38 End");
  // The keys are never let go, so walking, jumping and firing stay held for the rest of the 120
  // frames, almost two seconds of game time.
  const harness::GameRun run =
      runGame(dir, std::string(clickPlay) + "6 key-down d\n8 key-down space\n9 key-down j\n", 120);
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  // Only the start of the level and a normal exit are asked for; how such a level goes on is left
  // open.
  EXPECT_NE(run.output.find("push PlayState 1 0\n"), std::string::npos);
}

} // namespace
