// A broken installation: the game binary, started headless in a folder whose
// configuration or asset files have been taken away or corrupted, stops with
// an error message naming the file or the asset and exit code 1. It never
// crashes, hangs or trips a sanitizer.
#include "harness/GameBinary.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

namespace fs = std::filesystem;

namespace {

using harness::GameRun;
using velquor_test::TempWorkDir;

// The pointer moves over the title menu's buttons, which looks up colours.
const char *const hoverButtons = "2 mouse-move 100 350\n3 mouse-move 100 425\n4 mouse-move 600 100\n";
// "Play": level 1 is built and drawn.
const char *const clickPlay = "2 mouse-move 120 355\n3 mouse-down 1 120 355\n4 mouse-up 1 120 355\n";

// A working installation copied (config, textures, fonts, sounds) so that
// the case can damage it.
void install(const TempWorkDir &dir) {
  const fs::path data(VELQUOR_DATA_DIR);
  for (const char *sub : {"config", "textures", "sounds", "fonts"})
    fs::copy(data / sub, dir.path() / sub, fs::copy_options::recursive);
}

void removeLineWith(const fs::path &file, const std::string &text) {
  std::ifstream in(file);
  std::string line, kept;
  while (std::getline(in, line))
    if (line.find(text) == std::string::npos) kept += line + "\n";
  in.close();
  std::ofstream(file) << kept;
}

void replaceWithFolder(const fs::path &file) {
  fs::remove(file);
  fs::create_directory(file);
}

void garble(const fs::path &file) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << "\x89PNG\r\n\x1a\n this is not what it claims";
}

struct BrokenInstall {
  const char *name;
  std::function<void(const TempWorkDir &)> damage;
  const char *named; // what the message must name
  const char *input = hoverButtons;
};

void PrintTo(const BrokenInstall &c, std::ostream *out) {
  *out << c.name;
}

const BrokenInstall brokenInstalls[] = {
    {"TextureListMissing", [](const TempWorkDir &d) { fs::remove(d.path() / "config/textures.xml"); },
     "config/textures.xml"},
    {"FontListMissing", [](const TempWorkDir &d) { fs::remove(d.path() / "config/fonts.xml"); },
     "config/fonts.xml"},
    {"SoundListMissing", [](const TempWorkDir &d) { fs::remove(d.path() / "config/sounds.xml"); },
     "config/sounds.xml"},
    {"ColourListMissing", [](const TempWorkDir &d) { fs::remove(d.path() / "config/colors.xml"); },
     "config/colors.xml"},
    // Root reads any file whatever its mode: a folder in its place is unreadable for everyone.
    {"TextureListUnreadable",
     [](const TempWorkDir &d) { replaceWithFolder(d.path() / "config/textures.xml"); },
     "config/textures.xml"},
    {"EngineConfigUnreadable",
     [](const TempWorkDir &d) { replaceWithFolder(d.path() / "config/zenilib.xml"); }, "config/zenilib.xml"},
    {"EngineConfigNotXml",
     [](const TempWorkDir &d) { std::ofstream(d.path() / "config/zenilib.xml") << "<zenilib><video width="; },
     "config/zenilib.xml"},
    {"EngineConfigBadSize",
     [](const TempWorkDir &d) {
       std::ofstream(d.path() / "config/zenilib.xml")
           << "<zenilib><video width=\"-800\" height=\"600\"/></zenilib>";
     },
     "config/zenilib.xml"},
    {"SoundListTruncated",
     [](const TempWorkDir &d) {
       std::ofstream(d.path() / "config/sounds.xml") << "<sounds><sound name=\"Uzi";
     },
     "config/sounds.xml"},
    {"TitlePictureNotListed",
     [](const TempWorkDir &d) { removeLineWith(d.path() / "config/textures.xml", "\"TitleScreen\""); },
     "TitleScreen"},
    {"ButtonFontNotListed",
     [](const TempWorkDir &d) { removeLineWith(d.path() / "config/fonts.xml", "\"titleButton\""); },
     "titleButton"},
    {"HoverColourNotListed",
     [](const TempWorkDir &d) { removeLineWith(d.path() / "config/colors.xml", "\"red\""); }, "red"},
    {"TextureFileMissing", [](const TempWorkDir &d) { fs::remove(d.path() / "textures/Ground.png"); },
     "textures/Ground.png"},
    {"TextureFileCorrupt", [](const TempWorkDir &d) { garble(d.path() / "textures/TitleScreen.png"); },
     "textures/TitleScreen.png"},
    {"TextureFileIsAFolder",
     [](const TempWorkDir &d) { replaceWithFolder(d.path() / "textures/TitleScreen.png"); },
     "textures/TitleScreen.png"},
    {"FontFileMissing", [](const TempWorkDir &d) { fs::remove(d.path() / "fonts/DejaVuSans-Bold.ttf"); },
     "fonts/DejaVuSans-Bold.ttf"},
    {"FontFileCorrupt", [](const TempWorkDir &d) { garble(d.path() / "fonts/DejaVuSans-Bold.ttf"); },
     "fonts/DejaVuSans-Bold.ttf"},
    // A font file the title does not draw with is told at start too.
    {"UprightFontFileCorrupt", [](const TempWorkDir &d) { garble(d.path() / "fonts/DejaVuSans.ttf"); },
     "fonts/DejaVuSans.ttf"},
    {"FontFileIsAFolder",
     [](const TempWorkDir &d) { replaceWithFolder(d.path() / "fonts/DejaVuSans-Bold.ttf"); },
     "fonts/DejaVuSans-Bold.ttf"},
    {"SoundFileMissing", [](const TempWorkDir &d) { fs::remove(d.path() / "sounds/Blood.wav"); },
     "sounds/Blood.wav"},
    {"SoundFileCorrupt", [](const TempWorkDir &d) { garble(d.path() / "sounds/Laser.wav"); },
     "sounds/Laser.wav"},
    {"SoundFileIsAFolder", [](const TempWorkDir &d) { replaceWithFolder(d.path() / "sounds/Throw.wav"); },
     "sounds/Throw.wav"},
    {"MusicFileMissing", [](const TempWorkDir &d) { fs::remove(d.path() / "sounds/BackgroundMusic.ogg"); },
     "sounds/BackgroundMusic.ogg"},
};

