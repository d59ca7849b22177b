// Installs the build into a temporary DESTDIR and plays the installed game
// through the real binary from another folder with a temporary HOME: it must
// find its data beside itself, write the player's level only into the
// player's folder and leave every installed file as it was.
#include "harness/GameBinary.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path &file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs a shell command; its exit code (-1 for a signal) and what it printed.
std::pair<int, std::string> shell(const std::string &command, const fs::path &log) {
  const int status = std::system((command + " > '" + log.string() + "' 2>&1").c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readAll(log)};
}

// Every file under root by its relative name, with a hash of its contents
// and its permissions.
std::map<std::string, std::pair<std::size_t, fs::perms>> fingerprint(const fs::path &root) {
  std::map<std::string, std::pair<std::size_t, fs::perms>> files;
  for (const auto &entry : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(entry.path(), root).string();
    const fs::perms perms = entry.symlink_status().permissions();
    files[name] = {entry.is_regular_file() ? std::hash<std::string>{}(readAll(entry.path())) : 0, perms};
  }
  return files;
}

int count(const std::string &text, const std::string &word) {
  std::istringstream in(text);
  int n = 0;
  for (std::string token; in >> token;) n += token == word;
  return n;
}

bool have(const char *tool) {
  return std::system((std::string("command -v ") + tool + " > /dev/null 2>&1").c_str()) == 0;
}

class InstallTest : public ::testing::Test {
protected:
  void SetUp() override {
    // Into a prefix of its own, as the build of the default target left it.
    dest = dir.path() / "dest";
    usr = dest / "usr";
    const auto [code, output] = shell("'" + std::string(VELQUOR_CMAKE_COMMAND) + "' --install '" +
                                          VELQUOR_BUILD_DIR + "' --prefix '" + usr.string() + "'",
                                      dir.path() / "install.log");
    ASSERT_EQ(code, 0) << output;
    ASSERT_TRUE(fs::is_regular_file(usr / "games/velquor")) << output;
  }

  velquor_test::TempWorkDir dir{false};
  fs::path dest, usr;
};

} // namespace

TEST_F(InstallTest, InstalledGamePlaysAndEditsIntoThePlayersFolderOnly) {
  const auto before = fingerprint(dest);
  for (const char *file :
       {"share/games/velquor/config/zenilib.xml", "share/games/velquor/levels/Level1.txt",
        "share/doc/velquor/copyright", "share/man/man6/velquor.6.gz",
        "share/icons/hicolor/scalable/apps/velquor.svg", "share/icons/hicolor/48x48/apps/velquor.png",
        "share/locale/de/LC_MESSAGES/velquor.mo", "share/locale/fr/LC_MESSAGES/velquor.mo"})
    EXPECT_TRUE(before.count("usr/" + std::string(file))) << file;
  // The fonts: copies of their own, or the system's by path.
  const std::string fonts = readAll(usr / "share/games/velquor/config/fonts.xml");
  EXPECT_EQ(before.count("usr/share/games/velquor/fonts/DejaVuSans-Bold.ttf"),
            VELQUOR_SYSTEM_FONTS ? 0u : 1u);
  EXPECT_EQ(fonts.find("file=\"/") != std::string::npos, VELQUOR_SYSTEM_FONTS) << fonts;

  const fs::path elsewhere = dir.path() / "elsewhere";
  fs::create_directory(elsewhere);
  // The installed game, started from elsewhere.
  const auto game = [&](const std::string &arguments) {
    harness::GameCommand command;
    command.binary = usr / "games/velquor";
    command.directory = elsewhere;
    command.arguments = "--headless --seed 1 --step-ms 16 " + arguments;
    command.timeout = std::chrono::seconds(300);
    const harness::GameRun run = harness::runGame(command);
    return std::pair<int, std::string>{run.exitCode, run.output};
  };

  // Play: "Play" on the title menu, then frames of level 1.
  std::ofstream(elsewhere / "play.txt")
      << "2 mouse-move 125 355\n3 mouse-down 1 125 355\n4 mouse-up 1 125 355\n"
         "10 key-down d\n40 key-up d\n";
  const auto [played, playLog] = game("--trace --input play.txt --frames 60");
  EXPECT_EQ(played, 0) << playLog;
  EXPECT_NE(playLog.find("push PlayState 1 0"), std::string::npos) << playLog;
  EXPECT_FALSE(fs::exists(dir.playerDir())) << "playing wrote into the player's folder";

  // Edit: "Level Editor", scroll up into the empty sky, add a civilian, save
  // and leave.
  std::string edit = "2 mouse-move 125 495\n2 mouse-down 1 125 495\n3 mouse-up 1 125 495\n"
                     "5 key-down Up\n80 key-up Up\n81 key-down c\n82 key-up c\n83 mouse-move 400 100\n"
                     "84 mouse-down 1 400 100\n85 mouse-up 1 400 100\n86 key-down F5\n87 key-up F5\n"
                     "88 key-down Escape\n89 key-up Escape\n";
  std::ofstream(elsewhere / "edit.txt") << edit;
  const auto [edited, editLog] = game("--trace --input edit.txt --frames 95");
  EXPECT_EQ(edited, 0) << editLog;
  EXPECT_NE(editLog.find("push LevelEditor 1"), std::string::npos) << editLog;

  const fs::path own = dir.playerDir() / "levels/Level1.txt";
  ASSERT_TRUE(fs::is_regular_file(own)) << editLog;
  const std::string shipped = readAll(usr / "share/games/velquor/levels/Level1.txt");
  EXPECT_EQ(count(readAll(own), "Civilian"), count(shipped, "Civilian") + 1) << readAll(own);

  // The edited level is what the next game plays; the installation is as it was.
  const auto [replayed, replayLog] = game("--trace --input play.txt --frames 20");
  EXPECT_EQ(replayed, 0) << replayLog;
  EXPECT_EQ(fingerprint(dest), before);
  EXPECT_FALSE(fs::exists(elsewhere / "levels")) << "the game wrote into its working folder";
}

