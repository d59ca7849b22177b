// Saves that fail: the disk filling up in the middle of the write, or the
// temporary file's path taken by a folder. The editor goes on, the old level
// stays byte for byte, and no temporary file is left behind. Each case runs
// in a child process, since the file-size limit that stands in for a full
// disk holds for the whole process.
#include "characters/Civilian.h"
#include "editor/LevelEditor.h"
#include "engine/Events.h"
#include "reliability/Guard.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {

using velquor_test::HeadlessEngine;
using velquor_test::TempWorkDir;

const char *const oldLevel = "Old\nPlayer 50 500\nPlatform 400 560 300 40 Platform\nBoss 900 400\nEnd";

[[noreturn]] void failWith(const std::string &what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::_Exit(1);
}

struct FailingWrite {
  const char *name;
  // Runs after the editor has grown a level far larger than the old file.
  std::function<void(TempWorkDir &)> breakWrites;
  bool temporaryPathTaken;
};

void PrintTo(const FailingWrite &c, std::ostream *out) {
  *out << c.name;
}

const FailingWrite failingWrites[] = {
    {"DiskFullMidway",
     [](TempWorkDir &) {
       // Writes past 1 KiB fail with EFBIG, as on a full disk, instead of raising SIGXFSZ.
       std::signal(SIGXFSZ, SIG_IGN);
       const rlimit limit{1024, 1024};
       setrlimit(RLIMIT_FSIZE, &limit);
     },
     false},
    {"TemporaryPathHeldByAFolder", [](TempWorkDir &dir) { dir.writeFile("levels/Level1.txt.tmp/keep", "x"); },
     true},
};

void saveWhileWritesFail(const FailingWrite &c) {
  HeadlessEngine hx(velquor_test::headlessOptions(), true,
                    [](TempWorkDir &dir) { dir.writeFile("levels/Level1.txt", oldLevel); });
  hx.push(std::make_shared<Zeni::Gamestate_Base>());
  auto editor = std::make_shared<LevelEditor>(1);
  hx.push(editor);
  for (int i = 0; i < 300; ++i)
    editor->characters.push_back(std::make_unique<Civilian>(Vector2(40.0f * i, 300.0f)));
  c.breakWrites(hx.dir());

  const auto oldLevelIntact = [&](const char *after) {
    if (hx.dir().readFile("levels/Level1.txt") != oldLevel)
      failWith(std::string("old level changed after ") + after);
    if (!c.temporaryPathTaken && hx.dir().exists("levels/Level1.txt.tmp"))
      failWith(std::string("temporary file left after ") + after);
  };
  hx.send(Zeni::Event::key_down(Zeni::Key::F5));
  hx.send(Zeni::Event::key_up(Zeni::Key::F5));
  hx.step();
  oldLevelIntact("F5");
  if (editor->characters.size() != 301) failWith("the editor lost its level");

  editor.reset();
  hx.send(Zeni::Event::key_down(Zeni::Key::Escape));
  hx.step();
  oldLevelIntact("leaving the editor");
}

class EditorSaveFailureTest : public ::testing::TestWithParam<FailingWrite> {};

TEST_P(EditorSaveFailureTest, KeepsTheOldLevelAndGoesOn) {
  const FailingWrite c = GetParam();
  EXPECT_FINISHES(saveWhileWritesFail(c));
}

INSTANTIATE_TEST_SUITE_P(Writes, EditorSaveFailureTest, ::testing::ValuesIn(failingWrites),
                         [](const ::testing::TestParamInfo<FailingWrite> &info) { return info.param.name; });

// The same editor with nothing in the way does write the larger level, so
// the cases above fail because of the broken write alone.
TEST(EditorSave, WithoutAFailureTheLargerLevelIsWritten) {
  HeadlessEngine hx(velquor_test::headlessOptions(), true,
                    [](TempWorkDir &dir) { dir.writeFile("levels/Level1.txt", oldLevel); });
  auto editor = std::make_shared<LevelEditor>(1);
  for (int i = 0; i < 300; ++i)
    editor->characters.push_back(std::make_unique<Civilian>(Vector2(40.0f * i, 300.0f)));
  editor->saveLevel();
  EXPECT_GT(hx.dir().readFile("levels/Level1.txt").size(), 1024u);
}

} // namespace