class InstallationTest : public ::testing::TestWithParam<BrokenInstall> {};

TEST(Installation, IntactInstallationRunsAndExitsWithZero) {
  TempWorkDir dir(false);
  install(dir);
  const GameRun run = harness::runGame(clickPlay);
  EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST_P(InstallationTest, StopsWithAnErrorNamingWhatIsBroken) {
  const BrokenInstall c = GetParam();
  TempWorkDir dir(false);
  install(dir);
  c.damage(dir);
  const GameRun run = harness::runGame(c.input);
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find(c.named), std::string::npos) << run.output;
  EXPECT_TRUE(run.clean()) << run.output;
}

// An unreadable level is no error: the level is played empty, and the
// editor opens it empty (its save cannot replace a folder).
TEST(Installation, UnreadableLevelIsPlayedAndEditedEmpty) {
  TempWorkDir dir(false);
  install(dir);
  replaceWithFolder(dir.path() / "levels/Level1.txt");
  const std::string playThenEdit = std::string(clickPlay) +
                                   "8 key-down Escape\n9 key-up Escape\n10 mouse-move 120 495\n"
                                   "11 mouse-down 1 120 495\n12 mouse-up 1 120 495\n14 key-down F5\n";
  const GameRun run = harness::runGame(playThenEdit, 20);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(run.clean()) << run.output;
  EXPECT_TRUE(fs::is_directory(dir.path() / "levels/Level1.txt"));
}

// The same holds for the harness's input script.
TEST(Installation, InputScriptThatIsAFolderIsAnErrorNamingIt) {
  TempWorkDir dir;
  fs::create_directory(dir.path() / "script");
  const GameRun run = harness::runGameWith("--headless --frames 3 --input script");
  ASSERT_NE(run.exitCode, -1) << run.output;
  EXPECT_EQ(run.exitCode, 1) << run.output;
  EXPECT_NE(run.output.find("script"), std::string::npos) << run.output;
}

INSTANTIATE_TEST_SUITE_P(Damage, InstallationTest, ::testing::ValuesIn(brokenInstalls),
                         [](const ::testing::TestParamInfo<BrokenInstall> &info) { return info.param.name; });

} // namespace