TEST_F(InstallTest, DesktopEntryAndMetainfoValidate) {
  if (!have("desktop-file-validate") || !have("appstreamcli"))
    GTEST_SKIP() << "desktop-file-validate or appstreamcli is missing (scripts/setup --test installs them)";
  const auto [desktop, desktopLog] = shell(
      "desktop-file-validate '" + (usr / "share/applications/org.velquor.velquor.desktop").string() + "'",
      dir.path() / "desktop.log");
  EXPECT_EQ(desktop, 0) << desktopLog;
  EXPECT_EQ(desktopLog, "");
  const auto [meta, metaLog] =
      shell("appstreamcli validate --no-net '" +
                (usr / "share/metainfo/org.velquor.velquor.metainfo.xml").string() + "'",
            dir.path() / "metainfo.log");
  EXPECT_EQ(meta, 0) << metaLog;
}

// The data as a build with VELQUOR_SYSTEM_FONTS installs it: config/fonts.xml
// naming the system's DejaVu fonts by path, no fonts/ of its own.
TEST(SystemFontsTest, TheGameFindsTheSystemFontsByPathAndNamesAMissingOne) {
  velquor_test::TempWorkDir dir(false);
  const fs::path data(VELQUOR_DATA_DIR),
      systemFonts = fs::path(VELQUOR_BUILD_DIR) / "dist/system-fonts/fonts.xml";
  for (const char *sub : {"textures", "sounds"}) fs::create_directory_symlink(data / sub, dir.path() / sub);
  for (const auto &entry : fs::directory_iterator(data / "levels"))
    fs::copy_file(entry.path(), dir.path() / "levels" / entry.path().filename());
  fs::create_directory(dir.path() / "config");
  for (const auto &entry : fs::directory_iterator(data / "config"))
    if (entry.path().filename() != "fonts.xml")
      fs::copy_file(entry.path(), dir.path() / "config" / entry.path().filename());
  const std::string fonts = readAll(systemFonts);
  ASSERT_NE(fonts.find("file=\"/"), std::string::npos) << fonts;
  ASSERT_EQ(fonts.find("file=\"fonts/"), std::string::npos) << fonts;

  const struct {
    const char *name;
    std::string fontsXml;
    int exitCode;
    const char *said;
  } cases[] = {
      {"the system's fonts", fonts, 0, ""},
      {"one missing", std::regex_replace(fonts, std::regex("DejaVuSans\\.ttf"), "NoSuchFont.ttf"), 1,
       "NoSuchFont.ttf"},
  };
  for (const auto &c : cases) {
    dir.writeFile("config/fonts.xml", c.fontsXml);
    harness::GameCommand command;
    command.directory = dir.path();
    command.arguments = "--headless --seed 1 --step-ms 16 --frames 3";
    const harness::GameRun run = harness::runGame(command);
    EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.output;
    EXPECT_NE(run.output.find(c.said), std::string::npos) << c.name << ": " << run.output;
  }
}
