// Every output the harness is asked for is either written whole or the run
// exits non-zero naming what was not: screenshots of frames the run never
// reached, outputs that are devices, writes that fail (a file size limit
// makes every write to a regular file fail), standard output that cannot be
// written; on every way a run ends.
#include "harness/GameBinary.h"
#include "support/TestEnvironment.h"
#include "support/TinyAssets.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Outcome = harness::GameRun; // standard output and error together

class HarnessOutputsTest : public ::testing::Test {
protected:
  HarnessOutputsTest() : dir(false) { velquor_test::writeTinyAssets(dir); }

  // shell runs before the game in the same shell (limits); redirect is the
  // game's own redirection of its output.
  Outcome run(const std::string &arguments, const std::string &script = "", const std::string &shell = "",
              const std::string &redirect = "") {
    if (!script.empty()) dir.writeFile("input.txt", script);
    harness::GameCommand command;
    command.arguments = "--headless " + arguments + (script.empty() ? "" : " --input input.txt");
    command.setup = shell;
    command.redirect = redirect;
    return harness::runGame(command);
  }

  velquor_test::TempWorkDir dir;
};

// Regular files stop taking bytes; SIGXFSZ is ignored so writes fail instead.
const std::string noRoomForFiles = "trap '' XFSZ; ulimit -f 0;";

} // namespace

TEST_F(HarnessOutputsTest, AnOutputNotWrittenWholeFailsTheRunNamingIt) {
  const struct {
    const char *what;
    std::string arguments;
    std::string script;
    std::string shell;
    std::string mentioned;
  } cases[] = {
      {"screenshot to a device", "--frames 3 --screenshot 2:/dev/full", "", "", "\"/dev/full\": a device"},
      {"record to a device", "--frames 3 --record /dev/full", "", "", "\"/dev/full\": a device"},
      {"screenshot of a frame after --frames", "--frames 3 --screenshot 2:a.png --screenshot 50:f.png", "",
       "", "Screenshot \"f.png\" of frame 50 was not written: the run ended after frame 3"},
      {"screenshot of a frame after a quit", "--frames 90 --screenshot 50:f.png", "4 quit\n", "",
       "Screenshot \"f.png\" of frame 50 was not written: the run ended after frame 4"},
      // "Play" opens a level naming a picture no list holds.
      {"screenshot of a frame after an error", "--frames 90 --screenshot 50:f.png",
       "2 mouse-move 100 355\n3 mouse-down 1 100 355\n3 mouse-up 1 100 355\n", "",
       "not found in config/textures.xml\nScreenshot \"f.png\" of frame 50 was not written"},
      {"screenshot that cannot be written", "--frames 3 --screenshot 2:f.png", "", noRoomForFiles,
       "Cannot write screenshot \"f.png\""},
      {"record that cannot be written", "--frames 3 --record rec.txt", "2 mouse-move 1 2\n", noRoomForFiles,
       "Cannot write input record \"rec.txt\""},
  };
  dir.writeFile("levels/Level1.txt",
                "Odd Player 100 500 Platform 400 560 300 40 NoSuchTexture Boss 900 400 End");
  for (const auto &c : cases) {
    const Outcome r = run(c.arguments, c.script, c.shell);
    EXPECT_EQ(r.exitCode, 1) << c.what << ": " << r.output;
    EXPECT_NE(r.output.find(c.mentioned), std::string::npos) << c.what << ": " << r.output;
  }
  EXPECT_FALSE(dir.exists("f.png"));
}

TEST_F(HarnessOutputsTest, ATraceThatCannotBeWrittenFailsTheRun) {
  const Outcome r = run("--frames 3 --trace", "", "", ">/dev/full 2>&1");
  EXPECT_EQ(r.exitCode, 1) << r.output;
}

TEST_F(HarnessOutputsTest, OutputsWrittenWholeEndTheRunWithZero) {
  // An older, longer file by the same name keeps none of its tail.
  dir.writeFile("rec.txt", std::string(5000, 'x'));
  const Outcome r = run("--frames 9 --screenshot 3:last.png --record rec.txt", "2 mouse-move 1 2\n4 quit\n");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(dir.readFile("rec.txt"), "2 mouse-move 1 2\n4 quit\n");
  EXPECT_EQ(velquor_test::pngPixel((dir.path() / "last.png").string(), 400, 100), 0xFF336699u);
}
