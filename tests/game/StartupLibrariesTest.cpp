// The sound mixer's library (and the many it needs) is loaded only by a run
// that opens a sound device, on the helper that opens it, not when the
// program starts: a headless run never loads it. The dynamic loader's own
// report (LD_DEBUG=files) tells what was loaded and how.
#include "harness/GameBinary.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>

TEST(StartupLibraries, TheMixerIsLoadedOnlyWhenASoundDeviceOpens) {
  const struct {
    const char *name;
    const char *arguments;
    const char *audioDriver;
    bool loaded;
  } cases[] = {
      {"headless", "--headless --frames 2", "dummy", false},
      {"window without a sound driver", "--frames 2", "no-such-driver", false},
      {"window with a sound device", "--frames 2", "dummy", true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    velquor_test::TempWorkDir dir(true); // the game's own data: real sounds and music
    harness::GameCommand command;
    command.arguments = c.arguments;
    command.environment = {{"SDL_AUDIODRIVER", c.audioDriver}, {"LD_DEBUG", "files"}};
    command.errorsApart = true;
    const harness::GameRun run = harness::runGame(command);
    ASSERT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    const std::string &report = run.errors;
    // Never as a library the program needs to start.
    EXPECT_EQ(report.find("file=libSDL2_mixer-2.0.so.0 [0];  needed by"), std::string::npos) << report;
    EXPECT_EQ(report.find("file=libSDL2_mixer-2.0.so.0 [0];  dynamically loaded by") != std::string::npos,
              c.loaded)
        << report;
  }
}

// The font library too: opened when the fonts are read, headless or in a
// window, never as a library the program needs to start.
TEST(StartupLibraries, TheFontLibraryIsOpenedWhenTheFontsAreRead) {
  for (const char *arguments : {"--headless --frames 2", "--frames 2"}) {
    SCOPED_TRACE(arguments);
    velquor_test::TempWorkDir dir(true);
    harness::GameCommand command;
    command.arguments = arguments;
    command.environment = {{"LD_DEBUG", "files"}};
    command.errorsApart = true;
    const harness::GameRun run = harness::runGame(command);
    ASSERT_EQ(run.signal, 0);
    EXPECT_EQ(run.exitCode, 0) << run.errors;
    const std::string &report = run.errors;
    EXPECT_EQ(report.find("file=libSDL2_ttf-2.0.so.0 [0];  needed by"), std::string::npos) << report;
    EXPECT_NE(report.find("file=libSDL2_ttf-2.0.so.0 [0];  dynamically loaded by"), std::string::npos)
        << report;
  }
}
