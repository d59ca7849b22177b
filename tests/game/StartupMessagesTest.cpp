// What the real binary prints when it starts without a sound device: one line
// of its own, none of the audio library's.
#include "harness/GameBinary.h"
#include "support/TestEnvironment.h"
#include "support/TinyAssets.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

TEST(StartupMessages, NoSoundDeviceIsOneLineOfOurOwn) {
  const struct {
    const char *name;
    std::vector<std::pair<std::string, std::string>> environment;
  } cases[] = {
      // ALSA with a configuration that knows no device: ALSA itself would
      // print a line per failed lookup.
      {"ALSA finds no device", {{"SDL_AUDIODRIVER", "alsa"}, {"ALSA_CONFIG_PATH", "empty.conf"}}},
      {"no audio driver at all", {{"SDL_AUDIODRIVER", "no-such-driver"}}},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    velquor_test::TempWorkDir dir(false);
    velquor_test::writeTinyAssets(dir);
    dir.writeFile("empty.conf", "");
    harness::GameCommand command;
    command.arguments = "--frames 3";
    command.environment = c.environment;
    command.errorsApart = true;
    const harness::GameRun run = harness::runGame(command);
    ASSERT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_EQ(run.errors, "velquor: no sound device; playing without sound\n");
    EXPECT_EQ(run.output, "");
  }
}

// Started in a folder without data and not installed, the game says where it
// looked and how to point it at its data.
TEST(StartupMessages, NoDataAnywhereSaysWhereItLooked) {
  velquor_test::TempWorkDir dir(false);
  harness::GameCommand command;
  command.arguments = "--headless --frames 3";
  command.errorsApart = true;
  const harness::GameRun run = harness::runGame(command);
  ASSERT_EQ(run.signal, 0);
  EXPECT_EQ(run.exitCode, 1);
  const std::string &message = run.errors;
  EXPECT_NE(message.find("Cannot find the game's data"), std::string::npos) << message;
  EXPECT_NE(message.find(dir.path().string()), std::string::npos) << message;
  EXPECT_NE(message.find("share/games/velquor"), std::string::npos) << message;
  EXPECT_NE(message.find("--data"), std::string::npos) << message;
}
