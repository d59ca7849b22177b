/*
 * Saves files through the safe writers in a temporary working folder and checks three things
 * afterwards: the returned result, the bytes on disk and the folder listing, which would show a
 * leftover temporary file. The paths are relative, so a TempWorkDir has to exist before a test
 * touches one. Tests that need another user or a rival writer fork child processes. A child shares
 * no memory with the test, so its verdict comes back as an exit code or is read from the files.
 */
#include "editor/AtomicFile.h"

#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Sorted because directory_iterator gives no fixed order, so a listing can be compared with a
// literal list. Subfolders are listed by name but not entered, and a missing folder throws.
std::vector<std::string> folderEntries(const fs::path &folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry &entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Runs body in a child process as the user nobody (tests run as root, for
// whom permissions stop nothing); returns the child's exit code.
int runAsNobody(const std::function<int()> &body) {
  const pid_t child = fork();
  if (child == 0) {
    // The group must change first: after setuid has given up root, setgid would be refused. Exit
    // code 99 keeps this failure apart from the 0 and 1 that the bodies return.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(99);
    // _exit stops the child here; returning would let it run the rest of the test a second time.
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  // A child killed by a signal gives -1, which no body returns, so a crash counts as a failure.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(AtomicFile, ReplacesTheFileWithExactlyTheBytesAndTouchesNoOtherFile) {
  velquor_test::TempWorkDir dir(false);
  // The old text has 34 bytes and the new one 24, so overwriting without cutting the file would
  // leave a visible tail.
  dir.writeFile("levels/Level1.txt", "old level, longer than the new one");
  // Perhaps another copy of the game in the middle of its own save.
  dir.writeFile("levels/Level1.txt.tmp", "someone else's");
  // The zero byte is added as a char because a literal converted to std::string ends at the first
  // one. Together with "\r\n" it shows that the bytes are neither cut nor translated.
  const std::string bytes = std::string("Level1\nPlayer 0 0\nEnd") + '\0' + "\r\n";

  const FileWriteResult result = writeFileSafely("levels/Level1.txt", bytes);

  EXPECT_TRUE(result.ok) << result.error;
  // The folder is writable, so the file has to be replaced, not rewritten in place.
  EXPECT_FALSE(result.inPlace);
  EXPECT_EQ(dir.readFile("levels/Level1.txt"), bytes);
  EXPECT_EQ(dir.readFile("levels/Level1.txt.tmp"), "someone else's");
  EXPECT_EQ(folderEntries("levels"), (std::vector<std::string>{"Level1.txt", "Level1.txt.tmp"}));
}

TEST(AtomicFile, CreatesAMissingFile) {
  velquor_test::TempWorkDir dir(false);
  EXPECT_TRUE(writeFileAtomically("levels/Level2.txt", "Level2\nPlayer 1 2\nEnd"));
  EXPECT_EQ(dir.readFile("levels/Level2.txt"), "Level2\nPlayer 1 2\nEnd");
}

// A link stays a link and the file it points to (through a chain, relative
// or not, or not there yet) gets the bytes.
TEST(AtomicFile, WritesThroughSymbolicLinks) {
  velquor_test::TempWorkDir dir(false);
  dir.writeFile("elsewhere/Real.txt", "old");
  // A relative target is resolved from the folder that holds the link, so this one starts in
  // levels, not in the working folder.
  fs::create_symlink("../elsewhere/Real.txt", "levels/Middle.txt");
  // Saving Level1.txt now takes two hops: an absolute link to Middle.txt, then a relative one to
  // Real.txt.
  fs::create_symlink(fs::absolute("levels/Middle.txt"), "levels/Level1.txt");
  fs::create_symlink("../elsewhere/New.txt", "levels/Level2.txt");

  const FileWriteResult chain = writeFileSafely("levels/Level1.txt", "new bytes");
  const FileWriteResult dangling = writeFileSafely("levels/Level2.txt", "fresh");

  ASSERT_TRUE(chain.ok) << chain.error;
  ASSERT_TRUE(dangling.ok) << dangling.error;
  // is_symlink looks at the name itself without following it, so a link replaced by a plain file
  // would fail here.
  EXPECT_TRUE(fs::is_symlink("levels/Level1.txt"));
  EXPECT_TRUE(fs::is_symlink("levels/Middle.txt"));
  EXPECT_TRUE(fs::is_symlink("levels/Level2.txt"));
  EXPECT_EQ(dir.readFile("elsewhere/Real.txt"), "new bytes");
  EXPECT_EQ(dir.readFile("elsewhere/New.txt"), "fresh");
  EXPECT_EQ(folderEntries("elsewhere"), (std::vector<std::string>{"New.txt", "Real.txt"}));
}

// Each way a save can fail, also as root: the old file or folder stays as it
// was and nothing is left behind.
TEST(AtomicFile, AFailedWriteKeepsTheOldFileAndSaysWhy) {
  struct Case {
    const char *name;
    std::function<void(velquor_test::TempWorkDir &)> prepare;
    const char *path;
    const char *error;
  };
  const Case cases[] = {
      {"level path is a folder",
       [](velquor_test::TempWorkDir &d) { d.writeFile("levels/Level1.txt/inside", "old"); },
       "levels/Level1.txt", "not a regular file"},
      {"folder missing", [](velquor_test::TempWorkDir &) {}, "missing/Level1.txt",
       "No such file or directory"},
      {"read-only file",
       [](velquor_test::TempWorkDir &d) {
         // Root could open this file for writing despite its mode, so the refusal has to come from
         // a look at the permission bits.
         d.writeFile("levels/Level1.txt", "old");
         fs::permissions("levels/Level1.txt",
                         fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       },
       "levels/Level1.txt", "the file is read-only"},
      {"links in a loop",
       [](velquor_test::TempWorkDir &) {
         // Each link names the other, so following them never reaches a file.
         fs::create_symlink("Level2.txt", "levels/Level1.txt");
         fs::create_symlink("Level1.txt", "levels/Level2.txt");
       },
       "levels/Level1.txt", "Too many levels of symbolic links"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    velquor_test::TempWorkDir dir(false);
    c.prepare(dir);
    // Listed after prepare has run, so the entries a case sets up belong to the expected state.
    const std::vector<std::string> before = folderEntries("levels");

    const FileWriteResult result = writeFileSafely(c.path, "new contents");

    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(folderEntries("levels"), before);
    // Passing an error_code picks the overload that does not throw; the links in a loop would
    // otherwise end the test with an exception.
    std::error_code loop;
    if (fs::is_regular_file("levels/Level1.txt", loop)) {
      EXPECT_EQ(dir.readFile("levels/Level1.txt"), "old");
    }
    if (fs::is_directory("levels/Level1.txt", loop)) {
      EXPECT_EQ(dir.readFile("levels/Level1.txt/inside"), "old");
    }
    // A save must not create the folder it misses.
    EXPECT_FALSE(fs::exists("missing"));
  }
}

// A folder its user may not write, holding a file they may: the file is
// rewritten in place, exactly; when the disk is full for the new bytes the
// old ones stay.
TEST(AtomicFile, InAFolderThatMayNotBeWrittenTheFileIsRewrittenInPlace) {
  // Probes in a child whether nobody can pass through the temporary folder. A failed change of
  // user gives 99 and skips the test as well.
  if (runAsNobody([] { return access(fs::temp_directory_path().c_str(), X_OK) == 0 ? 0 : 1; }) != 0)
    GTEST_SKIP() << "the user nobody cannot reach the temporary folder here";
  velquor_test::TempWorkDir dir(false);
  const std::string old(3000, 'o');
  dir.writeFile("levels/Level1.txt", old);
  fs::permissions(dir.path(), fs::perms(0755));
  fs::permissions("levels/Level1.txt", fs::perms(0666));
  // Mode 0555 stops nobody from creating or renaming entries here, while the file's own 0666 still
  // lets its bytes be written.
  fs::permissions("levels", fs::perms(0555));
  // The inode number is kept to tell a rewritten file from a new one under the same name.
  struct stat original {};
  ASSERT_EQ(stat("levels/Level1.txt", &original), 0);

  const std::string shorter = "Level1\nPlayer 1 2\nEnd";
  EXPECT_EQ(runAsNobody([&] {
              const FileWriteResult r = writeFileSafely("levels/Level1.txt", shorter);
              return r.ok && r.inPlace ? 0 : 1;
            }),
            0);
  EXPECT_EQ(dir.readFile("levels/Level1.txt"), shorter);

  const std::string longer(20000, 'n');
  EXPECT_EQ(runAsNobody([&] {
              // By default, passing the size limit kills the process with SIGXFSZ. With the signal
              // ignored the write fails instead and its error can be reported.
              std::signal(SIGXFSZ, SIG_IGN);
              // The limit of 8192 bytes lies between the 21 bytes in the file and the 20000 to be
              // saved. It is set in the child, so the test process keeps its own.
              const rlimit limit{8192, 8192};
              setrlimit(RLIMIT_FSIZE, &limit);
              const FileWriteResult r = writeFileSafely("levels/Level1.txt", longer);
              return !r.ok && r.error == "File too large" ? 0 : 1;
            }),
            0);
  EXPECT_EQ(dir.readFile("levels/Level1.txt"), shorter);

  struct stat after {};
  ASSERT_EQ(stat("levels/Level1.txt", &after), 0);
  EXPECT_EQ(after.st_ino, original.st_ino);
  EXPECT_EQ(folderEntries("levels"), (std::vector<std::string>{"Level1.txt"}));
  fs::permissions("levels", fs::perms(0755));
}

// Two copies of the game saving the same level over and over: whoever reads
// the file meanwhile finds one whole version, never an empty or torn one.
TEST(AtomicFile, TwoConcurrentSaversNeverLeaveAnEmptyOrTornFile) {
  velquor_test::TempWorkDir dir(false);
  // The versions differ in length (6017 and 9017 bytes) and in filling, so a cut or mixed file
  // equals neither.
  const std::string first = "A\nPlayer 1 1\n" + std::string(6000, 'a') + "\nEnd";
  const std::string second = "B\nPlayer 2 2\n" + std::string(9000, 'b') + "\nEnd";
  dir.writeFile("levels/Level1.txt", first);

  std::vector<pid_t> savers;
  for (const std::string *bytes : {&first, &second}) {
    const pid_t child = fork();
    if (child == 0) {
      for (int i = 0; i < 150; ++i)
        if (!writeFileAtomically("levels/Level1.txt", *bytes)) _exit(1);
      _exit(0);
    }
    savers.push_back(child);
  }
  int reads = 0, torn = 0, running = 2;
  while (running > 0) {
    const std::string seen = dir.readFile("levels/Level1.txt");
    ++reads;
    if (seen != first && seen != second) ++torn;
    // Counted afresh after each read: waitpid with WNOHANG gives 0 only while a child still runs,
    // and something else once it has ended or was already collected.
    running = 0;
    for (pid_t saver : savers)
      if (waitpid(saver, nullptr, WNOHANG) == 0) ++running;
  }
  for (pid_t saver : savers) waitpid(saver, nullptr, 0);
  EXPECT_EQ(torn, 0) << "of " << reads << " reads";
  const std::string last = dir.readFile("levels/Level1.txt");
  EXPECT_TRUE(last == first || last == second);
  EXPECT_EQ(folderEntries("levels"), (std::vector<std::string>{"Level1.txt"}));
}

TEST(AtomicFile, NewFilesAreNumberedAndNeverReplaceAnything) {
  velquor_test::TempWorkDir dir(false);
  dir.writeFile("levels/Level1.txt.bak", "older backup");
  std::string error;
  // The plain name is taken, so the first free number is added and the path really used is
  // returned.
  EXPECT_EQ(writeNewFile("levels/Level1.txt.bak", "one", error), "levels/Level1.txt.bak.1");
  EXPECT_EQ(writeNewFile("levels/Level1.txt.bak", "two", error), "levels/Level1.txt.bak.2");
  EXPECT_EQ(dir.readFile("levels/Level1.txt.bak"), "older backup");
  EXPECT_EQ(dir.readFile("levels/Level1.txt.bak.1"), "one");
  // An empty path means failure; the reason is then in error.
  EXPECT_EQ(writeNewFile("missing/x", "y", error), "");
  EXPECT_EQ(error, "No such file or directory");
}
