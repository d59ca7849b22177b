// Replays the fuzzers' committed corpus (tests/fuzz/corpus, where inputs that
// once failed are kept) and the shipped levels through the fuzzers' checks,
// so every build tests them without the fuzzing tool chain.
#include "fuzz/LevelChecks.h"
#include "fuzz/SettingsChecks.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::vector<fs::path> corpus() {
  std::vector<fs::path> files;
  for (const fs::path &dir :
       {fs::path(VELQUOR_SOURCE_DIR) / "tests/fuzz/corpus", fs::path(VELQUOR_DATA_DIR) / "levels"})
    if (fs::exists(dir))
      for (const auto &entry : fs::directory_iterator(dir))
        if (entry.is_regular_file()) files.push_back(entry.path());
  return files;
}

std::string contents(const fs::path &file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(FuzzCorpus, EveryInputReadsAndRoundTripsThroughTheEditor) {
  const std::vector<fs::path> files = corpus();
  ASSERT_FALSE(files.empty());
  velquor_test::HeadlessEngine hx;
  for (const fs::path &file : files) {
    SCOPED_TRACE(file.string());
    const std::string bytes = contents(file);
    EXPECT_EQ(level_checks::checkReader(bytes), "");
    EXPECT_EQ(level_checks::checkReader(bytes, level_checks::smallLimits), "");
    EXPECT_EQ(level_checks::checkEditorRoundTrip(bytes, true), "");
  }
}

// The fuzzer's property that a file not read to its end is backed up whole,
// on files larger than any the fuzzer makes: a typo early in 200 KB, and one
// at the end of them.
TEST(FuzzCorpus, AFileNotReadToItsEndIsBackedUpWholeHoweverLarge) {
  velquor_test::HeadlessEngine hx;
  std::string records;
  for (int i = 0; records.size() < 200 * 1024; ++i)
    records += "Civilian " + std::to_string(40 * i) + " 300\n";
  for (const std::string &bytes : {"Big\nPlayer 50 500\nCivilain 3 4\n" + records + "End",
                                   "Big\nPlayer 50 500\n" + records + "Bosss 900 400\nEnd"}) {
    EXPECT_EQ(level_checks::checkEditorRoundTrip(bytes, false), "");
    EXPECT_EQ(hx.dir().readFile("levels/Level1.txt.bak"), bytes);
  }
}

TEST(FuzzCorpus, EverySettingsInputIsWrittenSoThatItReadsBack) {
  velquor_test::TempWorkDir dir(false);
  int inputs = 0;
  for (const auto &entry :
       fs::directory_iterator(fs::path(VELQUOR_SOURCE_DIR) / "tests/fuzz/settings-corpus")) {
    SCOPED_TRACE(entry.path().string());
    EXPECT_EQ(settings_checks::checkSettingsRoundTrip(contents(entry.path()), "settings.xml"), "");
    ++inputs;
  }
  EXPECT_GT(inputs, 0);
}

} // namespace
