#include "editor/AtomicFile.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;

TEST(AtomicFile, ReplacesTheFileWithExactlyTheBytesAndLeavesNoTemporaryFile) {
  velquor_test::TempWorkDir dir(false);
  dir.writeFile("levels/Level1.txt", "old level, longer than the new one");
  dir.writeFile("levels/Level1.txt.tmp", "left by an interrupted save");
  const std::string bytes = std::string("Level1\nPlayer 0 0\nEnd") + '\0' + "\r\n";

  EXPECT_TRUE(writeFileAtomically("levels/Level1.txt", bytes));

  EXPECT_EQ(dir.readFile("levels/Level1.txt"), bytes);
  EXPECT_FALSE(dir.exists("levels/Level1.txt.tmp"));
}

TEST(AtomicFile, CreatesAMissingFile) {
  velquor_test::TempWorkDir dir(false);
  EXPECT_TRUE(writeFileAtomically("levels/Level2.txt", "Level2\nPlayer 1 2\nEnd"));
  EXPECT_EQ(dir.readFile("levels/Level2.txt"), "Level2\nPlayer 1 2\nEnd");
}

// Each way a save can fail, also when running as root (where permissions do
// not stop writes): the old file stays as it was and nothing is left behind.
TEST(AtomicFile, AFailedWriteKeepsTheOldFile) {
  struct Case {
    const char *name;
    std::function<void(velquor_test::TempWorkDir &)> prepare;
    const char *path;
  };
  const Case cases[] = {
      {"temporary path held by a folder",
       [](velquor_test::TempWorkDir &d) {
         d.writeFile("levels/Level1.txt", "old");
         d.writeFile("levels/Level1.txt.tmp/inside", "x");
       },
       "levels/Level1.txt"},
      {"level path is a folder (the rename fails after writing)",
       [](velquor_test::TempWorkDir &d) { d.writeFile("levels/Level1.txt/inside", "x"); },
       "levels/Level1.txt"},
      {"folder missing", [](velquor_test::TempWorkDir &) {}, "missing/Level1.txt"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    velquor_test::TempWorkDir dir(false);
    c.prepare(dir);

    EXPECT_FALSE(writeFileAtomically(c.path, "new contents"));

    if (fs::is_regular_file(c.path)) {
      EXPECT_EQ(dir.readFile(c.path), "old");
    } else if (fs::is_directory(c.path)) {
      EXPECT_EQ(dir.readFile(std::string(c.path) + "/inside"), "x");
    }
    EXPECT_FALSE(fs::exists("missing"));
    const std::string temp = std::string(c.path) + ".tmp";
    if (fs::is_directory(temp)) {
      EXPECT_EQ(dir.readFile(temp + "/inside"), "x");
    } else {
      EXPECT_FALSE(fs::exists(temp));
    }
  }
}
