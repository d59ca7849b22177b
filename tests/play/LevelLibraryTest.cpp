// The levels a player chooses from: the campaign's, the player's own and the
// packs, read from folders a user fills by hand, so anything in them is
// reported and never trusted.
#include "play/LevelLibrary.h"

#include "play/LevelFile.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using velquor_test::TempWorkDir;

namespace {

// The names as the player sees them, in list order, so that one comparison checks both content and
// sorting.
std::vector<std::string> names(const std::vector<LevelEntry> &levels) {
  std::vector<std::string> out;
  for (const LevelEntry &level : levels) out.push_back(level.name);
  return out;
}

// Drops the folders from the paths, leaving only the file names to compare.
std::vector<std::string> files(const std::vector<LevelEntry> &levels) {
  std::vector<std::string> out;
  for (const LevelEntry &level : levels) out.push_back(fs::path(level.path).filename().string());
  return out;
}

// Looks for a part of a message, so tests can require the file and the reason without fixing the
// full wording.
bool anyHas(const std::vector<std::string> &texts, const std::string &part) {
  return std::any_of(texts.begin(), texts.end(),
                     [&](const std::string &t) { return t.find(part) != std::string::npos; });
}

} // namespace

TEST(LevelLibrary, NamesSortWithTheirNumbersAsNumbers) {
  // A run of digits compares by value: 2 comes before 10, and 007 before 8. Letters compare
  // without case, since by bytes "B" would come before "a". In "x1y" and "x01z" the numbers are
  // equal, so y against z decides. A name that is the start of another comes first.
  const struct {
    const char *a, *b;
    bool less;
  } cases[] = {{"2-Lab", "10-Roof", true}, {"10-Roof", "9-Dock", false}, {"a", "B", true},
               {"Level", "Level2", true},  {"007", "8", true},           {"x1y", "x01z", true}};
  for (const auto &c : cases) EXPECT_EQ(naturalLess(c.a, c.b), c.less) << c.a << " < " << c.b;
}

TEST(LevelLibrary, APackIsItsLevelsInNameOrderWithItsDescriptionAndWhatWasLeftOut) {
  TempWorkDir dir;
  dir.writeFile("packs/harbour/pack.info", "# my pack\nName Harbour Nights\nAuthor  Ada L.\nColour blue\n");
  // By plain text order 10-Roof would come before 2-Lab; the pack must play it last.
  dir.writeFile("packs/harbour/10-Roof.txt", "Roof_Top Player 0 0 End");
  dir.writeFile("packs/harbour/2-Lab.txt", "The_Lab Player 0 0 End");
  dir.writeFile("packs/harbour/1-Docks.txt", "Docks Player 0 0 End");
  dir.writeFile("packs/harbour/1-Docks.scene", "Music BossMusic\n");
  dir.writeFile("packs/harbour/notes.md", "hello");
  dir.writeFile("packs/harbour/.1-Docks.txt.x7Yq2b", "a save's leftover");
  // Asserted because without the FIFO the check for it below would have nothing to find.
  ASSERT_EQ(::mkfifo((dir.path() / "packs/harbour/3-Pipe.txt").c_str(), 0644), 0);
  {
    // Over the reader's bound without writing it: a hole.
    dir.writeFile("packs/harbour/4-Huge.txt", "Huge");
    // One byte past the bound is the smallest size that has to be refused.
    fs::resize_file(dir.path() / "packs/harbour/4-Huge.txt", LevelLimits().textBytes + 1);
  }
  fs::create_directories(dir.path() / "packs/harbour/pictures");

  const LevelPack pack = readPack("packs/harbour");
  EXPECT_EQ(pack.name, "Harbour Nights");
  EXPECT_EQ(pack.author, "Ada L.");
  EXPECT_EQ(files(pack.levels), (std::vector<std::string>{"1-Docks.txt", "2-Lab.txt", "10-Roof.txt"}));
  // A level's name is a single token in its file, so underscores stand for spaces there and are
  // turned back for display.
  EXPECT_EQ(names(pack.levels), (std::vector<std::string>{"Docks", "The Lab", "Roof Top"}));
  // Each thing left out is named, with why.
  EXPECT_TRUE(anyHas(pack.problems, "pack.info:4")) << pack.problems.size();
  EXPECT_TRUE(anyHas(pack.problems, "notes.md"));
  EXPECT_TRUE(anyHas(pack.problems, "pictures"));
  EXPECT_TRUE(anyHas(pack.problems, "3-Pipe.txt\": a FIFO"));
  EXPECT_TRUE(anyHas(pack.problems, "4-Huge.txt\": larger than"));
  // The scene file beside its level and the hidden leftover are passed over in silence: neither is
  // a level, and neither is a fault to bother the player with.
  EXPECT_FALSE(anyHas(pack.problems, "1-Docks.scene"));
  EXPECT_FALSE(anyHas(pack.problems, "x7Yq2b"));

  std::vector<std::string> after;
  // Gives the levels that follow the named one in the pack's order, without the level itself; the
  // last one has none after it.
  for (const std::string &file : levelsAfter("packs/harbour/1-Docks.txt"))
    after.push_back(fs::path(file).filename().string());
  EXPECT_EQ(after, (std::vector<std::string>{"2-Lab.txt", "10-Roof.txt"}));
  EXPECT_TRUE(levelsAfter("packs/harbour/10-Roof.txt").empty());
}

