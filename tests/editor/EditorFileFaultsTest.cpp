// Level files with faults, opened in the editor, changed and saved: what the
// editor says on opening is true, nothing of the file is lost (it is in the
// new level or in the backup it names), and numbers come back exactly.
#include "support/EditorDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using velquor_test::anyContains;
using velquor_test::EditorDriver;

namespace {

struct Faulty {
  const char *name;
  std::string level;
  const char *told;   // in the first thing the editor says on opening
  const char *backup; // the backup the first save makes (and the opening names), or ""
  std::string saved;  // levels/Level1.txt after a health pack is added and the level saved
};

void PrintTo(const Faulty &c, std::ostream *out) {
  *out << c.name;
}

const Faulty faulty[] = {
    {"a Boss in the player's place", "L\nBoss 5000 450\nCivilian 1 2\nEnd",
     "line 2, column 1, at \"Boss\" (not the player's start, \"Player\")", "levels/Level1.txt.bak",
     "L\nPlayer 0 0\nHealthPack 10 20\nEnd"},
    {"a number with junk after its digits", "L\nPlayer 1 2\nCivilian 3 0x10\nBoss 9 9\nEnd",
     "line 3, column 12, at \"0x10\" (not a number)", "levels/Level1.txt.bak",
     "L\nPlayer 1 2\nHealthPack 10 20\nEnd"},
    {"a platform height with a texture's letters", "L\nPlayer 1 2\nPlatform 400 200 300 0x28 Platform\nEnd",
     "line 3, column 22, at \"0x28\" (not a number)", "levels/Level1.txt.bak",
     "L\nPlayer 1 2\nHealthPack 10 20\nEnd"},
    {"numbers of seven digits and more",
     "L\nPlayer 1234567 9876543\nPlatform 0.1234567 1 16777216 2 Platform\nEnd", nullptr, "",
     "L\nPlayer 1234567 9876543\nPlatform 0.1234567 1 16777216 2 Platform\nHealthPack 10 20\nEnd"},
    {"notes after End", "L\nPlayer 1 2\nEnd\n\n# Boss 5 6 moved out for now\n", nullptr, "",
     "L\nPlayer 1 2\nHealthPack 10 20\nEnd\n\n# Boss 5 6 moved out for now\n"},
};

class EditorFileFault : public ::testing::TestWithParam<Faulty> {};

TEST_P(EditorFileFault, NothingIsLostAndTheEditorSaysWhatItDoes) {
  const Faulty &c = GetParam();
  EditorDriver d(c.level);
  const std::vector<std::string> &findings = d->openFindings();
  if (c.told) {
    ASSERT_FALSE(findings.empty());
    EXPECT_NE(findings[0].find(c.told), std::string::npos) << findings[0];
    EXPECT_NE(findings[0].find(std::string("keeps the whole original as ") +
                               fs::path(c.backup).filename().string() + "."),
              std::string::npos)
        << findings[0];
  }
  LevelEditor::Edit add;
  add.kind = LevelEditor::Edit::Kind::Insert;
  add.group = LevelEditor::Group::HealthPacks;
  add.after.keyword = "HealthPack";
  add.after.position = Vector2(10.0f, 20.0f);
  d->applyEdit(add);
  ASSERT_TRUE(d->saveLevel());
  EXPECT_EQ(d.file(), c.saved);
  if (*c.backup) {
    EXPECT_EQ(d.hx.dir().readFile(c.backup), c.level);
  } else {
    EXPECT_FALSE(fs::exists("levels/Level1.txt.bak"));
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, EditorFileFault, ::testing::ValuesIn(faulty),
                         [](const ::testing::TestParamInfo<Faulty> &info) {
                           std::string name;
                           for (const char *p = info.param.name; *p; ++p)
                             if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                           return name;
                         });

// The backup is named before it is made: the first free of .bak, .bak.1 ...
TEST(EditorFileFaults, TheOpeningNamesTheBackupTheSaveMakes) {
  const std::string typo = "L\nPlayer 1 2\nCivilain 3 4\nEnd";
  velquor_test::EditorSetup setup;
  setup.levels = {typo};
  for (const char *older : {"levels/Level1.txt.bak", "levels/Level1.txt.bak.1", "levels/Level1.txt.bak.2"})
    setup.files.emplace_back(older, "older");
  EditorDriver d(setup);
  ASSERT_FALSE(d->openFindings().empty());
  EXPECT_NE(d->openFindings()[0].find("as Level1.txt.bak.3."), std::string::npos) << d->openFindings()[0];
  ASSERT_TRUE(d->saveLevel());
  EXPECT_EQ(d.hx.dir().readFile("levels/Level1.txt.bak.3"), typo);
}

// A shipped level (the data folder) is never written: saves go to the
// player's folder, and no backup is promised or made.
TEST(EditorFileFaults, AShippedLevelWithATypoPromisesNoBackup) {
  const std::string typo = "L\nPlayer 1 2\nCivilain 3 4\nEnd";
  velquor_test::EditorSetup setup;
  setup.levels = {typo};
  setup.options.data_dir = ".";
  EditorDriver d(setup);
  ASSERT_FALSE(d->openFindings().empty());
  const std::string &told = d->openFindings()[0];
  EXPECT_EQ(told.find(".bak"), std::string::npos) << told;
  EXPECT_NE(told.find("the original stays as it is"), std::string::npos) << told;
  ASSERT_TRUE(d->saveLevel());
  const fs::path own = d.hx.dir().playerDir() / "levels";
  EXPECT_EQ(d.hx.dir().readFile("levels/Level1.txt"), typo);
  EXPECT_EQ(d.hx.dir().readFile((own / "Level1.txt").string()), "L\nPlayer 1 2\nEnd");
  std::vector<std::string> mine;
  for (const fs::directory_entry &entry : fs::directory_iterator(own))
    mine.push_back(entry.path().filename().string());
  EXPECT_EQ(mine, std::vector<std::string>{"Level1.txt"});
  EXPECT_FALSE(fs::exists("levels/Level1.txt.bak"));
}

} // namespace
