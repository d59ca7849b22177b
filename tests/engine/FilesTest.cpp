#include "engine/Files.h"

#include "support/SystemCallShim.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace Zeni;

namespace {

std::vector<std::string> folderEntries(const fs::path &folder) {
  std::vector<std::string> names;
  for (const fs::directory_entry &entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

} // namespace

using velquor_test::runAsNobody;

TEST(SafeWrite, ReplacesTheFileWithExactlyTheBytesAndTouchesNoOtherFile) {
  velquor_test::TempWorkDir dir(false);
  dir.writeFile("levels/Level1.txt", "old level, longer than the new one");
  // Perhaps another copy of the game in the middle of its own save.
  dir.writeFile("levels/Level1.txt.tmp", "someone else's");
  const std::string bytes = std::string("Level1\nPlayer 0 0\nEnd") + '\0' + "\r\n";

  const Write_Result result = write_file_safely("levels/Level1.txt", bytes);

  EXPECT_TRUE(result.ok) << result.error;
  EXPECT_FALSE(result.in_place);
  EXPECT_EQ(dir.readFile("levels/Level1.txt"), bytes);
  EXPECT_EQ(dir.readFile("levels/Level1.txt.tmp"), "someone else's");
  EXPECT_EQ(folderEntries("levels"), (std::vector<std::string>{"Level1.txt", "Level1.txt.tmp"}));
}

TEST(SafeWrite, CreatesAMissingFile) {
  velquor_test::TempWorkDir dir(false);
  EXPECT_TRUE(write_file_safely("levels/Level2.txt", "Level2\nPlayer 1 2\nEnd").ok);
  EXPECT_EQ(dir.readFile("levels/Level2.txt"), "Level2\nPlayer 1 2\nEnd");
}

// A link stays a link and the file it points to (through a chain, relative
// or not, or not there yet) gets the bytes.
TEST(SafeWrite, WritesThroughSymbolicLinks) {
  velquor_test::TempWorkDir dir(false);
  dir.writeFile("elsewhere/Real.txt", "old");
  fs::create_symlink("../elsewhere/Real.txt", "levels/Middle.txt");
  fs::create_symlink(fs::absolute("levels/Middle.txt"), "levels/Level1.txt");
  fs::create_symlink("../elsewhere/New.txt", "levels/Level2.txt");

  const Write_Result chain = write_file_safely("levels/Level1.txt", "new bytes");
  const Write_Result dangling = write_file_safely("levels/Level2.txt", "fresh");

  ASSERT_TRUE(chain.ok) << chain.error;
  ASSERT_TRUE(dangling.ok) << dangling.error;
  EXPECT_TRUE(fs::is_symlink("levels/Level1.txt"));
  EXPECT_TRUE(fs::is_symlink("levels/Middle.txt"));
  EXPECT_TRUE(fs::is_symlink("levels/Level2.txt"));
  EXPECT_EQ(dir.readFile("elsewhere/Real.txt"), "new bytes");
  EXPECT_EQ(dir.readFile("elsewhere/New.txt"), "fresh");
  EXPECT_EQ(folderEntries("elsewhere"), (std::vector<std::string>{"New.txt", "Real.txt"}));
}

// Each way a save can fail, also as root: the old file or folder stays as it
// was and nothing is left behind.
TEST(SafeWrite, AFailedWriteKeepsTheOldFileAndSaysWhy) {
  struct Case {
    const char *name;
    std::function<void(velquor_test::TempWorkDir &)> prepare;
    const char *path;
    const char *error;
  };
  const Case cases[] = {
      {"level path is a folder",
       [](velquor_test::TempWorkDir &d) { d.writeFile("levels/Level1.txt/inside", "old"); },
       "levels/Level1.txt", "a folder, not a file"},
      {"folder missing", [](velquor_test::TempWorkDir &) {}, "missing/Level1.txt", "no such file"},
      {"read-only file",
       [](velquor_test::TempWorkDir &d) {
         d.writeFile("levels/Level1.txt", "old");
         fs::permissions("levels/Level1.txt",
                         fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       },
       "levels/Level1.txt", "the file is read-only"},
      {"links in a loop",
       [](velquor_test::TempWorkDir &) {
         fs::create_symlink("Level2.txt", "levels/Level1.txt");
         fs::create_symlink("Level1.txt", "levels/Level2.txt");
       },
       "levels/Level1.txt", "the symbolic links form a loop"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    velquor_test::TempWorkDir dir(false);
    c.prepare(dir);
    const std::vector<std::string> before = folderEntries("levels");

    const Write_Result result = write_file_safely(c.path, "new contents");

    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, c.error);
    EXPECT_EQ(folderEntries("levels"), before);
    std::error_code loop;
    if (fs::is_regular_file("levels/Level1.txt", loop)) {
      EXPECT_EQ(dir.readFile("levels/Level1.txt"), "old");
    }
    if (fs::is_directory("levels/Level1.txt", loop)) {
      EXPECT_EQ(dir.readFile("levels/Level1.txt/inside"), "old");
    }
    EXPECT_FALSE(fs::exists("missing"));
  }
}

// A folder its user may not write, holding a file they may: the file is
// rewritten in place, exactly, after its new text was kept whole elsewhere
// (and that copy goes once the rewrite is done); when the disk is full for
// the new bytes the old ones stay.
TEST(SafeWrite, InAFolderThatMayNotBeWrittenTheFileIsRewrittenInPlace) {
  if (runAsNobody([] { return access(fs::temp_directory_path().c_str(), X_OK) == 0 ? 0 : 1; }) != 0)
    GTEST_SKIP() << "the user nobody cannot reach the temporary folder here";
  velquor_test::TempWorkDir dir(false);
  const std::string old(3000, 'o');
  dir.writeFile("levels/Level1.txt", old);
  fs::permissions(dir.path(), fs::perms(0755));
  fs::permissions("levels/Level1.txt", fs::perms(0666));
  fs::permissions("levels", fs::perms(0555));
  fs::create_directory("copies");
  fs::permissions("copies", fs::perms(0777));
  Write_Options options;
  options.in_place_copy = [] { return std::string("copies/Level1.txt.saving"); };
  struct stat original {};
  ASSERT_EQ(stat("levels/Level1.txt", &original), 0);

  const std::string shorter = "Level1\nPlayer 1 2\nEnd";
  EXPECT_EQ(runAsNobody([&] {
              const Write_Result r = write_file_safely("levels/Level1.txt", shorter, options);
              return r.ok && r.in_place ? 0 : 1;
            }),
            0);
  EXPECT_EQ(dir.readFile("levels/Level1.txt"), shorter);

  const std::string longer(20000, 'n');
  EXPECT_EQ(runAsNobody([&] {
              std::signal(SIGXFSZ, SIG_IGN);
              const rlimit limit{8192, 8192};
              setrlimit(RLIMIT_FSIZE, &limit);
              const Write_Result r = write_file_safely("levels/Level1.txt", longer, options);
              return !r.ok && r.disk_full ? 0 : 1;
            }),
            0);
  EXPECT_EQ(dir.readFile("levels/Level1.txt"), shorter);

  struct stat after {};
  ASSERT_EQ(stat("levels/Level1.txt", &after), 0);
  EXPECT_EQ(after.st_ino, original.st_ino);
  EXPECT_EQ(folderEntries("levels"), (std::vector<std::string>{"Level1.txt"}));
  EXPECT_EQ(folderEntries("copies"), (std::vector<std::string>{}));
  fs::permissions("levels", fs::perms(0755));
}

// An in-place rewrite that fails after it wrote over the old bytes (here the
// cut to the new, shorter length) puts the old bytes back: never a file that
// is half new and half old. The copy kept first goes, as the file is whole.
TEST(SafeWrite, AnInPlaceRewriteThatFailsMidwayPutsTheOldBytesBack) {
  if (runAsNobody([] { return access(fs::temp_directory_path().c_str(), X_OK) == 0 ? 0 : 1; }) != 0)
    GTEST_SKIP() << "the user nobody cannot reach the temporary folder here";
  velquor_test::TempWorkDir dir(false);
  const std::string old = "Old\nPlayer 1 2\n" + std::string(3000, 'o') + "\nEnd";
  dir.writeFile("levels/Level1.txt", old);
  fs::permissions(dir.path(), fs::perms(0755));
  fs::permissions("levels/Level1.txt", fs::perms(0666));
  fs::permissions("levels", fs::perms(0555));
  fs::create_directory("copies");
  fs::permissions("copies", fs::perms(0777));
  for (const char *step : {"ftruncate", "fsync"}) {
    SCOPED_TRACE(step);
    EXPECT_EQ(runAsNobody([&] {
                Write_Options options;
                options.in_place_copy = [] { return std::string("copies/Level1.txt.saving"); };
                velquor_test::shim::arm();
                // The copy and its folder are synced first; the rewrite's is the third.
                velquor_test::shim::failCall(step, std::string(step) == "fsync" ? 3 : 1, EIO);
                const Write_Result r =
                    write_file_safely("levels/Level1.txt", "New\nPlayer 3 4\nEnd", options);
                velquor_test::shim::disarm();
                return !r.ok && r.error == "Input/output error" ? 0 : 1;
              }),
              0);
    EXPECT_EQ(dir.readFile("levels/Level1.txt"), old);
    EXPECT_EQ(folderEntries("copies"), (std::vector<std::string>{}));
  }
  fs::permissions("levels", fs::perms(0755));
}

// Two copies of the game saving the same level over and over: whoever reads
// the file meanwhile finds one whole version, never an empty or torn one.
TEST(SafeWrite, TwoConcurrentSaversNeverLeaveAnEmptyOrTornFile) {
  velquor_test::TempWorkDir dir(false);
  const std::string first = "A\nPlayer 1 1\n" + std::string(6000, 'a') + "\nEnd";
  const std::string second = "B\nPlayer 2 2\n" + std::string(9000, 'b') + "\nEnd";
  dir.writeFile("levels/Level1.txt", first);

  std::vector<pid_t> savers;
  for (const std::string *bytes : {&first, &second}) {
    const pid_t child = fork();
    if (child == 0) {
      for (int i = 0; i < 150; ++i)
        if (!write_file_safely("levels/Level1.txt", *bytes).ok) _exit(1);
      _exit(0);
    }
    savers.push_back(child);
  }
  int reads = 0, torn = 0, running = 2;
  while (running > 0) {
    const std::string seen = dir.readFile("levels/Level1.txt");
    ++reads;
    if (seen != first && seen != second) ++torn;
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

TEST(SafeWrite, NewFilesAreNumberedAndNeverReplaceAnything) {
  velquor_test::TempWorkDir dir(false);
  dir.writeFile("levels/Level1.txt.bak", "older backup");
  std::string error;
  EXPECT_EQ(write_new_file("levels/Level1.txt.bak", "one", error), "levels/Level1.txt.bak.1");
  EXPECT_EQ(write_new_file("levels/Level1.txt.bak", "two", error), "levels/Level1.txt.bak.2");
  EXPECT_EQ(dir.readFile("levels/Level1.txt.bak"), "older backup");
  EXPECT_EQ(dir.readFile("levels/Level1.txt.bak.1"), "one");
  EXPECT_EQ(write_new_file("missing/x", "y", error), "");
  EXPECT_EQ(error, "no such file");
}

namespace {

// Where the shim saw the calls of a save, by kind, in order: "fsync:temp",
// "rename", "fsync:folder" ...
std::vector<std::string> steps(const std::string &folder) {
  std::vector<std::string> out;
  for (const velquor_test::shim::Call &call : velquor_test::shim::calls()) {
    if (call.name == "write" || call.name == "pwrite") {
      if (out.empty() || out.back() != call.name + ":" + fs::path(call.path).filename().string())
        out.push_back(call.name + ":" + fs::path(call.path).filename().string());
      continue;
    }
    std::string on = fs::path(call.path).filename().string();
    if (fs::path(call.path) == fs::absolute(folder)) on = "folder";
    out.push_back(call.name + ":" + on);
  }
  return out;
}

} // namespace

// The order that makes a save durable: the new bytes are on disk before the
// rename makes them the file, and the rename is on disk before the save
// says it is done. Each failing step leaves the old file, no temporary file,
// and its reason.
TEST(SafeWrite, SyncsTheBytesBeforeTheRenameAndTheFolderAfterIt) {
  velquor_test::TempWorkDir dir(false);
  dir.writeFile("levels/Level1.txt", "old");
  velquor_test::shim::arm();
  const Write_Result result = write_file_safely("levels/Level1.txt", "new");
  const std::vector<std::string> seen = steps("levels");
  velquor_test::shim::disarm();
  ASSERT_TRUE(result.ok) << result.error;
  ASSERT_EQ(seen.size(), 4u) << ::testing::PrintToString(seen);
  EXPECT_EQ(seen[0].rfind("pwrite:.Level1.txt.", 0), 0u) << seen[0];
  EXPECT_EQ(seen[1], "fsync:" + seen[0].substr(7));
  EXPECT_EQ(seen[2], "rename:" + seen[0].substr(7));
  EXPECT_EQ(seen[3], "fsync:folder");

  for (const char *step : {"pwrite", "fsync", "rename"}) {
    SCOPED_TRACE(step);
    velquor_test::shim::arm();
    velquor_test::shim::failCall(step, 1, EIO);
    const Write_Result failed = write_file_safely("levels/Level1.txt", "newer");
    velquor_test::shim::disarm();
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.error, "Input/output error");
    EXPECT_EQ(dir.readFile("levels/Level1.txt"), "new");
    EXPECT_EQ(folderEntries("levels"), (std::vector<std::string>{"Level1.txt"}));
  }
}

// Backups and recovery copies: synced and their folder too, before they
// count as made.
TEST(SafeWrite, NewFilesAreOnDiskBeforeTheyCount) {
  velquor_test::TempWorkDir dir(false);
  std::string error;
  velquor_test::shim::arm();
  EXPECT_EQ(write_new_file("levels/Level1.txt.bak", "copy", error), "levels/Level1.txt.bak");
  const std::vector<std::string> seen = steps("levels");
  velquor_test::shim::disarm();
  EXPECT_EQ(seen,
            (std::vector<std::string>{"pwrite:Level1.txt.bak", "fsync:Level1.txt.bak", "fsync:folder"}));

  velquor_test::shim::arm();
  velquor_test::shim::failCall("fsync", 1, EIO);
  EXPECT_EQ(write_new_file("levels/Level2.txt.bak", "copy", error), "");
  velquor_test::shim::disarm();
  EXPECT_EQ(error, "Input/output error");
  EXPECT_FALSE(fs::exists("levels/Level2.txt.bak"));
}

// What a file is, and who may write it, is kept; what is not a regular file
// is named and left alone; a chain of links of any length is followed.
TEST(SafeWrite, KeepsPermissionsAndRefusesWhatIsNotARegularFile) {
  velquor_test::TempWorkDir dir(false);
  dir.writeFile("levels/Private.txt", "old");
  fs::permissions("levels/Private.txt", fs::perms(0600));
  ASSERT_TRUE(write_file_safely("levels/Private.txt", "new").ok);
  EXPECT_EQ(fs::status("levels/Private.txt").permissions(), fs::perms(0600));
  Write_Options secret;
  secret.new_mode = 0600;
  ASSERT_TRUE(write_file_safely("levels/New.txt", "new", secret).ok);
  EXPECT_EQ(fs::status("levels/New.txt").permissions(), fs::perms(0600));

  ASSERT_EQ(mkfifo("levels/Fifo.txt", 0644), 0);
  fs::create_symlink("/dev/null", "levels/Device.txt");
  struct Case {
    const char *path;
    const char *error;
  } refused[] = {{"levels/Fifo.txt", "a FIFO, not a regular file"},
                 {"levels/Device.txt", "a device, not a regular file"}};
  for (const Case &c : refused) {
    const Write_Result result = write_file_safely(c.path, "new");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.error, c.error);
  }
  EXPECT_TRUE(fs::is_fifo("levels/Fifo.txt"));
  EXPECT_TRUE(fs::is_character_file("/dev/null"));

  // 60 links, more than the system follows in one open.
  dir.writeFile("levels/Link0.txt", "old");
  for (int i = 1; i <= 60; ++i)
    fs::create_symlink("Link" + std::to_string(i - 1) + ".txt", "levels/Link" + std::to_string(i) + ".txt");
  const Write_Result chain = write_file_safely("levels/Link60.txt", "new");
  ASSERT_TRUE(chain.ok) << chain.error;
  EXPECT_EQ(chain.target, "levels/Link0.txt");
  EXPECT_EQ(dir.readFile("levels/Link0.txt"), "new");
  EXPECT_TRUE(fs::is_symlink("levels/Link60.txt"));
}

// A save killed between making its temporary file and renaming it leaves
// ".Level1.txt.XXXXXX"; the next save of that level removes it, but never
// one a live save still holds, nor files that only look alike.
TEST(SafeWrite, TheNextSaveRemovesTheTemporaryFilesOfAKilledOne) {
  velquor_test::TempWorkDir dir(false);
  dir.writeFile("levels/Level1.txt", "old");
  dir.writeFile("levels/.Level1.txt.tmp", "someone's");
  dir.writeFile("levels/.Level2.txt.abcdef", "another level's");
  for (int kill = 1; kill <= 2; ++kill) {
    const pid_t child = fork();
    if (child == 0) {
      velquor_test::shim::arm();
      velquor_test::shim::failCall(kill == 1 ? "fsync" : "rename", 1, 0, 7);
      write_file_safely("levels/Level1.txt", std::string(5000, 'k'));
      _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 7);
    // Each killed save left its own; the second removed the first's.
    EXPECT_EQ(folderEntries("levels").size(), 4u);
  }

  // A save in progress holds its file: open and locked, as the writer does.
  const int live = open("levels/.Level1.txt.LIVE01", O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(live, 0);
  ASSERT_EQ(flock(live, LOCK_EX), 0);
  ASSERT_TRUE(write_file_safely("levels/Level1.txt", "new").ok);
  close(live);
  EXPECT_EQ(dir.readFile("levels/Level1.txt"), "new");
  EXPECT_EQ(folderEntries("levels"), (std::vector<std::string>{".Level1.txt.LIVE01", ".Level1.txt.tmp",
                                                               ".Level2.txt.abcdef", "Level1.txt"}));
}

// A copy is the whole file, however large, and is never put over another.
TEST(SafeWrite, ACopyIsTheWholeFile) {
  velquor_test::TempWorkDir dir(false);
  std::string big;
  for (int i = 0; big.size() < 200 * 1024; ++i) big += "Civilian " + std::to_string(i) + " 300\n";
  dir.writeFile("levels/Level1.txt", big);
  dir.writeFile("levels/Level1.txt.bak", "older");
  std::string error;
  EXPECT_EQ(copy_to_new_file("levels/Level1.txt", "levels/Level1.txt.bak", error), "levels/Level1.txt.bak.1");
  EXPECT_EQ(dir.readFile("levels/Level1.txt.bak.1"), big);
  EXPECT_EQ(dir.readFile("levels/Level1.txt.bak"), "older");
  EXPECT_EQ(copy_to_new_file("levels/Missing.txt", "levels/Missing.txt.bak", error), "");
  EXPECT_EQ(error, "no such file");
  EXPECT_FALSE(fs::exists("levels/Missing.txt.bak"));
}
