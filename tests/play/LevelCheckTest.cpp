/*
 * Runs the game binary with --check-level and compares its exit status and output with what a
 * level author should see. Each test stages its files in a temporary folder that becomes the
 * current one, then starts the game there, so the names in the reports are the relative ones given
 * on the command line. Status 0 means a sound level, 1 a level with faults, and 2 a check that
 * could not be made or whose report could not be written.
 */
#include "play/LevelCheck.h"

#include "harness/GameBinary.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The game binary's --check-level on a file of the current folder.
harness::GameRun checkWithTheGame(const std::string &file, const std::string &extra = "") {
  // The parts are joined as they stand, so extra must bring its own leading space, and an empty
  // file leaves the option without a value.
  return harness::runGameWith("--check-level " + file + extra);
}

struct BadLevel {
  const char *what;
  const char *text;
  const char *report; // the whole output
};

} // namespace

TEST(LevelCheck, ReportsEachFaultWithItsLineAndColumn) {
  // Lines and columns count from 1: "  Civilain" on the fourth line starts after two spaces, hence
  // 4:3. A stop can cause a second fault: 1e39 drops the only Boss record, so the missing boss is
  // reported too.
  const BadLevel cases[] = {
      {"a misspelt keyword", "L\nPlayer 50 500\nBoss 900 400\n  Civilain 3 4\nEnd",
       "\"bad.txt\":4:3: reading stops at \"Civilain\" (unknown keyword); everything from there on is left "
       "out\n"},
      {"a number too large", "L\nPlayer 50 500\nBoss 900 1e39\nEnd",
       "\"bad.txt\":3:10: reading stops at \"1e39\" (a number out of range); everything from there on is "
       "left "
       "out\n\"bad.txt\": no Boss: the level is won the moment it starts\n"},
      {"a texture that is not installed", "L\nPlayer 50 500\nBoss 900 400\nPlatform 1 2 3 4 Marble\nEnd",
       "\"bad.txt\":4:1: texture \"Marble\" is not installed\n"},
      {"a health pack below the street", "L\nPlayer 50 500\nBoss 900 400\nHealthPack 100 700\nEnd",
       "\"bad.txt\":4:1: HealthPack at (100, 700) lies below the street (its top is at y 512.5) and cannot "
       "be "
       "reached\n"},
      {"no boss", "L\nPlayer 50 500\nEnemy 900 400\nEnd",
       "\"bad.txt\": no Boss: the level is won the moment it starts\n"},
      {"a player start outside the walls", "L\nPlayer 50 50000\nBoss 900 400\nEnd",
       "\"bad.txt\":2:1: the player's start (50, 50000) is outside the walls\n"},
  };
  for (const BadLevel &c : cases) {
    SCOPED_TRACE(c.what);
    velquor_test::TempWorkDir dir;
    if (c.text) dir.writeFile("bad.txt", c.text);
    const harness::GameRun run = checkWithTheGame("bad.txt");
    EXPECT_EQ(run.exitCode, 1);
    // The whole output is compared, so an extra or repeated line fails as well.
    EXPECT_EQ(run.output, c.report);
  }
}

// Nothing to check is not a level with faults: exit 2, and why.
TEST(LevelCheck, WhatCannotBeCheckedExitsTwo) {
  struct Case {
    const char *what;
    // Plain function pointers are enough because the lambdas capture nothing; they use relative
    // names and so depend on the current folder.
    void (*make)();
    const char *output;
  };
  const Case cases[] = {
      {"no file", [] {}, "\"bad.txt\": no such file\n"},
      {"a folder", [] { std::filesystem::create_directory("bad.txt"); },
       "\"bad.txt\": cannot be read: a folder, not a file\n"},
      {"a FIFO", [] { mkfifo("bad.txt", 0644); },
       "\"bad.txt\": cannot be read: a FIFO, not a regular file\n"},
      {"a device", [] { std::filesystem::create_symlink("/dev/null", "bad.txt"); },
       "\"bad.txt\": cannot be read: a device, not a regular file\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    velquor_test::TempWorkDir dir;
    // Must run after dir is made, or the entry would land in the folder the tests were started
    // from.
    c.make();
    // The FIFO has no writer, so an ordinary blocking open for reading would wait for ever; the
    // game has to recognise it first.
    const harness::GameRun run = checkWithTheGame("bad.txt");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.output, c.output);
  }
}

// A report that never reached its reader is no answer, sound level or not.
TEST(LevelCheck, AReportThatCannotBeWrittenIsAFailure) {
  // On Linux, writes to /dev/full fail as on a full disk; other systems may not have it.
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full here";
  velquor_test::TempWorkDir dir;
  dir.copyLevel("Level1.txt");
  harness::GameCommand command;
  command.arguments = "--check-level levels/Level1.txt";
  command.redirect = "> /dev/full";
  // The report itself goes to /dev/full, so the message can only be seen if the error stream is
  // captured separately.
  command.errorsApart = true;
  const harness::GameRun run = harness::runGame(command);
  EXPECT_EQ(run.exitCode, 2);
  EXPECT_EQ(run.errors, "Cannot write the report on \"levels/Level1.txt\"\n");
}

TEST(LevelCheck, TheShippedLevelsAreSound) {
  velquor_test::TempWorkDir dir;
  for (int n = 1; n <= 3; ++n) {
    const std::string name = "Level" + std::to_string(n) + ".txt";
    dir.copyLevel(name);
    const harness::GameRun run = checkWithTheGame("levels/" + name);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output, "\"levels/" + name + "\": the level is sound\n");
  }
}

TEST(LevelCheck, AnOptionTheCheckCannotUseIsAnError) {
  velquor_test::TempWorkDir dir;
  dir.copyLevel("Level1.txt");
  const harness::GameRun run = checkWithTheGame("levels/Level1.txt", " --frames x");
  EXPECT_EQ(run.exitCode, 2);
  // Only the option's name is looked for, which leaves the wording of the message free.
  EXPECT_NE(run.output.find("--frames"), std::string::npos) << run.output;
  const harness::GameRun noFile = checkWithTheGame("");
  EXPECT_EQ(noFile.exitCode, 2);
  EXPECT_EQ(noFile.output, "Option --check-level expects a level file (see --help)\n");
}
