// Saves that cannot go where they should, and files the editor cannot read
// to their end. Whatever happens the old file stays byte for byte, the edits
// are kept (in the level, or in a recovery file) and the editor says what
// happened. Cases that change the whole process (a file-size limit, another
// user, a private mount) run in a child process.
#include "characters/Civilian.h"
#include "editor/LevelEditor.h"
#include "engine/Events.h"
#include "engine/Gamestate.h"
#include "engine/Timer.h"
#include "harness/GameBinary.h"
#include "reliability/Guard.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using velquor_test::HeadlessEngine;
using velquor_test::TempWorkDir;

const char *const oldLevel = "Old\nPlayer 50 500\nPlatform 400 560 300 40 Platform\nBoss 900 400\nEnd";

[[noreturn]] void failWith(const std::string &what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::_Exit(1);
}

bool contains(const std::string &text, const std::string &part) {
  return text.find(part) != std::string::npos;
}

std::vector<fs::path> filesIn(const fs::path &folder) {
  std::vector<fs::path> out;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    out.push_back(it->path());
  return out;
}

// Whether this process may make a private mount (root in most containers
// and CI machines, but not everywhere); tried in a child.
bool mayMount() {
  const pid_t child = fork();
  if (child == 0) {
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      _exit(1);
    char folder[] = "/tmp/velquor-mount-XXXXXX";
    if (!mkdtemp(folder)) _exit(1);
    const bool ok = mount("tmpfs", folder, "tmpfs", 0, "size=64k") == 0;
    if (ok) umount(folder);
    rmdir(folder);
    _exit(ok ? 0 : 1);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct FailingSave {
  const char *name;
  // Runs in the child with the editor open on a level far larger than the
  // old file.
  std::function<void(TempWorkDir &)> breakWrites;
  const char *reason; // in the message
  bool recovered;     // the edits are in a recovery file
  bool needsMount;
};

void PrintTo(const FailingSave &c, std::ostream *out) {
  *out << c.name;
}

void privateMount(const char *source, const char *target, const char *type, unsigned long flags,
                  const char *data) {
  if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
      mount(source, target, type, flags, data) != 0)
    failWith(std::string("cannot mount: ") + std::strerror(errno));
}

const FailingSave failingSaves[] = {
    {"DiskFullMidway",
     [](TempWorkDir &) {
       // Writes past 1 KiB fail with EFBIG, as on a full disk, instead of
       // raising SIGXFSZ; the recovery file cannot be written either.
       std::signal(SIGXFSZ, SIG_IGN);
       const rlimit limit{1024, 1024};
       setrlimit(RLIMIT_FSIZE, &limit);
     },
     "File too large", false, false},
    {"ReadOnlyFile",
     [](TempWorkDir &) {
       fs::permissions("levels/Level1.txt", fs::perms::owner_read | fs::perms::others_read);
     },
     "the file is read-only", true, false},
    {"FullFileSystem",
     [](TempWorkDir &dir) {
       // A small file system of its own for levels/, with the old level on it.
       privateMount("tmpfs", "levels", "tmpfs", 0, "size=8k");
       dir.writeFile("levels/Level1.txt", oldLevel);
       dir.writeFile("levels/filler", std::string(4000, 'x'));
     },
     "No space left on device", true, true},
    {"ReadOnlyMount",
     [](TempWorkDir &) {
       privateMount("levels", "levels", nullptr, MS_BIND, nullptr);
       if (mount(nullptr, "levels", nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
         failWith("cannot remount read-only");
     },
     "Read-only file system", true, true},
};

void saveWhileWritesFail(const FailingSave &c) {
  HeadlessEngine hx(velquor_test::headlessOptions(), true,
                    [](TempWorkDir &dir) { dir.writeFile("levels/Level1.txt", oldLevel); });
  hx.push(std::make_shared<Zeni::Gamestate_Base>());
  auto editor = std::make_shared<LevelEditor>(1);
  const auto leaving = std::make_shared<EditorNotices>(); // as the title menu lends it
  editor->leavingNotices = leaving;
  hx.push(editor);
  for (int i = 0; i < 300; ++i) {
    LevelEditor::Edit add;
    add.kind = LevelEditor::Edit::Kind::Insert;
    add.group = LevelEditor::Group::Characters;
    add.index = editor->characters.size();
    add.after.keyword = "Civilian";
    add.after.position = Vector2(40.0f * i, 300.0f);
    editor->applyEdit(add);
  }
  const std::string edits = editor->levelText();
  c.breakWrites(hx.dir());

  const auto check = [&](const char *after) {
    if (hx.dir().readFile("levels/Level1.txt") != oldLevel)
      failWith(std::string("old level changed after ") + after);
    for (const fs::path &file : filesIn("levels"))
      if (file.filename() != "Level1.txt" && file.filename() != "filler")
        failWith("left behind: " + file.string());
    const std::vector<fs::path> recovered = filesIn("recovery");
    if (c.recovered) {
      if (recovered.size() != 1) failWith("not one recovery file after " + std::string(after));
      if (hx.dir().readFile(recovered[0].string()) != edits) failWith("the recovery file lacks the edits");
    } else if (!recovered.empty() && fs::file_size(recovered[0]) != 0) {
      failWith("a recovery file appeared although it could not be written");
    }
  };
  LevelEditor *const open = editor.get(); // while the stack holds it
  const auto shownNow = [&] {
    std::string all;
    for (const std::string &t : open->notices().shown(Zeni::get_Timer().get_time_ms())) all += t + "\n";
    return all;
  };

  hx.send(Zeni::Event::key_down(Zeni::Key::F5));
  hx.send(Zeni::Event::key_up(Zeni::Key::F5));
  hx.step();
  check("F5");
  const std::string shown = shownNow();
  if (!contains(shown, "Could not save") || !contains(shown, c.reason)) failWith("not told why: " + shown);
  if (c.recovered && !contains(shown, "recovery/Level1-")) failWith("not told where the edits are: " + shown);
  if (!c.recovered && !contains(shown, "only in the editor"))
    failWith("not told the edits are only here: " + shown);
  if (editor->characters.size() != 301) failWith("the editor lost its level");

  editor.reset();
  hx.send(Zeni::Event::key_down(Zeni::Key::Escape));
  hx.send(Zeni::Event::key_up(Zeni::Key::Escape));
  hx.step();
  check("leaving the editor");
  if (!c.recovered) {
    // Nowhere to keep the edits: the editor stays with them and says so; a
    // second Escape within a few seconds leaves without them.
    auto *still = dynamic_cast<LevelEditor *>(Zeni::get_Game().top_state().get());
    if (!still) failWith("the editor left with edits that are nowhere else");
    if (still->characters.size() != 301) failWith("the editor lost its level");
    if (!contains(shownNow(), "stays open with your edits")) failWith("not told it stays: " + shownNow());
    hx.step(60);
    hx.send(Zeni::Event::key_down(Zeni::Key::Escape));
    hx.step();
    if (dynamic_cast<LevelEditor *>(Zeni::get_Game().top_state().get())) failWith("a second Escape stayed");
    check("leaving without the edits");
  }
  // The title menu is told too.
  const std::vector<std::string> told = leaving->shown(Zeni::get_Timer().get_time_ms());
  const char *expected = c.recovered ? c.reason : "Left without saving";
  if (told.size() != 1 || !contains(told[0], expected)) failWith("the menu is not told");
  if (c.needsMount) umount2("levels", MNT_DETACH);
}

class EditorSaveFailureTest : public ::testing::TestWithParam<FailingSave> {};

TEST_P(EditorSaveFailureTest, KeepsTheOldLevelAndTheEditsAndSaysWhy) {
  const FailingSave c = GetParam();
  if (c.needsMount && !mayMount()) GTEST_SKIP() << "no private mounts here";
  EXPECT_FINISHES(saveWhileWritesFail(c));
}

INSTANTIATE_TEST_SUITE_P(Saves, EditorSaveFailureTest, ::testing::ValuesIn(failingSaves),
                         [](const ::testing::TestParamInfo<FailingSave> &info) { return info.param.name; });

// The same editor with nothing in the way does write the larger level, so
// the cases above fail because of the broken write alone.
TEST(EditorSave, WithoutAFailureTheLargerLevelIsWritten) {
  HeadlessEngine hx(velquor_test::headlessOptions(), true,
                    [](TempWorkDir &dir) { dir.writeFile("levels/Level1.txt", oldLevel); });
  auto editor = std::make_shared<LevelEditor>(1);
  for (int i = 0; i < 300; ++i)
    editor->characters.push_back(std::make_unique<Civilian>(Vector2(40.0f * i, 300.0f)));
  EXPECT_TRUE(editor->saveLevel());
  EXPECT_GT(hx.dir().readFile("levels/Level1.txt").size(), 1024u);
  EXPECT_EQ(hx.dir().readFile("levels/Level1.txt"), editor->levelText());
  EXPECT_FALSE(fs::exists("recovery"));
}

// A folder its user may not write with a level file they may: the level is
// saved in place, its new text kept first in the recovery folder, and that
// copy removed once the level is whole. The user is nobody for the save (as
// root nothing is refused), and root again to clean up.
TEST(EditorSave, InAFolderThatMayNotBeWrittenAWritableLevelIsSavedInPlace) {
  const pid_t probe = fork();
  if (probe == 0) _exit(setuid(65534) == 0 && access(fs::temp_directory_path().c_str(), X_OK) == 0 ? 0 : 1);
  int status = 0;
  waitpid(probe, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    GTEST_SKIP() << "the user nobody cannot reach the temporary folder here";
  EXPECT_FINISHES({
    HeadlessEngine hx(velquor_test::headlessOptions(), true,
                      [](TempWorkDir &dir) { dir.writeFile("levels/Level1.txt", oldLevel); });
    auto editor = std::make_shared<LevelEditor>(1);
    LevelEditor::Edit add;
    add.kind = LevelEditor::Edit::Kind::Insert;
    add.group = LevelEditor::Group::HealthPacks;
    add.after.keyword = "HealthPack";
    add.after.position = Vector2(10.0f, 20.0f);
    editor->applyEdit(add);
    struct stat before {};
    stat("levels/Level1.txt", &before);
    fs::permissions(hx.dir().path(), fs::perms(0755));
    fs::permissions("levels/Level1.txt", fs::perms(0666));
    fs::permissions("levels", fs::perms(0555));
    fs::create_directory("recovery");
    fs::permissions("recovery", fs::perms(0777));
    if (setegid(65534) != 0 || seteuid(65534) != 0) failWith("cannot become nobody");
    const bool saved = editor->saveLevel();
    if (seteuid(0) != 0 || setegid(0) != 0) failWith("cannot become root again");
    fs::permissions("levels", fs::perms(0755));
    struct stat after {};
    stat("levels/Level1.txt", &after);
    if (!saved || hx.dir().readFile("levels/Level1.txt") != editor->levelText())
      failWith("not saved in place");
    if (after.st_ino != before.st_ino) failWith("the file was replaced");
    if (filesIn("levels").size() != 1) failWith("something was left beside the level");
    if (!filesIn("recovery").empty()) failWith("the copy kept before the rewrite stayed");
    const std::vector<std::string> shown = editor->notices().shown(Zeni::get_Timer().get_time_ms());
    if (std::find(shown.begin(), shown.end(), "Saved") == shown.end()) failWith("not told it was saved");
  });
}

// A level its user may write but not read: the editor cannot know what is in
// it, so it never saves over it; the edits go to the recovery folder.
TEST(EditorSave, ALevelThatMayBeWrittenButNotReadIsNotSavedOver) {
  const pid_t probe = fork();
  if (probe == 0) _exit(setuid(65534) == 0 && access(fs::temp_directory_path().c_str(), X_OK) == 0 ? 0 : 1);
  int status = 0;
  waitpid(probe, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    GTEST_SKIP() << "the user nobody cannot reach the temporary folder here";
  EXPECT_FINISHES({
    HeadlessEngine hx(velquor_test::headlessOptions(), true,
                      [](TempWorkDir &dir) { dir.writeFile("levels/Level1.txt", oldLevel); });
    fs::permissions(hx.dir().path(), fs::perms(0755));
    fs::permissions("levels", fs::perms(0777));
    fs::permissions("levels/Level1.txt", fs::perms(0222));
    fs::create_directory("recovery");
    fs::permissions("recovery", fs::perms(0777));
    if (setegid(65534) != 0 || seteuid(65534) != 0) failWith("cannot become nobody");
    bool saved = true;
    std::string edits;
    {
      auto editor = std::make_shared<LevelEditor>(1);
      LevelEditor::Edit add;
      add.kind = LevelEditor::Edit::Kind::Insert;
      add.group = LevelEditor::Group::HealthPacks;
      add.after.keyword = "HealthPack";
      add.after.position = Vector2(10.0f, 20.0f);
      editor->applyEdit(add);
      saved = editor->saveLevel();
      edits = editor->levelText();
    }
    if (seteuid(0) != 0 || setegid(0) != 0) failWith("cannot become root again");
    if (saved) failWith("saved over a level it could not read");
    if (hx.dir().readFile("levels/Level1.txt") != oldLevel) failWith("the level changed");
    if (filesIn("recovery").size() != 1 || hx.dir().readFile(filesIn("recovery")[0].string()) != edits)
      failWith("the edits are not in the recovery folder");
  });
}

// Two copies of the game with the editor open on the same level, saving
// over and over: the file is always one whole level, never empty or torn.
TEST(EditorSave, TwoEditorsSavingAtOnceNeverLeaveAnEmptyOrTornFile) {
  TempWorkDir shared;
  shared.writeFile("levels/Level1.txt", oldLevel);
  const fs::path folder = shared.path();
  // Both copies open the old level before either saves: one that opened the other's save would
  // add its civilians to those.
  int opened[2], go[2];
  ASSERT_EQ(pipe(opened), 0);
  ASSERT_EQ(pipe(go), 0);
  std::vector<pid_t> editors;
  for (int copy = 0; copy < 2; ++copy) {
    const pid_t child = fork();
    if (child == 0) {
      close(opened[0]);
      close(go[1]);
      int code = 0;
      {
        HeadlessEngine hx;
        fs::current_path(folder);
        LevelEditor editor(1);
        char byte = 0;
        const bool told = write(opened[1], &byte, 1) == 1;
        close(opened[1]);
        if (!told || read(go[0], &byte, 1) != 1) _exit(2);
        for (int i = 0; i < 100 + 150 * copy; ++i) {
          LevelEditor::Edit add;
          add.kind = LevelEditor::Edit::Kind::Insert;
          add.group = LevelEditor::Group::Characters;
          add.index = editor.characters.size();
          add.after.keyword = "Civilian";
          add.after.position = Vector2(40.0f * i, 300.0f);
          editor.applyEdit(add);
        }
        for (int i = 0; i < 100 && code == 0; ++i)
          if (!editor.saveLevel()) code = 1;
      }
      _exit(code);
    }
    editors.push_back(child);
  }
  close(opened[1]);
  close(go[0]);
  char bytes[2] = {0, 0};
  for (std::size_t got = 0; got < 2;) {
    const ssize_t n = read(opened[0], bytes, 2 - got);
    if (n <= 0) break; // a copy that died before opening: the checks below say so
    got += static_cast<std::size_t>(n);
  }
  EXPECT_EQ(write(go[1], bytes, 2), 2);
  close(opened[0]);
  close(go[1]);
  std::vector<std::string> seen;
  for (int running = 2; running > 0;) {
    const std::string now = shared.readFile("levels/Level1.txt");
    if (std::find(seen.begin(), seen.end(), now) == seen.end()) seen.push_back(now);
    running = 0;
    for (pid_t editor : editors)
      if (waitpid(editor, nullptr, WNOHANG) == 0) ++running;
  }
  for (pid_t editor : editors) {
    int status = 0;
    waitpid(editor, &status, 0);
  }
  // The old level and the two editors' levels, and nothing else.
  const auto levelOf = [](int civilians) {
    std::string text = "Old\nPlayer 50 500\nPlatform 400 560 300 40 Platform\nBoss 900 400\n";
    for (int i = 0; i < civilians; ++i) text += "Civilian " + std::to_string(40 * i) + " 300\n";
    return text + "End";
  };
  const std::vector<std::string> whole = {oldLevel, levelOf(100), levelOf(250)};
  for (const std::string &level : seen)
    EXPECT_NE(std::find(whole.begin(), whole.end(), level), whole.end()) << level.size() << " bytes";
  EXPECT_GE(seen.size(), 2u);
  std::vector<std::string> names;
  for (const fs::path &file : filesIn("levels")) names.push_back(file.filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"Level1.txt"});
}

// A level file that is a symbolic link stays one; the file it points to gets
// the level.
TEST(EditorSave, ALevelThatIsALinkIsWrittenThroughIt) {
  HeadlessEngine hx(velquor_test::headlessOptions(), true, [](TempWorkDir &dir) {
    dir.writeFile("mine/Real.txt", oldLevel);
    fs::create_symlink("../mine/Real.txt", dir.path() / "levels/Level1.txt");
  });
  auto editor = std::make_shared<LevelEditor>(1);
  ASSERT_EQ(editor->platforms.size(), 1u);
  LevelEditor::Edit remove;
  remove.kind = LevelEditor::Edit::Kind::Erase;
  remove.group = LevelEditor::Group::Platforms;
  editor->applyEdit(remove);
  ASSERT_TRUE(editor->saveLevel());
  EXPECT_TRUE(fs::is_symlink("levels/Level1.txt"));
  EXPECT_EQ(hx.dir().readFile("mine/Real.txt"), "Old\nPlayer 50 500\nBoss 900 400\nEnd");
  EXPECT_EQ(filesIn("mine").size(), 1u);
}

// ------------------------------------------------ files not read to the end

const char *const typoLevel = "Typo\nPlayer 50 500\nCivilian 300 450\nCivilain 3 4\nBoss 900 400\nEnd";

TEST(EditorTypo, TheFirstSaveKeepsTheWholeOriginalBesideItAndTheEditorSaysWhere) {
  HeadlessEngine hx(velquor_test::headlessOptions(), true, [](TempWorkDir &dir) {
    dir.writeFile("levels/Level1.txt", typoLevel);
    dir.writeFile("levels/Level1.txt.bak", "an older backup");
  });
  auto editor = std::make_shared<LevelEditor>(1);
  ASSERT_FALSE(editor->openFindings().empty());
  const std::string &told = editor->openFindings()[0];
  EXPECT_TRUE(contains(told, "line 4, column 1, at \"Civilain\" (unknown keyword)")) << told;
  EXPECT_TRUE(contains(told, "Level1.txt.bak")) << told;

  ASSERT_TRUE(editor->saveLevel());
  EXPECT_EQ(hx.dir().readFile("levels/Level1.txt.bak.1"), typoLevel);
  EXPECT_EQ(hx.dir().readFile("levels/Level1.txt.bak"), "an older backup");
  EXPECT_EQ(hx.dir().readFile("levels/Level1.txt"), editor->levelText());
  const std::vector<std::string> shown = editor->notices().shown(Zeni::get_Timer().get_time_ms());
  EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const std::string &t) { return t == "Saved"; }));
  EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                          [](const std::string &t) { return contains(t, "levels/Level1.txt.bak.1"); }));
  // Once is enough: the file now holds what the editor holds.
  ASSERT_TRUE(editor->saveLevel());
  EXPECT_FALSE(fs::exists("levels/Level1.txt.bak.2"));
}

