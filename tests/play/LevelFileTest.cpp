/*
 * Checks the level format from both sides: text is parsed into a LevelData, objects are turned
 * into records and written out, and a round trip joins the two. Most reading tests go through
 * read() and compare the record keywords as one string, so a lost, extra or reordered record shows
 * at once. When reading stops early, the records completed before that point stay and the report
 * says where and why. Tests that build characters need a HeadlessEngine alive first; those with
 * only platforms and packs do not.
 */
#include "play/LevelFile.h"
#include "play/LevelObjects.h"

#include "characters/Boss.h"
#include "characters/Civilian.h"
#include "characters/Enemy.h"
#include "support/TestEnvironment.h"
#include "world/HealthPack.h"
#include "world/Platform.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Parses from memory with no limits passed, so the defaults of readLevel apply.
LevelData read(const std::string &text) {
  std::istringstream in(text);
  return readLevel(in);
}

// Joins the keywords in record order with single spaces; a level without records gives "", which
// the stop cases use to say that nothing was kept.
std::string keywords(const LevelData &level) {
  std::string out;
  for (const LevelRecord &record : level.records) out += (out.empty() ? "" : " ") + record.keyword;
  return out;
}

TEST(LevelFile, ReadsNamePlayerAndEveryKindOfRecord) {
  const LevelData level = read("Level1\nPlayer 50 500\nPlatform 400 560 300 40 Stone\nCivilian 300 450\n"
                               "Enemy 620 450\nBoss 900 400\nHealthPack 500 500\nEnd");
  EXPECT_EQ(level.name, "Level1");
  EXPECT_FLOAT_EQ(level.playerStart.x, 50.0f);
  EXPECT_FLOAT_EQ(level.playerStart.y, 500.0f);
  // An assertion that ends the test, because the lines below index the records and would run past
  // the end of a shorter list.
  ASSERT_EQ(keywords(level), "Platform Civilian Enemy Boss HealthPack");
  // The four numbers after Platform are position x and y, then width and height, with the texture
  // name last.
  const LevelRecord &platform = level.records[0];
  EXPECT_FLOAT_EQ(platform.position.x, 400.0f);
  EXPECT_FLOAT_EQ(platform.position.y, 560.0f);
  EXPECT_FLOAT_EQ(platform.size.x, 300.0f);
  EXPECT_FLOAT_EQ(platform.size.y, 40.0f);
  EXPECT_EQ(platform.texture, "Stone");
  EXPECT_FLOAT_EQ(level.records[3].position.x, 900.0f);
  EXPECT_FLOAT_EQ(level.records[3].position.y, 400.0f);
}

struct StopCase {
  const char *what;
  const char *text;
  // The keywords of the records that must survive the stop, as keywords() joins them.
  const char *records;
};

TEST(LevelFile, StopsReadingWhereTheFormatEnds) {
  // A record is kept whole or not at all. In "Enemy 1 1 Civilian 3 x Boss 4 4" the x spoils the
  // Civilian, and the sound Boss after it is never reached, so only Enemy is left. 1e39 is
  // unreadable because the largest float is about 3.4e38.
  const StopCase cases[] = {
      {"only a name, a player and End", "L Player 1 2 End", ""},
      {"unknown keyword keeps the records before it", "L Player 1 2 Enemy 1 1 Goblin 5 5 Civilian 3 3 End",
       "Enemy"},
      {"keywords are case-sensitive", "L Player 1 2 Enemy 1 1 enemy 5 5 End", "Enemy"},
      {"a number where a keyword belongs", "L Player 1 2 Enemy 1 1 42 Civilian 3 3", "Enemy"},
      {"an unreadable number drops its record", "L Player 1 2 Enemy 1 1 Civilian 3 x Boss 4 4", "Enemy"},
      {"a platform without its texture name", "L Player 1 2 Enemy 1 1 Platform 1 2 3 4", "Enemy"},
      {"a platform with a bad size", "L Player 1 2 Platform 1 2 big 4 T Enemy 1 1", ""},
      {"no End ends at the end of the file", "L Player 1 2 Enemy 1 1 HealthPack 2 2", "Enemy HealthPack"},
      {"no End with trailing whitespace", "L Player 1 2 Enemy 1 1\n\n  \t", "Enemy"},
      {"tokens after End are ignored", "L Player 1 2 Boss 1 1 End Enemy 5 5 Civilian 1 1", "Boss"},
      {"an overflowing number is unreadable", "L Player 1 2 Boss 1 1 Enemy 1e39 0 End", "Boss"},
      {"inf and nan are unreadable", "L Player 1 2 Boss 1 1 Enemy inf 0 Civilian nan 0 End", "Boss"},
  };
  for (const StopCase &c : cases) {
    EXPECT_EQ(keywords(read(c.text)), c.records) << c.what;
  }
}