TEST(LevelLibrary, APackWithoutADescriptionIsNamedAfterItsFolderAndSaysSo) {
  TempWorkDir dir;
  dir.writeFile("packs/Rooftops/a.txt", "A Player 0 0 End");
  dir.writeFile("packs/stray.txt", "not in a folder");
  // A description that is not a file is not read (and never blocks).
  dir.writeFile("packs/Piped/a.txt", "A Player 0 0 End");
  ASSERT_EQ(::mkfifo((dir.path() / "packs/Piped/pack.info").c_str(), 0644), 0);

  const LevelLibrary library = readLevelLibrary();
  // Must hold before the packs are indexed; they come sorted, Piped before Rooftops.
  ASSERT_EQ(library.packs.size(), 2u);
  EXPECT_EQ(library.packs[0].name, "Piped");
  EXPECT_TRUE(anyHas(library.packs[0].problems, "FIFO")) << library.packs[0].problems.front();
  EXPECT_EQ(library.packs[1].name, "Rooftops");
  EXPECT_TRUE(anyHas(library.packs[1].problems, "has no pack.info"));
  EXPECT_EQ(files(library.packs[1].levels), std::vector<std::string>{"a.txt"});
  // A stray file belongs to no pack, so it is reported by the library itself.
  EXPECT_TRUE(anyHas(library.problems, "stray.txt"));
  // Not in a pack: nothing follows.
  EXPECT_TRUE(levelsAfter("packs/Rooftops/a.txt").empty());
}

TEST(LevelLibrary, TheLibraryHoldsTheCampaignThePlayersOwnByNameAndBoundsAFolderOfJunk) {
  TempWorkDir dir;
  dir.writeFile("levels/Level1.txt", "Downtown Player 0 0 End");
  dir.writeFile("mylevels/b.txt", "zebra Player 0 0 End");
  dir.writeFile("mylevels/a.txt", "Yard Player 0 0 End");
  dir.writeFile("mylevels/c.txt", ""); // no name: the file's
  LibraryLimits limits;
  // Exactly as many as the files in mylevels, so the first reading tests the bound itself and the
  // fourth file below crosses it.
  limits.folderEntries = 3;
  LevelLibrary library = readLevelLibrary(limits);
  // This test writes only Level1.txt, yet three campaign entries are expected, numbered from 1.
  ASSERT_EQ(library.campaign.size(), 3u);
  EXPECT_EQ(library.campaign[0].name, "Downtown");
  EXPECT_EQ(library.campaign[0].campaignNumber, 1);
  EXPECT_EQ(library.campaign[2].campaignNumber, 3);
  // Sorted by displayed name and not by file name: a.txt holds Yard and b.txt holds zebra, while
  // the empty c.txt falls back to "c".
  EXPECT_EQ(names(library.own), (std::vector<std::string>{"c", "Yard", "zebra"}));
  EXPECT_TRUE(library.problems.empty());

  dir.writeFile("mylevels/d.txt", "D Player 0 0 End");
  library = readLevelLibrary(limits);
  // Three levels remain and the excess is reported. Which three is not checked, as a folder's
  // listing order is not fixed.
  EXPECT_EQ(library.own.size(), 3u);
  EXPECT_TRUE(anyHas(library.problems, "more than 3 files"));
}

