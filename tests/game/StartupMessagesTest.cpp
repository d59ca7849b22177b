// What the real binary prints when it starts without a sound device: one line
// of its own, none of the audio library's.
#include "support/TestEnvironment.h"
#include "support/TinyAssets.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/wait.h>

TEST(StartupMessages, NoSoundDeviceIsOneLineOfOurOwn) {
  const struct {
    const char *name;
    const char *environment;
  } cases[] = {
      // ALSA with a configuration that knows no device: ALSA itself would
      // print a line per failed lookup.
      {"ALSA finds no device", "SDL_AUDIODRIVER=alsa ALSA_CONFIG_PATH=empty.conf"},
      {"no audio driver at all", "SDL_AUDIODRIVER=no-such-driver"},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    velquor_test::TempWorkDir dir(false);
    velquor_test::writeTinyAssets(dir);
    dir.writeFile("empty.conf", "");
    const std::string command = std::string("env SDL_VIDEODRIVER=dummy ") + c.environment + " '" +
                                VELQUOR_GAME_BINARY + "' --frames 3 > out.txt 2> err.txt";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << dir.readFile("err.txt");
    EXPECT_EQ(dir.readFile("err.txt"), "velquor: no sound device; playing without sound\n");
    EXPECT_EQ(dir.readFile("out.txt"), "");
  }
}

// Started in a folder without data and not installed, the game says where it
// looked and how to point it at its data.
TEST(StartupMessages, NoDataAnywhereSaysWhereItLooked) {
  velquor_test::TempWorkDir dir(false);
  const std::string command = std::string("env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") +
                              VELQUOR_GAME_BINARY + "' --headless --frames 3 > out.txt 2> err.txt";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  const std::string message = dir.readFile("err.txt");
  EXPECT_NE(message.find("Cannot find the game's data"), std::string::npos) << message;
  EXPECT_NE(message.find(dir.path().string()), std::string::npos) << message;
  EXPECT_NE(message.find("share/games/velquor"), std::string::npos) << message;
  EXPECT_NE(message.find("--data"), std::string::npos) << message;
}
