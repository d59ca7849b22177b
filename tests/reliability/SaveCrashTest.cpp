// Saves killed midway, many times: an editor in a child process saves a level
// over and over (or once, stopped just before its n-th system call, for
// every n), and the child is killed. Whatever moment it dies, the level file
// is a whole old or new level; or, for a save that rewrites the file in
// place (its folder refuses new files), a complete copy of the new level is
// in the recovery folder and the editor names it on opening. Writes are cut
// into small pieces, so that a stop can fall inside a rewrite.
#include "editor/LevelEditor.h"
#include "engine/Timer.h"
#include "reliability/Guard.h"
#include "support/SystemCallShim.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using velquor_test::HeadlessEngine;
using velquor_test::TempWorkDir;

namespace {

std::string oldLevel() {
  std::string text = "Old\nPlayer 50 500\nPlatform 400 560 300 40 Platform\n";
  for (int i = 0; i < 1500; ++i) text += "Civilian " + std::to_string(40 * i) + " 300\n";
  return text + "Boss 900 400\nEnd";
}

std::vector<std::string> filesIn(const fs::path &folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The editor's level with 400 health packs more; the child's second state.
void addPacks(LevelEditor &editor) {
  for (int i = 0; i < 400; ++i) {
    LevelEditor::Edit add;
    add.kind = LevelEditor::Edit::Kind::Insert;
    add.group = LevelEditor::Group::HealthPacks;
    add.index = editor.healthPacks.size();
    add.after.keyword = "HealthPack";
    add.after.position = Vector2(30.0f * i, 200.0f);
    editor.applyEdit(add);
  }
}

struct Mode {
  const char *name;
  bool inPlace; // the folder refuses new files: the child saves as nobody
};

class SaveCrash : public ::testing::TestWithParam<Mode> {
protected:
  void SetUp() override {
    if (GetParam().inPlace) {
      const pid_t probe = fork();
      if (probe == 0)
        _exit(setuid(65534) == 0 && access(fs::temp_directory_path().c_str(), X_OK) == 0 ? 0 : 1);
      int status = 0;
      waitpid(probe, &status, 0);
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        GTEST_SKIP() << "the user nobody cannot reach the temporary folder here";
    }
    hx = std::make_unique<HeadlessEngine>();
    old = oldLevel();
    reset();
    {
      // The two texts the child saves, as the editor writes them.
      LevelEditor editor(1);
      oldText = editor.levelText();
      addPacks(editor);
      newText = editor.levelText();
    }
    reset(); // leaving the editor saved its level
    fs::create_directory("recovery");
    if (GetParam().inPlace) {
      fs::permissions(hx->dir().path(), fs::perms(0755));
      fs::permissions("recovery", fs::perms(0777));
      fs::permissions("levels", fs::perms(0555));
    }
  }
  void TearDown() override {
    std::error_code ignored;
    fs::permissions("levels", fs::perms(0755), ignored);
  }

  void reset() {
    std::error_code ignored;
    fs::permissions("levels", fs::perms(0755), ignored);
    hx->dir().writeFile("levels/Level1.txt", old);
    fs::permissions("levels/Level1.txt", fs::perms(0666));
    if (GetParam().inPlace) fs::permissions("levels", fs::perms(0555));
  }

  // A child that opens the editor, tells the parent it is ready through the
  // pipe, and saves: once, stopped before its stopAt-th call (0: never), or
  // over and over until it is killed.
  pid_t saver(int ready, int stopAt) {
    const pid_t child = fork();
    if (child != 0) return child;
    if (GetParam().inPlace && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
    LevelEditor editor(1);
    addPacks(editor);
    velquor_test::shim::arm();
    velquor_test::shim::shortWrites(4096);
    if (stopAt > 0) velquor_test::shim::failCall("any", stopAt, 0, 42);
    if (write(ready, "r", 1) != 1) _exit(91);
    for (;;) {
      editor.saveLevel();
      if (stopAt >= 0) _exit(0);
    }
  }

  // What a kill left; empty when it is sound.
  std::string check() {
    const std::string level = hx->dir().readFile("levels/Level1.txt");
    const bool whole = level == old || level == oldText || level == newText;
    std::vector<std::string> recovered = filesIn("recovery");
    if (!GetParam().inPlace) {
      if (!whole) return "the level is neither old nor new";
      return "";
    }
    if (whole) return "";
    // Torn: the new text is whole in the recovery folder, and the editor
    // says where on opening.
    if (std::find(recovered.begin(), recovered.end(), "Level1.txt.saving") == recovered.end())
      return "a torn level without its copy in the recovery folder";
    if (hx->dir().readFile("recovery/Level1.txt.saving") != newText) return "the copy is not the new level";
    LevelEditor opened(1);
    bool named = false;
    for (const std::string &finding : opened.openFindings())
      named = named || finding.find("recovery/Level1.txt.unfinished") != std::string::npos;
    if (!named) return "the editor does not name the copy";
    if (hx->dir().readFile("recovery/Level1.txt.unfinished") != newText) return "the named copy is not whole";
    ++torn;
    return "";
  }

  void cleanRecovery() {
    for (const std::string &name : filesIn("recovery")) fs::remove(fs::path("recovery") / name);
  }

  std::unique_ptr<HeadlessEngine> hx;
  std::string old, oldText, newText;
  int torn = 0;
};

void PrintTo(const Mode &mode, std::ostream *out) {
  *out << mode.name;
}

// Stopped before each system call of one save in turn: every state a crash
// can leave between two steps.
TEST_P(SaveCrash, StoppedBeforeEachStepLeavesAWholeLevelOrANamedCopy) {
  int calls = 0;
  {
    // A whole save, counted.
    const pid_t child = fork();
    if (child == 0) {
      if (GetParam().inPlace && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
      LevelEditor editor(1);
      addPacks(editor);
      velquor_test::shim::arm();
      velquor_test::shim::shortWrites(4096);
      const bool saved = editor.saveLevel();
      const int n = velquor_test::shim::count("any");
      _exit(saved ? std::min(n, 250) : 251);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    calls = WEXITSTATUS(status);
    ASSERT_LT(calls, 250) << "the save failed or took too many calls";
    ASSERT_EQ(hx->dir().readFile("levels/Level1.txt"), newText);
  }
  for (int stop = 1; stop <= calls; ++stop) {
    SCOPED_TRACE("stopped before call " + std::to_string(stop) + " of " + std::to_string(calls));
    reset();
    cleanRecovery();
    int pipe_[2];
    ASSERT_EQ(pipe(pipe_), 0);
    const pid_t child = saver(pipe_[1], stop);
    int status = 0;
    waitpid(child, &status, 0);
    close(pipe_[0]);
    close(pipe_[1]);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 42) << "did not stop where asked";
    ASSERT_EQ(check(), "");
  }
  if (GetParam().inPlace) {
    EXPECT_GT(torn, 0) << "no stop fell inside the rewrite";
  }
  // What the stopped saves left beside the level goes with the next save.
  std::error_code ignored;
  fs::permissions("levels", fs::perms(0755), ignored);
  for (const std::string &name : filesIn("levels"))
    EXPECT_TRUE(name == "Level1.txt" || name[0] == '.') << name;
}

// Killed at random moments while it saves over and over.
TEST_P(SaveCrash, KilledAtRandomMomentsLeavesAWholeLevelOrANamedCopy) {
  std::mt19937 random(23);
  std::uniform_int_distribution<int> delay(0, 15000); // microseconds
  for (int round = 0; round < 25; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    reset();
    cleanRecovery();
    int pipe_[2];
    ASSERT_EQ(pipe(pipe_), 0);
    const pid_t child = saver(pipe_[1], -1);
    char ready = 0;
    ASSERT_EQ(read(pipe_[0], &ready, 1), 1);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(pipe_[0]);
    close(pipe_[1]);
    ASSERT_EQ(check(), "");
  }
  // A last save, whole, removes whatever the killed ones left beside the level.
  reset();
  int pipe_[2];
  ASSERT_EQ(pipe(pipe_), 0);
  const pid_t child = saver(pipe_[1], 0);
  int status = 0;
  waitpid(child, &status, 0);
  close(pipe_[0]);
  close(pipe_[1]);
  EXPECT_EQ(hx->dir().readFile("levels/Level1.txt"), newText);
  std::error_code ignored;
  fs::permissions("levels", fs::perms(0755), ignored);
  EXPECT_EQ(filesIn("levels"), std::vector<std::string>{"Level1.txt"});
}

INSTANTIATE_TEST_SUITE_P(Saves, SaveCrash, ::testing::Values(Mode{"Atomic", false}, Mode{"InPlace", true}),
                         [](const ::testing::TestParamInfo<Mode> &info) { return info.param.name; });

} // namespace
