// The player's progress and records: kept in the player's folder, ordered
// and cut to the ten best, and never lost nor trusted when the file is
// broken or hostile (kept as it is, said in one line, copied beside itself
// before it is replaced); and the figures a won level and a run give them.
#include "characters/Civilian.h"
#include "characters/Enemy.h"
#include "play/GameOver.h"
#include "play/LevelFile.h"
#include "play/PlayState.h"
#include "play/Progress.h"
#include "play/Records.h"
#include "support/TestEnvironment.h"
#include "support/WindowedEngine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

RunRecord run(int score, float seconds, Zeni::Assists assists = {}) {
  RunRecord r;
  r.score = score;
  r.seconds = seconds;
  r.date = "2027-01-04";
  r.assists = assists;
  return r;
}

// An engine in a window (headless runs keep the player's files in memory),
// in a checkout-like folder: the player's files are written in it.
class PlayerFiles : public ::testing::Test {
protected:
  velquor_test::WindowedEngine engine;
  std::string file(const std::string &name) { return engine.dir().readFile(name); }
};

} // namespace

TEST_F(PlayerFiles, ProgressStartsAtLevelOneAndOnlyGrows) {
  EXPECT_EQ(readProgress().reached, 1);
  EXPECT_FALSE(engine.dir().exists(progressFileName)) << "reading writes nothing";
  EXPECT_EQ(reachLevel(2), "");
  EXPECT_EQ(readProgress().reached, 2);
  EXPECT_EQ(reachLevel(1), "");
  EXPECT_EQ(readProgress().reached, 2);
  EXPECT_EQ(reachLevel(3), "");
  EXPECT_EQ(readProgress().reached, 3);
  EXPECT_EQ(readProgress().problem, "");
}

TEST_F(PlayerFiles, RecordsKeepTheTenBestInOrderAndSayWhereARunStands) {
  const std::string table = levelTable(1);
  EXPECT_TRUE(readRecords(table).runs.empty());
  RecordAdded first = addRecord(table, run(100, 60.0f));
  EXPECT_EQ(first.rank, std::optional<std::size_t>(0));
  EXPECT_FALSE(first.bestBefore);
  Zeni::Assists slow;
  slow.game_speed = 50;
  const struct {
    RunRecord run;
    std::optional<std::size_t> rank;
  } adds[] = {
      {run(50, 10.0f), 1},
      {run(100, 30.0f, slow), 0}, // as good, and sooner
      {run(100, 30.0f), 1},       // as good as that: below it
      {run(200, 99.0f), 0},
  };
  for (const auto &a : adds) {
    const RecordAdded added = addRecord(table, a.run);
    EXPECT_EQ(added.rank, a.rank) << a.run.score;
    EXPECT_EQ(added.error, "");
  }
  std::vector<RunRecord> runs = readRecords(table).runs;
  ASSERT_EQ(runs.size(), 5u);
  EXPECT_EQ(runs[0].score, 200);
  EXPECT_EQ(runs[1].assists.game_speed, 50) << "the assists are kept with the run";
  EXPECT_EQ(runs[2], run(100, 30.0f));
  EXPECT_EQ(runs[3], run(100, 60.0f));
  EXPECT_EQ(runs[4].score, 50);
  EXPECT_EQ(addRecord(table, run(300, 1.0f)).bestBefore->score, 200);

  for (int i = 0; i < 10; ++i) addRecord(table, run(1000 + i, 1.0f));
  runs = readRecords(table).runs;
  ASSERT_EQ(runs.size(), recordsKept);
  EXPECT_EQ(runs.front().score, 1009);
  EXPECT_EQ(runs.back().score, 1000);
  EXPECT_FALSE(addRecord(table, run(5, 1.0f)).rank) << "not among the ten";
  // Another table is its own; tables the game does not know stay.
  EXPECT_TRUE(readRecords(gameTable).runs.empty());
}