TEST(LevelLibrary, ANewLevelGetsAFileOfItsOwnNamedAfterItAndPlaysLastInAPack) {
  TempWorkDir dir;
  dir.writeFile("packs/p/pack.info", "Name P\n");
  dir.writeFile("packs/p/1-First.txt", "First Player 0 0 End");
  std::string why;
  // Spaces around the name are trimmed and the one inside becomes an underscore.
  const std::string first = createLevel("mylevels", "  Harbour Nights ", false, why);
  EXPECT_EQ(first, "mylevels/Harbour_Nights.txt") << why;
  // The same name again must get a new file with a number and leave the first level untouched.
  const std::string second = createLevel("mylevels", "Harbour Nights", false, why);
  EXPECT_EQ(second, "mylevels/Harbour_Nights-2.txt") << why;
  // Letters of any alphabet stay; a path's signs do not.
  EXPECT_EQ(createLevel("mylevels", "Über/../../x", false, why), "mylevels/Über_______x.txt") << why;
  // A leading dot would make the file hidden, and hidden files are passed over when a pack is
  // read.
  EXPECT_EQ(createLevel("mylevels", ".hidden", false, why), "mylevels/_hidden.txt") << why;
  // With true the file gets the next number in front: the pack's highest is 1, so this becomes
  // 2-Second.txt and sorts last.
  EXPECT_EQ(createLevel("packs/p", "Second", true, why), "packs/p/2-Second.txt") << why;
  // An empty path means failure, and why then tells the reason.
  EXPECT_EQ(createLevel("mylevels", "   ", false, why), "");
  EXPECT_FALSE(why.empty());

  // What a new level holds reads back whole, with its name.
  const LevelData level = readLevelFile(first);
  // The name is stored with its underscore, because with a space the reader would take only
  // "Harbour" as the name.
  EXPECT_EQ(level.name, "Harbour_Nights");
  EXPECT_FALSE(level.report.stoppedEarly);
  EXPECT_TRUE(level.records.empty());
  EXPECT_EQ(names(readPack("packs/p").levels), (std::vector<std::string>{"First", "Second"}));

  const std::string pack = createPack("Night Shift", "Bo", why);
  EXPECT_EQ(pack, "packs/Night_Shift") << why;
  const LevelPack made = readPack(pack);
  // The folder name is altered to suit a path, but the description keeps the name as typed.
  EXPECT_EQ(made.name, "Night Shift");
  EXPECT_EQ(made.author, "Bo");
  // A new pack has a description and no levels yet; being empty is not a problem to report.
  EXPECT_TRUE(made.problems.empty());
  EXPECT_EQ(createPack("Night Shift", "", why), "packs/Night_Shift-2") << why;
}

TEST(LevelLibrary, AFolderThePlayerMayNotWriteOrAFileTheyMayNotReadIsToldNotTrusted) {
  // Root passes over file permissions, so the checks run as the user nobody. This first call only
  // finds out whether that user can get into the temporary folder at all.
  if (velquor_test::runAsNobody(
          [] { return access(fs::temp_directory_path().c_str(), X_OK) == 0 ? 0 : 1; }) != 0)
    GTEST_SKIP() << "the user nobody cannot reach the temporary folder here";
  TempWorkDir dir;
  dir.writeFile("packs/p/pack.info", "Name P\n");
  dir.writeFile("packs/p/1-a.txt", "A Player 0 0 End");
  dir.writeFile("packs/p/2-secret.txt", "S Player 0 0 End");
  // Lets other users enter the work folder; otherwise nobody would fail on the way in and the
  // permissions below would not be what is tested.
  fs::permissions(dir.path(), fs::perms(0755));
  // Set only after the files are written. 0555 allows listing and entering but no new entries.
  fs::permissions("packs", fs::perms(0555));
  fs::permissions("packs/p", fs::perms(0555));
  fs::permissions("packs/p/2-secret.txt", fs::perms::none);
  fs::create_directories("mylevels");
  fs::permissions("mylevels", fs::perms(0555));
  // Each step returns its own number, so a failure shows which one went wrong; 0 means that all
  // passed.
  EXPECT_EQ(velquor_test::runAsNobody([] {
              std::string why;
              // A refusal must both return an empty path and give a reason; either one missing is
              // a failure.
              if (!createLevel("mylevels", "Mine", false, why).empty() || why.empty()) return 1;
              if (!createLevel("packs/p", "Mine", true, why).empty() || why.empty()) return 2;
              if (!createPack("Another", "", why).empty() || why.find("Another") == std::string::npos)
                return 3;
              const LevelPack pack = readPack("packs/p");
              // The unreadable level is left out and named in the problems, while the readable one
              // beside it stays playable.
              if (pack.levels.size() != 1 || !anyHas(pack.problems, "2-secret.txt")) return 4;
              return 0;
            }),
            0);
  // Looks at the folder itself, so a refused level that still left a file behind is caught.
  EXPECT_FALSE(fs::exists("mylevels/Mine.txt"));
}