// A folder (or any other file that is not a level) where the level should be
// is never saved over; the edits go to the recovery folder.
TEST(EditorTypo, AFolderInPlaceOfTheLevelIsNotSavedOver) {
  HeadlessEngine hx(velquor_test::headlessOptions(), true,
                    [](TempWorkDir &dir) { dir.writeFile("levels/Level1.txt/keep", "x"); });
  auto editor = std::make_shared<LevelEditor>(1);
  ASSERT_EQ(editor->openFindings().size(), 1u);
  EXPECT_TRUE(contains(editor->openFindings()[0], "will not be saved over"));
  EXPECT_FALSE(editor->saveLevel());
  EXPECT_EQ(hx.dir().readFile("levels/Level1.txt/keep"), "x");
  ASSERT_EQ(filesIn("recovery").size(), 1u);
  EXPECT_EQ(hx.dir().readFile(filesIn("recovery")[0].string()), editor->levelText());
}

// ------------------------------------------------------- the real game

const char *const openEditorAddCivilianAndLeave = "2 mouse-move 120 495\n3 mouse-down 1 120 495\n"
                                                  "4 mouse-up 1 120 495\n6 key-down c\n7 key-up c\n"
                                                  "8 mouse-down 1 400 300\n9 mouse-up 1 400 300\n"
                                                  "11 key-down Escape\n";