struct ReportCase {
  const char *text;
  bool stoppedEarly;
  // Both count from 1 at an early stop and are 0 when there was none.
  int line, column;
  const char *token;
  const char *reason;
};

// What a caller is told about where reading stopped, for the typos people
// make; a level read to "End" or to a clean end of the file reports nothing.
TEST(LevelFile, ReportsTheLineColumnTokenAndReasonOfAnEarlyStop) {
  // The column is that of the offending token, not of its record: in "  Boss 9 9 Enemy 1e39 0" two
  // spaces, Boss with its numbers and Enemy fill columns 1 to 17, so 1e39 is at 18. A record cut
  // short by the end of the file has no bad token to show, so its keyword is reported instead. A
  // carriage return before the line feed does not add a line.
  const ReportCase cases[] = {
      {"L\nPlayer 1 2\nCivilian 3 4\nEnd\nanything", false, 0, 0, "", ""},
      {"L\nPlayer 1 2\nCivilian 3 4", false, 0, 0, "", ""},
      {"L\nPlayer 1 2\nCivilain 3 4\nBoss 5 6\nEnd", true, 3, 1, "Civilain", "unknown keyword"},
      {"L\nPlayer 1 2\n  Boss 9 9 Enemy 1e39 0\nEnd", true, 3, 18, "1e39", "a number out of range"},
      {"L\nPlayer 1 2\nEnemy 0x10 5\nEnd", true, 3, 7, "0x10", "not a number"},
      {"L\nPlayer 1 2\nPlatform 1 2 3 4", true, 3, 1, "Platform",
       "a record cut short by the end of the file"},
      {"L\r\nPlayer one 2\r\nEnd", true, 2, 8, "one", "not a number"},
      // A number is the whole token: never its first digits.
      {"L\nPlayer 1 2\nPlatform 400 200 300 0x28 Platform\nEnd", true, 3, 22, "0x28", "not a number"},
      {"L\nPlayer 1 2\nCivilian 3 0x10\nEnd", true, 3, 12, "0x10", "not a number"},
      {"L\nPlayer 1 2\nBoss 4.5.6 1\nEnd", true, 3, 6, "4.5.6", "not a number"},
      {"L\nPlayer 47o 2\nEnd", true, 2, 8, "47o", "not a number"},
  };
  for (const ReportCase &c : cases) {
    SCOPED_TRACE(c.text);
    const LevelReadReport report = read(c.text).report;
    EXPECT_EQ(report.stoppedEarly, c.stoppedEarly);
    EXPECT_EQ(report.line, c.line);
    EXPECT_EQ(report.column, c.column);
    EXPECT_EQ(report.token, c.token);
    EXPECT_EQ(report.reason, c.reason);
  }
}

// Notes after End are the file's: kept as they stand for the writer's
// caller to put back; nothing is kept when reading stopped before End.
TEST(LevelFile, TheTextAfterEndIsKeptAsItStands) {
  EXPECT_EQ(read("L Player 1 2 End").afterEnd, "");
  // Kept from the very next character after End, line break included, so that putting it back adds
  // and loses nothing.
  EXPECT_EQ(read("L Player 1 2 End\n").afterEnd, "\n");
  EXPECT_EQ(read("L Player 1 2 Boss 3 4 End\n\n# notes: Boss 5 6\r\n").afterEnd, "\n\n# notes: Boss 5 6\r\n");
  // "Bosss" stops the reading before End is seen, so the notes do not count as text after it.
  EXPECT_EQ(read("L Player 1 2 Bosss 3 4 End notes").afterEnd, "");
}

TEST(LevelFile, RecordsSplitAcrossLinesOrJoinedReadTheSame) {
  const LevelData joined = read("L Player 1 2 Platform 10 20 30 40 Ground Enemy 5 6 End");
  // Mixes tabs, blank lines, breaks inside a record and a carriage return between a number and the
  // texture name; all of it is only space between tokens.
  const LevelData split = read("L\n\tPlayer\n1\n 2\nPlatform 10\n20 30\n\n40\r\nGround Enemy\n5 6\nEnd\n");
  // Must hold before the loop, which uses the joined level's count to index the split one.
  ASSERT_EQ(keywords(split), keywords(joined));
  for (std::size_t i = 0; i < joined.records.size(); ++i) {
    EXPECT_FLOAT_EQ(split.records[i].position.x, joined.records[i].position.x);
    EXPECT_FLOAT_EQ(split.records[i].position.y, joined.records[i].position.y);
    EXPECT_FLOAT_EQ(split.records[i].size.x, joined.records[i].size.x);
    EXPECT_EQ(split.records[i].texture, joined.records[i].texture);
  }
}

