// Bounds on what the level reader takes in: a token longer than the bound,
// more records than the bound and more text than the bound stop reading there,
// as a bad token does, with the report saying which bound and where; nothing
// of the token or record that crossed it is kept.
#include "play/LevelFile.h"

#include "reliability/Guard.h"

#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>
#include <string>

namespace {

LevelData read(const std::string &text, const LevelLimits &limits = LevelLimits()) {
  std::istringstream in(text);
  return readLevel(in, limits);
}

struct BoundCase {
  const char *what;
  std::string text;
  LevelLimits limits;
  std::string name;
  std::size_t records;
  int line, column;
  std::string token;
  std::string reason;
};

TEST(LevelBounds, StopAtTheBoundAsAtABadToken) {
  const std::string k4 = std::string(4096, 'k');
  const LevelLimits shortTokens{8, 100, 4096}, twoRecords{4096, 2, 4096}, shortText{4096, 100, 36};
  const BoundCase cases[] = {
      {"a name of exactly the bound is kept", k4 + " Player 1 2 Boss 3 4 End", {}, k4, 1, 0, 0, "", ""},
      {"a texture of exactly the bound is kept",
       "L Player 1 2 Platform 1 2 3 4 " + k4 + " End",
       {},
       "L",
       1,
       0,
       0,
       "",
       ""},
      {"a name one byte over",
       k4 + "k Player 1 2 Boss 3 4 End",
       {},
       "",
       0,
       1,
       1,
       k4,
       "a token longer than 4096 bytes"},
      {"a texture one byte over drops its record",
       "L\nPlayer 1 2\nBoss 3 4\nPlatform 1 2 3 4 " + k4 + "k End",
       {},
       "L",
       1,
       4,
       18,
       k4,
       "a token longer than 4096 bytes"},
      {"a number one byte over",
       "L\nPlayer 1 2\nEnemy 5 " + std::string(4097, '7') + "\nEnd",
       {},
       "L",
       0,
       3,
       9,
       std::string(4096, '7'),
       "a token longer than 4096 bytes"},
      // What follows End is kept for saving, so a part that does not fit
      // is a stop like any other (the editor then backs the file up).
      {"an overlong token after End",
       "L Player 1 2 End " + k4 + "k",
       {},
       "L",
       0,
       1,
       18,
       k4,
       "a token longer than 4096 bytes"},
      {"an overlong keyword between records", "L Player 1 2 Boss 3 4 Bossssssss 5 6", shortTokens, "L", 1, 1,
       23, "Bossssss", "a token longer than 8 bytes"},
      {"records up to the bound are kept", "L Player 1 2 Boss 3 4 Enemy 5 6 End", twoRecords, "L", 2, 0, 0,
       "", ""},
      {"one record over the bound", "L\nPlayer 1 2\nBoss 3 4\nEnemy 5 6\nHealthPack 7 8\nEnd", twoRecords,
       "L", 2, 5, 1, "HealthPack", "more than 2 records"},
      {"text over the bound", "L Player 1 2 Boss 3 4 Enemy 5 6 Civilian 7 8 End", shortText, "L", 2, 1, 33,
       "Civil", "more than 36 bytes"},
  };
  for (const BoundCase &c : cases) {
    SCOPED_TRACE(c.what);
    const LevelData level = read(c.text, c.limits);
    EXPECT_EQ(level.name, c.name);
    EXPECT_EQ(level.records.size(), c.records);
    EXPECT_EQ(level.report.stoppedEarly, !c.reason.empty());
    EXPECT_EQ(level.report.line, c.line);
    EXPECT_EQ(level.report.column, c.column);
    EXPECT_EQ(level.report.token, c.token);
    EXPECT_EQ(level.report.reason, c.reason);
  }
}

// A source that never ends: a start, then a pattern for ever.
class Endless : public std::streambuf {
public:
  Endless(std::string start, const std::string &pattern) : start_(std::move(start)) {
    for (int i = 0; i < 4096; ++i) block_ += pattern;
    setg(start_.data(), start_.data(), start_.data() + start_.size());
  }

protected:
  int_type underflow() override {
    setg(block_.data(), block_.data(), block_.data() + block_.size());
    return traits_type::to_int_type(block_[0]);
  }

private:
  std::string start_, block_;
};

TEST(LevelBounds, EndlessStreamsStopWithinBoundedMemory) {
  // The guard's resident-memory check fails the test long before an unbounded
  // reader would take the machine down.
  EXPECT_FINISHES({
    Endless zeros("", std::string(1, '\0'));
    std::istream endlessToken(&zeros);
    const LevelData token = readLevel(endlessToken);
    if (token.report.reason != "a token longer than 4096 bytes" || !token.name.empty()) std::_Exit(1);

    Endless crowd("Crowd Player 0 0\n", "Boss 1 2 ");
    std::istream endlessRecords(&crowd);
    const LevelData records = readLevel(endlessRecords);
    if (records.records.size() != 100000 || records.report.reason != "more than 100000 records")
      std::_Exit(2);

    Endless blank("Blank Player 0 0 ", " \n");
    std::istream endlessWhitespace(&blank);
    const LevelData whitespace = readLevel(endlessWhitespace);
    if (whitespace.report.reason != "more than 67108864 bytes") std::_Exit(3);
  });
}

} // namespace