TEST_F(PlayerFiles, TablesTheGameDoesNotKnowStayWhenTheFileIsWritten) {
  engine.dir().writeFile(recordsFileName,
                         "<records><table name=\"pack-x/level-1\"><run score=\"7\" time=\"1\" "
                         "date=\"2026-12-31\" agents=\"0\" civilians=\"0\" assists=\"\"/></table>"
                         "<note>mine</note></records>");
  EXPECT_EQ(readRecords(levelTable(1)).problem, "");
  addRecord(levelTable(1), run(10, 2.0f));
  EXPECT_NE(file(recordsFileName).find("pack-x/level-1"), std::string::npos);
  EXPECT_NE(file(recordsFileName).find("<note>mine</note>"), std::string::npos);
  EXPECT_FALSE(engine.dir().exists(std::string(recordsFileName) + ".bak"));
}

// A broken or hostile file: said in one line naming it, read as nothing,
// left as it is, and kept beside itself when the game next writes.
TEST_F(PlayerFiles, ABrokenOrHostileFileIsKeptReportedAndCopiedBeforeItIsReplaced) {
  struct Case {
    const char *what;
    std::string contents;
    const char *problem;
  };
  const Case cases[] = {
      {"not XML", "<records><table", "cannot be read"},
      {"another root", "<settings/>", "no <records> element"},
      {"a score that is no number",
       "<records><table name=\"level-1\"><run score=\"1e9x\" time=\"1\" date=\"2027-01-01\" agents=\"0\" "
       "civilians=\"0\" assists=\"\"/></table></records>",
       "cannot be used"},
      {"a time that is no time",
       "<records><table name=\"level-1\"><run score=\"1\" time=\"nan\" date=\"2027-01-01\" agents=\"0\" "
       "civilians=\"0\" assists=\"\"/></table></records>",
       "cannot be used"},
      {"an assist the game has not",
       "<records><table name=\"level-1\"><run score=\"1\" time=\"1\" date=\"2027-01-01\" agents=\"0\" "
       "civilians=\"0\" assists=\"cheat\"/></table></records>",
       "cannot be used"},
      {"too large", "<records>" + std::string(2 << 20, ' ') + "</records>", "larger than"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(engine.dir().path() / recordsFileName);
    for (const auto &e : fs::directory_iterator(engine.dir().path()))
      if (e.path().filename().string().rfind("records.xml.bak", 0) == 0) fs::remove(e.path());
    engine.dir().writeFile(recordsFileName, c.contents);
    const RecordsRead read = readRecords(levelTable(1));
    EXPECT_TRUE(read.runs.empty());
    EXPECT_NE(read.problem.find(c.problem), std::string::npos) << read.problem;
    EXPECT_NE(read.problem.find("records.xml"), std::string::npos) << read.problem;
    EXPECT_EQ(file(recordsFileName), c.contents) << "reading changes nothing";
    EXPECT_EQ(addRecord(levelTable(1), run(5, 1.0f)).error, "");
    EXPECT_EQ(file(std::string(recordsFileName) + ".bak"), c.contents) << "kept before it was replaced";
    EXPECT_EQ(readRecords(levelTable(1)).problem, "");
    EXPECT_EQ(readRecords(levelTable(1)).runs.size(), 1u);
  }
  // The progress file likewise, and a level beyond the game is no level.
  for (const std::string &contents : {std::string("<progress><campaign reached=\"99\"/></progress>"),
                                      std::string("<progress><campaign reached=\"2x\"/>"), std::string("")}) {
    SCOPED_TRACE(contents);
    fs::remove(engine.dir().path() / progressFileName);
    fs::remove(engine.dir().path() / (std::string(progressFileName) + ".bak"));
    engine.dir().writeFile(progressFileName, contents);
    const ProgressRead read = readProgress();
    EXPECT_EQ(read.reached, 1);
    EXPECT_NE(read.problem.find("progress.xml"), std::string::npos) << read.problem;
    EXPECT_EQ(reachLevel(2), "");
    EXPECT_EQ(file(std::string(progressFileName) + ".bak"), contents);
    EXPECT_EQ(readProgress().reached, 2);
  }
}

TEST_F(PlayerFiles, AFolderOrAFifoInTheFilesPlaceIsNeitherReadNorWrittenOver) {
  for (const bool fifo : {false, true}) {
    SCOPED_TRACE(fifo ? "FIFO" : "folder");
    const fs::path place = engine.dir().path() / recordsFileName;
    fs::remove_all(place);
    if (fifo)
      ASSERT_EQ(mkfifo(place.c_str(), 0644), 0);
    else
      fs::create_directory(place);
    const RecordsRead read = readRecords(gameTable);
    EXPECT_NE(read.problem.find(fifo ? "FIFO" : "folder"), std::string::npos) << read.problem;
    EXPECT_NE(addRecord(gameTable, run(1, 1.0f)).error, "");
    EXPECT_EQ(fifo ? fs::is_fifo(place) : fs::is_directory(place), true);
  }
}

// A won level gives the picture its figures: the level's own score (not
// what was carried in), its time, the agents killed, each civilian the
// player hurt once, and its place among the level's best; the progress
// reaches the next level.
TEST_F(PlayerFiles, AWonLevelGivesItsFiguresAndTheNextLevelIsReached) {
  Zeni::get_Game().push_state(std::make_shared<Zeni::Gamestate_Base>());
  engine.dir().writeFile(levelFileName(1),
                         "Test Player 100 500 Platform 400 600 2000 40 Platform Boss 5000 400 End");
  auto ps = std::make_shared<PlayState>(1, 300);
  Zeni::get_Game().push_state(ps);
  engine.step(5);
  ps->player->hurtTimer = 3.0f;
  const Vector2 far(3000.0f, 400.0f);
  auto &agent = *ps->characters.emplace_back(std::make_unique<Enemy>(far));
  auto &civilian = *ps->characters.emplace_back(std::make_unique<Civilian>(far + Vector2(0.0f, -1000.0f)));
  agent.body->health = 1;
  for (Player *target : {&agent, &civilian, &civilian}) {
    target->hurtTimer = 3.0f;
    ps->projectiles.push_back(std::make_unique<Projectile>(target->body->position, false, 0,
                                                           ps->player->ref(), Player::PlayerKind));
    ps->resolveProjectiles(0.0f);
  }
  const int gained = ps->score - 300;
  for (const auto &c : ps->characters)
    if (c->kind == Player::BossKind) c->toRemove = true;
  const float clock = ps->elapsedTime;
  engine.step();
  const auto *picture = dynamic_cast<GameOver *>(Zeni::get_Game().top_state().get());
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(picture->run, nullptr);
  ASSERT_EQ(picture->run->levels.size(), 1u);
  const LevelResult &result = picture->run->levels[0];
  EXPECT_EQ(result.run.score, gained);
  EXPECT_NEAR(result.run.seconds, clock + 0.016f, 1e-4f);
  EXPECT_EQ(result.run.agents, 1);
  EXPECT_EQ(result.run.civilians, 1);
  EXPECT_EQ(result.record.rank, std::optional<std::size_t>(0));
  EXPECT_EQ(readRecords(levelTable(1)).runs.at(0).score, gained);
  EXPECT_EQ(readProgress().reached, 2);
  // Drawn on the picture.
  Zeni::get_Video().record_draws = true;
  engine.step();
  std::vector<std::string> texts;
  for (const Zeni::Text_Record &t : Zeni::get_Video().texts) texts.push_back(t.text);
  for (const std::string &wanted :
       {std::string("Agents defeated"), std::to_string(gained), std::string("A new best for this level!")})
    EXPECT_NE(std::find(texts.begin(), texts.end(), wanted), texts.end()) << wanted;
  Zeni::get_Game().clear();
}

// Headless, as with the settings, the player's files are neither read nor
// written: a scripted run does not depend on the runs before it.
TEST(PlayerFilesHeadless, AreKeptInMemoryForTheRunOnly) {
  velquor_test::HeadlessEngine engine;
  engine.dir().writeFile(progressFileName, "<progress><campaign reached=\"3\"/></progress>");
  EXPECT_EQ(readProgress().reached, 1);
  EXPECT_EQ(reachLevel(2), "");
  EXPECT_EQ(readProgress().reached, 2);
  EXPECT_EQ(addRecord(gameTable, run(1, 1.0f)).error, "");
  EXPECT_EQ(readRecords(gameTable).runs.size(), 1u);
  EXPECT_EQ(engine.dir().readFile(progressFileName), "<progress><campaign reached=\"3\"/></progress>");
  EXPECT_FALSE(engine.dir().exists(recordsFileName));
}
