// The runner every test starts the game with, run on the shell instead of
// the game: what it reports of an exit, a signal and a run that never ends,
// and how it keeps the two outputs, the environment and the set-up.
#include "harness/GameBinary.h"

#include <gtest/gtest.h>

#include <csignal>
#include <string>

namespace {

harness::GameCommand shell(const std::string &script) {
  harness::GameCommand command;
  command.binary = "/bin/sh";
  command.arguments = "-c '" + script + "'";
  return command;
}

TEST(GameBinary, TellsAnExitFromASignalFromTheKillTimer) {
  const struct {
    const char *what;
    std::string script;
    std::string redirect;
    int exitCode;
    int signal;
    bool timedOut;
  } cases[] = {
      {"an exit", "echo done; exit 3", "", 3, 0, false},
      {"a crash", "kill -SEGV $$", "", -1, SIGSEGV, false},
      {"a run that never ends", "exec sleep 60", "", -1, SIGKILL, true},
      // The pipes close at once: the timer must still end the run.
      {"one that never ends, its output sent away", "exec sleep 60", "> /dev/null 2>&1", -1, SIGKILL, true},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.what);
    harness::GameCommand command = shell(c.script);
    command.redirect = c.redirect;
    // Short for the runs meant to be killed; the others keep the default,
    // so a busy machine never ends them early.
    if (c.timedOut) command.timeout = std::chrono::milliseconds(200);
    const harness::GameRun run = harness::runGame(command);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.signal, c.signal);
    EXPECT_EQ(run.timedOut, c.timedOut);
    EXPECT_EQ(run.clean(), c.signal == 0);
  }
}

TEST(GameBinary, KeepsStandardErrorApartOnlyWhenAsked) {
  harness::GameCommand command = shell("echo out; echo err >&2");
  EXPECT_EQ(harness::runGame(command).output, "out\nerr\n");
  command.errorsApart = true;
  const harness::GameRun apart = harness::runGame(command);
  EXPECT_EQ(apart.output, "out\n");
  EXPECT_EQ(apart.errors, "err\n");
}

TEST(GameBinary, SetsTheDummyDriversTheEnvironmentGivenAndRunsTheSetUpFirst) {
  harness::GameCommand command = shell("echo $SDL_VIDEODRIVER $SDL_AUDIODRIVER $EXTRA; ulimit -f");
  command.environment = {{"SDL_AUDIODRIVER", "alsa"}, {"EXTRA", "x y"}};
  command.setup = "ulimit -f 0;";
  EXPECT_EQ(harness::runGame(command).output, "dummy alsa x y\n0\n");
}

} // namespace