// Another record in the player's place would be taken for the start and
// lost on saving: reading stops there, with nothing read.
TEST(LevelFile, TheFirstRecordMustBeThePlayersStart) {
  // Even End is refused here, so a level without a player is never taken as complete. The
  // lower-case "player" shows that this keyword is matched by case too.
  const ReportCase cases[] = {
      {"L\nBoss 5000 450\nEnd", true, 2, 1, "Boss", "not the player's start, \"Player\""},
      {"L\nPlyer 1 2\nCivilian 1 1", true, 2, 1, "Plyer", "not the player's start, \"Player\""},
      {"L player 1 2", true, 1, 3, "player", "not the player's start, \"Player\""},
      {"L End", true, 1, 3, "End", "not the player's start, \"Player\""},
  };
  for (const ReportCase &c : cases) {
    SCOPED_TRACE(c.text);
    const LevelData level = read(c.text);
    EXPECT_TRUE(level.records.empty());
    // The Boss case has 5000 as its x; a zero here shows that it was not taken for the player's
    // start.
    EXPECT_EQ(level.playerStart.x, 0.0f);
    EXPECT_EQ(level.report.stoppedEarly, c.stoppedEarly);
    EXPECT_EQ(level.report.line, c.line);
    EXPECT_EQ(level.report.column, c.column);
    EXPECT_EQ(level.report.token, c.token);
    EXPECT_EQ(level.report.reason, c.reason);
  }
}

TEST(LevelFile, NothingReadableGivesAnEmptyLevelAtTheOrigin) {
  // A start counts only when both numbers are readable: "L Player 5" has a good x but no y, and x
  // still stays 0.
  for (const char *text : {"", "   \n", "OnlyAName", "L Player 5", "L Player five 6"}) {
    const LevelData level = read(text);
    EXPECT_TRUE(level.records.empty()) << text;
    EXPECT_FLOAT_EQ(level.playerStart.x, 0.0f) << text;
    EXPECT_FLOAT_EQ(level.playerStart.y, 0.0f) << text;
  }
}

TEST(LevelFile, AFileThatCannotBeOpenedGivesAnEmptyLevel) {
  velquor_test::TempWorkDir dir;
  const LevelData missing = readLevelFile("levels/Level9.txt");
  EXPECT_EQ(missing.name, "");
  EXPECT_TRUE(missing.records.empty());
  EXPECT_FLOAT_EQ(missing.playerStart.x, 0.0f);
  // A file that is not there sets missing and leaves refused empty; one that is there but cannot
  // be read as a level does the reverse. Callers can so tell a level not yet made from one in
  // trouble.
  EXPECT_TRUE(missing.report.missing);
  EXPECT_EQ(missing.report.refused, "");
  // Relies on the fresh work folder already having a levels folder in it.
  const LevelData directory = readLevelFile("levels");
  EXPECT_TRUE(directory.records.empty());
  EXPECT_FALSE(directory.report.missing);
  EXPECT_NE(directory.report.refused, "");
}

// The number is written without padding, and the path is relative to the current folder.
TEST(LevelFile, FileNamesFollowTheLevelNumber) {
  EXPECT_EQ(levelFileName(1), "levels/Level1.txt");
  EXPECT_EQ(levelFileName(12), "levels/Level12.txt");
}

// Six significant digits where they are exact, as the levels have always
// been written; as many as it takes where they are not, so nothing moves.
TEST(LevelFile, WritesTheExactLayoutWithNumbersThatReadBackExactly) {
  // The values sit on both sides of the six-digit rule: 560.5 fits, while 1234567 would become
  // 1.23457e+06 and 3.14159265f would become 3.14159, each a different float. They need seven and
  // eight digits.
  std::vector<std::unique_ptr<Platform>> platforms;
  platforms.push_back(std::make_unique<Platform>(Vector2(400.0f, 560.5f), Vector2(300.0f, 0.5f), "Platform"));
  platforms.push_back(
      std::make_unique<Platform>(Vector2(1234567.0f, -0.000012345f), Vector2(1.0f, 2.0f), "Stone"));
  std::vector<std::unique_ptr<HealthPack>> packs;
  packs.push_back(std::make_unique<HealthPack>(Vector2(500.0f, 3.14159265f)));
  std::ostringstream out;
  writeLevel(out, "Level1", Vector2(50.0f, 500.0f), levelRecords(platforms, {}, packs));
  // Also fixes the order, platforms before packs, and that no line break follows End.
  EXPECT_EQ(out.str(), "Level1\n"
                       "Player 50 500\n"
                       "Platform 400 560.5 300 0.5 Platform\n"
                       "Platform 1234567 -1.2345e-05 1 2 Stone\n"
                       "HealthPack 500 3.1415927\n"
                       "End");
}