TEST(EditorInTheGame, ATypoFileKeepsItsUnreadPart) {
  TempWorkDir dir;
  dir.writeFile("levels/Level1.txt", typoLevel);
  const harness::GameRun run = harness::runGame(openEditorAddCivilianAndLeave, 20);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(dir.readFile("levels/Level1.txt.bak"), typoLevel);
  EXPECT_EQ(dir.readFile("levels/Level1.txt"),
            "Typo\nPlayer 50 500\nCivilian 300 450\nCivilian 400 300\nEnd");
}

// Under a file-size limit (ulimit -f) a save used to end the game by
// SIGXFSZ, leaving a partial temporary file. Now the write fails as on a full
// disk: the game runs on, says so, and leaves the old level and nothing else.
TEST(EditorInTheGame, AFileSizeLimitFailsTheSaveInsteadOfEndingTheGame) {
  TempWorkDir dir;
  std::string level = "Big\nPlayer 50 500\n";
  for (int i = 0; i < 60; ++i) level += "Civilian " + std::to_string(40 * i) + " 100\n";
  level += "Boss 900 400\nEnd";
  dir.writeFile("levels/Level1.txt", level);
  dir.writeFile("input.txt", openEditorAddCivilianAndLeave);
  harness::GameCommand command;
  command.arguments = "--headless --seed 1 --step-ms 16 --frames 20 --input input.txt";
  command.setup = "ulimit -f 1;"; // 512 bytes: less than the level
  const harness::GameRun run = harness::runGame(command);
  EXPECT_EQ(run.signal, 0) << run.output;
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(contains(run.output, "File too large")) << run.output;
  EXPECT_EQ(dir.readFile("levels/Level1.txt"), level);
  for (const fs::path &file : filesIn("levels")) EXPECT_EQ(file.filename(), "Level1.txt");
}

TEST(EditorInTheGame, AFailedSaveOnLeavingSaysWhereTheEditsAre) {
  TempWorkDir dir;
  dir.writeFile("levels/Level1.txt", oldLevel);
  fs::permissions("levels/Level1.txt", fs::perms::owner_read);
  const harness::GameRun run = harness::runGame(openEditorAddCivilianAndLeave, 20);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(contains(run.output, "Could not save \"levels/Level1.txt\": the file is read-only"))
      << run.output;
  EXPECT_TRUE(contains(run.output, "recovery/Level1-")) << run.output;
  EXPECT_EQ(dir.readFile("levels/Level1.txt"), oldLevel);
  ASSERT_EQ(filesIn("recovery").size(), 1u);
  EXPECT_TRUE(contains(dir.readFile(filesIn("recovery")[0].string()), "Civilian 400 300"));
}

} // namespace
