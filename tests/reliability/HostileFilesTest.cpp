// Files that are not regular files where the game expects one: a FIFO no one
// writes to, a link to an endless device, a folder. Nothing may wait for a
// writer or read for ever; each is refused with a message naming the file,
// and the editor never saves over what stands in a level's place. Each test
// runs under the guard, so a hang or runaway growth fails it instead of
// stalling the suite.
#include "editor/LevelEditor.h"
#include "engine/Error.h"
#include "play/LevelFile.h"
#include "play/PlayState.h"
#include "reliability/Guard.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

using velquor_test::HeadlessEngine;
using velquor_test::TempWorkDir;

struct Obstacle {
  const char *name;
  std::function<void(const fs::path &)> make;
  std::string why;
};

void PrintTo(const Obstacle &obstacle, std::ostream *out) {
  *out << obstacle.name;
}

const Obstacle obstacles[] = {
    {"Fifo", [](const fs::path &at) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); },
     "a FIFO, not a regular file"},
    {"LinkToDevZero", [](const fs::path &at) { fs::create_symlink("/dev/zero", at); },
     "a device, not a regular file"},
    {"Folder", [](const fs::path &at) { fs::create_directory(at); }, "a folder, not a file"},
};

class LevelObstacleTest : public ::testing::TestWithParam<Obstacle> {};

TEST_P(LevelObstacleTest, ReadsAsNoLevelAndTheEditorNeverSavesOverIt) {
  const Obstacle obstacle = GetParam();
  EXPECT_FINISHES({
    HeadlessEngine hx(velquor_test::headlessOptions(), true,
                      [&](TempWorkDir &dir) { obstacle.make(dir.path() / "levels/Level1.txt"); });
    const LevelData level = readLevelFile("levels/Level1.txt");
    if (level.report.refused != obstacle.why || level.report.missing || !level.records.empty()) std::_Exit(1);

    hx.push(std::make_shared<Zeni::Gamestate_Base>());
    hx.push(std::make_shared<PlayState>(1, 0));
    hx.step(3);
    {
      LevelEditor editor(1);
      if (editor.saveRefused.find("levels/Level1.txt") == std::string::npos ||
          editor.saveRefused.find(obstacle.why) == std::string::npos)
        std::_Exit(2);
      editor.saveLevel();
    } // leaving saves too
    const fs::file_status still = fs::symlink_status("levels/Level1.txt");
    if (fs::is_regular_file(still)) std::_Exit(3);
  });
}

INSTANTIATE_TEST_SUITE_P(InTheLevelsPlace, LevelObstacleTest, ::testing::ValuesIn(obstacles),
                         [](const ::testing::TestParamInfo<Obstacle> &info) { return info.param.name; });

TEST(LevelObstacle, AMissingLevelIsNoObstacle) {
  HeadlessEngine hx;
  {
    LevelEditor editor(1);
    EXPECT_EQ(editor.saveRefused, "");
  }
  EXPECT_TRUE(hx.dir().exists("levels/Level1.txt"));
}

} // namespace
