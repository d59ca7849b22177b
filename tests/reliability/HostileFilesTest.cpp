// Files that are not regular files where the game expects one: a FIFO no one
// writes to, a link to an endless device, a folder. Nothing may wait for a
// writer or read for ever; each is refused with a message naming the file,
// and the editor never saves over what stands in a level's place. Each test
// runs under the guard, so a hang or runaway growth fails it instead of
// stalling the suite.
#include "editor/LevelEditor.h"
#include "engine/Databases.h"
#include "engine/Engine.h"
#include "engine/Error.h"
#include "engine/Input.h"
#include "engine/Settings.h"
#include "engine/Sound.h"
#include "play/LevelFile.h"
#include "play/PlayState.h"
#include "reliability/Guard.h"
#include "support/TestEnvironment.h"
#include "support/TinyAssets.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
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

class ObstacleTest : public ::testing::TestWithParam<Obstacle> {};

TEST_P(ObstacleTest, InALevelsPlaceReadsAsNoLevelAndTheEditorNeverSavesOverIt) {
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

INSTANTIATE_TEST_SUITE_P(InAFilesPlace, ObstacleTest, ::testing::ValuesIn(obstacles),
                         [](const ::testing::TestParamInfo<Obstacle> &info) { return info.param.name; });

TEST(LevelObstacle, AMissingLevelIsNoObstacle) {
  HeadlessEngine hx;
  {
    LevelEditor editor(1);
    EXPECT_EQ(editor.saveRefused, "");
    EXPECT_TRUE(editor.saveLevel());
  }
  EXPECT_TRUE(hx.dir().exists("levels/Level1.txt"));
}

// Replaces a file of the tiny asset set by the obstacle and loads what needs
// it: the error names the file and what is in its way.
TEST_P(ObstacleTest, AnAssetConfigurationOrScriptInTheWayIsAnErrorNamingIt) {
  const Obstacle obstacle = GetParam();
  const struct {
    const char *file;
    std::function<void()> load;
  } uses[] = {
      {"config/zenilib.xml", [] { Zeni::Engine engine(velquor_test::headlessOptions()); }},
      {"config/textures.xml", [] { Zeni::get_Textures(); }},
      {"textures/Lose.png", [] { Zeni::get_Textures(); }},
      {"config/fonts.xml", [] { Zeni::get_Fonts(); }},
      {"fonts/Test.ttf", [] { Zeni::get_Fonts(); }},
      {"config/sounds.xml", [] { Zeni::get_Sounds(); }},
      {"sounds/Short.wav", [] { Zeni::get_Sounds(); }},
      {"config/colors.xml", [] { Zeni::get_Colors(); }},
      {"sounds/BackgroundMusic.ogg", [] { Zeni::get_Sound().set_BGM("sounds/BackgroundMusic.ogg"); }},
      {"input.txt", [] { Zeni::read_input_script("input.txt"); }},
      // Settings are never an error: the defaults are used and the problem told.
      {"settings.xml", [] { throw Zeni::Error(Zeni::read_settings("settings.xml").problem); }},
  };
  EXPECT_FINISHES({
    for (const auto &use : uses) {
      std::string message;
      {
        TempWorkDir dir(false);
        velquor_test::writeTinyAssets(dir);
        fs::remove(dir.path() / use.file);
        obstacle.make(dir.path() / use.file);
        // The engine itself reads zenilib.xml; everything else needs one running.
        std::unique_ptr<Zeni::Engine> engine;
        try {
          if (std::string(use.file) != "config/zenilib.xml")
            engine = std::make_unique<Zeni::Engine>(velquor_test::headlessOptions());
          use.load();
        } catch (const Zeni::Error &e) {
          message = e.what();
        }
      }
      const bool named = message.find(std::string("\"") + use.file + "\"") != std::string::npos;
      const bool why =
          message.find(obstacle.why) != std::string::npos ||
          (std::string(use.file) == "settings.xml" && message.find("not a file") != std::string::npos);
      if (!named || !why) {
        std::fprintf(stderr, "%s: \"%s\"\n", use.file, message.c_str());
        std::_Exit(1);
      }
    }
  });
}

// A PNG holding only its signature and its first chunk, which gives its size.
std::string pngHeader(std::uint32_t width, std::uint32_t height) {
  std::string bytes("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  for (const std::uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>(v >> shift & 0xFF);
  bytes += std::string("\x08\x06\0\0\0", 5);
  return bytes + std::string(4, '\0') + std::string("\0\0\0\0IEND\xae\x42\x60\x82", 12);
}

TEST(PictureHeader, APictureTooLargeIsRefusedBeforeItIsDecoded) {
  const struct {
    const char *what;
    std::function<void(TempWorkDir &)> write;
    const char *mentioned; // "" when it loads
  } cases[] = {
      {"100000 a side", [](TempWorkDir &d) { d.writeFile("textures/Lose.png", pngHeader(100000, 100000)); },
       "\"textures/Lose.png\" is 100000 x 100000 pixels, more than 16384 a side"},
      {"one pixel too wide", [](TempWorkDir &d) { d.writeFile("textures/Lose.png", pngHeader(16385, 1)); },
       "more than 16384 a side"},
      {"the largest side value",
       [](TempWorkDir &d) { d.writeFile("textures/Lose.png", pngHeader(1, 0xFFFFFFFF)); },
       "1 x 4294967295 pixels"},
      {"just over 256 MiB", [](TempWorkDir &d) { d.writeFile("textures/Lose.png", pngHeader(8193, 8192)); },
       "8193 x 8192 pixels, more than 256 MiB of pixels"},
      {"16384 a side in a real picture",
       [](TempWorkDir &d) { velquor_test::writeSolidPng(d, "textures/Lose.png", 16384, 1, 0xFF000000); }, ""},
  };
  for (const auto &c : cases) {
    HeadlessEngine hx(velquor_test::headlessOptions(), false, [&](TempWorkDir &dir) {
      velquor_test::writeTinyAssets(dir);
      c.write(dir);
    });
    std::string message;
    try {
      Zeni::get_Textures();
    } catch (const Zeni::Error &e) {
      message = e.what();
    }
    if (*c.mentioned == '\0') {
      EXPECT_EQ(message, "") << c.what;
    } else {
      EXPECT_NE(message.find(c.mentioned), std::string::npos) << c.what << ": " << message;
      EXPECT_NE(message.find("Cannot load texture \"Lose\""), std::string::npos) << message;
    }
  }
}

} // namespace

namespace {

TEST(AssetNames, ANameLongerThanTheBoundIsAnErrorQuotedShort) {
  const std::string name(5000, 'x');
  std::string message;
  {
    TempWorkDir dir(false);
    velquor_test::writeTinyAssets(dir);
    dir.writeFile("config/textures.xml",
                  "<textures><texture name=\"" + name + "\" file=\"textures/Lose.png\"/></textures>");
    try {
      Zeni::Engine engine(velquor_test::headlessOptions());
      Zeni::get_Textures();
    } catch (const Zeni::Error &e) {
      message = e.what();
    }
  }
  EXPECT_NE(message.find("\"config/textures.xml\": <texture> at offset 11 has a name longer than 4096 bytes"),
            std::string::npos)
      << message.substr(0, 300);
  EXPECT_NE(message.find("(5000 bytes)"), std::string::npos);
  EXPECT_LT(message.size(), 400u);
}

} // namespace