// Characters need the engine's colour database for their shirts.
TEST(LevelFile, WriteThenReadGivesTheSameObjectsInOrderExactly) {
  // Declared first, so it is there before the characters are built and is destroyed after them.
  velquor_test::HeadlessEngine engine;
  std::vector<std::unique_ptr<Platform>> platforms;
  // A third has no exact decimal form: six digits would write 0.333333, which reads back as
  // another float.
  platforms.push_back(
      std::make_unique<Platform>(Vector2(1.0f / 3.0f, 560.0f), Vector2(300.25f, 40.0f), "Ground"));
  platforms.push_back(std::make_unique<Platform>(Vector2(-20.0f, 10.0f), Vector2(5.0f, 6.0f), "Platform"));
  std::vector<std::unique_ptr<Player>> characters;
  characters.push_back(std::make_unique<Enemy>(Vector2(620.0f, 450.0f)));
  characters.push_back(std::make_unique<Civilian>(Vector2(300.0f, 450.0f)));
  characters.push_back(std::make_unique<Boss>(Vector2(900.0f, 400.0f)));
  characters.push_back(std::make_unique<Player>(Vector2(1.0f, 1.0f))); // no keyword: left out
  std::vector<std::unique_ptr<HealthPack>> packs;
  packs.push_back(std::make_unique<HealthPack>(Vector2(500.0f, 123456.789f)));

  // One stream serves both sides, so the reader gets exactly the bytes the writer made.
  std::stringstream file;
  writeLevel(file, "Castle", Vector2(50.0f, 500.0f), levelRecords(platforms, characters, packs));
  const LevelData level = readLevel(file);

  EXPECT_EQ(level.name, "Castle");
  EXPECT_FLOAT_EQ(level.playerStart.x, 50.0f);
  // With the plain Player left out, records 2 to 4 match characters 0 to 2 and the pack is record
  // 5; the indices below depend on it.
  ASSERT_EQ(keywords(level), "Platform Platform Enemy Civilian Boss HealthPack");
  // Exact equality on purpose: a comparison with tolerance could hide a lost last digit.
  EXPECT_EQ(level.records[0].position.x, 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(level.records[0].size.x, 300.25f);
  EXPECT_EQ(level.records[0].texture, "Ground");
  EXPECT_EQ(level.records[1].texture, "Platform");
  EXPECT_FLOAT_EQ(level.records[1].position.x, -20.0f);
  // The expected value comes from the body rather than from the constructor's arguments, so the
  // test holds even if a character places its body differently.
  EXPECT_FLOAT_EQ(level.records[2].position.x, characters[0]->body->position.x);
  EXPECT_FLOAT_EQ(level.records[2].position.y, characters[0]->body->position.y);
  EXPECT_FLOAT_EQ(level.records[4].position.x, characters[2]->body->position.x);
  // Six digits would have written 123457 and moved the pack by about a fifth of a unit.
  EXPECT_EQ(level.records[5].position.y, 123456.789f);
}

} // namespace

// A civilian may name its shirt after its position; without one nothing
// more is written, so levels without shirts keep their bytes.
TEST(LevelFile, ACivilianMayNameItsShirtAndKeepsItWhenWritten) {
  // After a civilian's position the next token may be a shirt or the next record's keyword. The
  // second civilian has no shirt and is followed directly by another Civilian, which must not be
  // swallowed.
  const LevelData level = read("L Player 0 0\nCivilian 1 2 yellow Civilian 3 4\nCivilian 5 6 orange\n"
                               "Enemy 7 8 HealthPack 9 10\nEnd");
  ASSERT_EQ(keywords(level), "Civilian Civilian Civilian Enemy HealthPack");
  // The shirt is held as a number, 1 for yellow and 3 for orange, and -1 means that none was
  // named.
  EXPECT_EQ(level.records[0].shirt, 1);
  EXPECT_EQ(level.records[1].shirt, -1);
  EXPECT_EQ(level.records[2].shirt, 3);
  std::ostringstream out;
  // Writes the records just read, so the -1 of the second civilian must come out as no word at
  // all.
  writeLevel(out, level.name, level.playerStart, level.records);
  EXPECT_EQ(out.str(), "L\nPlayer 0 0\nCivilian 1 2 yellow\nCivilian 3 4\nCivilian 5 6 orange\nEnemy 7 8\n"
                       "HealthPack 9 10\nEnd");
  // Only civilians wear shirts, and the names are lower case: anything else
  // is a keyword, and reading stops at an unknown one.
  const LevelData odd = read("L Player 0 0 Enemy 1 2 red Civilian 3 4 Yellow End");
  // Enemy 1 2 is already whole when "red" is met, so it stays and the stop falls on "red".
  EXPECT_EQ(keywords(odd), "Enemy");
  EXPECT_TRUE(odd.report.stoppedEarly);
  EXPECT_EQ(odd.report.token, "red");
}
