// Runs the real game binary headless in a temporary directory with tiny
// stand-in assets and checks its trace, exit code and screenshots.
#include "harness/GameBinary.h"
#include "support/TestEnvironment.h"
#include "support/TinyAssets.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Outcome = harness::GameRun;

// Each test gets a fixture of its own, so files one test writes or removes never reach another.
// The assets are in place before a test body starts, which lets a test take one away again.
class HarnessTest : public ::testing::Test {
protected:
  HarnessTest() : dir(false) { velquor_test::writeTinyAssets(dir); }

  // An empty script adds no --input, so a test can name an input file itself in the arguments.
  // Otherwise the script replaces input.txt, and a second call in the same test overwrites the
  // first one's.
  Outcome run(const std::string &arguments, const std::string &script = "") {
    if (!script.empty()) dir.writeFile("input.txt", script);
    harness::GameCommand command;
    command.arguments = arguments + (script.empty() ? "" : " --input input.txt");
    // Traces are compared whole, so error text must stay out of the output; it is read from errors
    // instead.
    command.errorsApart = true;
    return harness::runGame(command);
  }

  velquor_test::TempWorkDir dir;
};

const std::string boot = "push Gamestate_One\npop Gamestate_One\n";

} // namespace

// The click at y 425 opens Instructions, Escape closes it and the click at y 565 quits. No
// --frames is given, so that last click is what ends the run.
TEST_F(HarnessTest, InstructionsThenEscapeThenQuitTracesExactlyThat) {
  const Outcome r = run("--headless --seed 7 --step-ms 16 --trace", "2 mouse-move 100 425\n"
                                                                    "3 mouse-down 1 100 425\n"
                                                                    "3 mouse-up 1 100 425\n"
                                                                    "5 key-down Escape\n"
                                                                    "5 key-up Escape\n"
                                                                    "7 mouse-move 100 565\n"
                                                                    "8 mouse-down 1 100 565\n"
                                                                    "8 mouse-up 1 100 565\n");
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(r.output, boot + "push TitleState\npush Instructions\npop Instructions\nquit\n");
}

TEST_F(HarnessTest, EveryWayOfQuittingEndsWithQuitAndExitCodeZero) {
  const struct {
    const char *what;
    const char *arguments;
    const char *script;
  } cases[] = {
      {"window close", "", "4 quit\n"},
      {"Alt+F4", "", "4 key-down F4 lalt\n"},
      {"frame limit", "--frames 6", ""},
      {"frame limit of zero", "--frames 0", ""},
  };
  for (const auto &c : cases) {
    const Outcome r = run(std::string("--headless --trace ") + c.arguments, c.script);
    EXPECT_EQ(r.exitCode, 0) << c.what << ": " << r.errors;
    // With zero frames the first state is pushed but never gets to pop itself, so the trace holds
    // half of boot. The std::string makes this compare text, not pointers.
    const std::string expected = std::string(c.arguments) == "--frames 0" ? "push Gamestate_One\nquit\n"
                                                                          : boot + "push TitleState\nquit\n";
    EXPECT_EQ(r.output, expected) << c.what;
  }
}

// The Escape comes on frame 1, before a title menu exists: the trace still has the bootstrap's
// pop, but no push of TitleState.
TEST_F(HarnessTest, EscapeBeforeTheBootstrapRunsEndsTheProgramCleanly) {
  const Outcome r = run("--headless --trace", "1 key-down Escape\n");
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(r.output, boot + "quit\n");
}

TEST_F(HarnessTest, ErrorsArePrintedAndExitNonZero) {
  // The bad line is the script's second, after a valid one, so "input.txt:2" proves the line
  // number is counted and not fixed.
  const struct {
    const char *what;
    const char *arguments;
    const char *script;
    const char *mentioned;
  } cases[] = {
      {"malformed input line", "", "1 mouse-move 3 4\n2 mouse-move three 4\n", "input.txt:2"},
      {"missing input file", "--input nowhere.txt", "", "nowhere.txt"},
      {"unknown option", "--fly", "", "--fly"},
      {"bad screenshot option", "--screenshot 3", "", "--screenshot"},
  };
  for (const auto &c : cases) {
    const Outcome r = run(std::string("--headless --frames 3 ") + c.arguments, c.script);
    EXPECT_EQ(r.exitCode, 1) << c.what;
    EXPECT_NE(r.errors.find(c.mentioned), std::string::npos) << c.what << ": " << r.errors;
  }
  // Done after the loop because the cases share this directory, and each of them should fail for
  // its own reason.
  std::filesystem::remove(dir.path() / "textures/Instructions.png");
  const Outcome missing = run("--headless --frames 3");
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_NE(missing.errors.find("textures/Instructions.png"), std::string::npos) << missing.errors;
}

TEST_F(HarnessTest, ScreenshotShowsTheButtonUnderThePointerInRed) {
  // The pointer moves on frame 2, between the two pictures, so the same pixel is seen without and
  // with the pointer over its button.
  const Outcome r = run("--headless --frames 3 --screenshot 1:first.png --screenshot 3:hover.png",
                        "2 mouse-move 100 355\n");
  ASSERT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(velquor_test::pngPixel((dir.path() / "first.png").string(), 55, 335), 0xFFFFFFFFu);
  EXPECT_EQ(velquor_test::pngPixel((dir.path() / "hover.png").string(), 55, 335), 0xFFFF0000u);
  // The same spot 70 pixels lower, on the next button, stays white: only the button pointed at
  // changes.
  EXPECT_EQ(velquor_test::pngPixel((dir.path() / "hover.png").string(), 55, 405), 0xFFFFFFFFu);
  EXPECT_EQ(velquor_test::pngPixel((dir.path() / "hover.png").string(), 400, 100), 0xFF336699u);
}

TEST_F(HarnessTest, ARecordedSessionReplaysTheSameWay) {
  const std::string script = "2 mouse-move 100 425\n3 mouse-down 1 100 425\n3 mouse-up 1 100 425\n"
                             "6 key-down Return\n6 key-up Return\n9 key-down F4 lalt\n";
  const Outcome first = run("--headless --seed 3 --step-ms 16 --trace --record rec.txt", script);
  ASSERT_EQ(first.exitCode, 0) << first.errors;
  // The recording becomes the second run's only input, and its Alt+F4 has to be replayed for that
  // run to end.
  dir.writeFile("replay.txt", dir.readFile("rec.txt"));
  const Outcome again = run("--headless --seed 3 --step-ms 16 --trace --input replay.txt --record rec2.txt");
  EXPECT_EQ(again.output, first.output);
  EXPECT_EQ(dir.readFile("rec2.txt"), dir.readFile("rec.txt"));
  // Two empty recordings would be equal too, so one known event is looked for.
  EXPECT_NE(dir.readFile("rec.txt").find("3 mouse-up 1 100 425"), std::string::npos);
}

TEST_F(HarnessTest, HelpAndVersion) {
  const Outcome help = run("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("--step-ms"), std::string::npos);
  const Outcome version = run("--version");
  EXPECT_EQ(version.exitCode, 0);
  // Searching backwards from position 0 can match only at the very start, so this is a test for a
  // prefix.
  EXPECT_EQ(version.output.rfind("Velquor ", 0), 0u);
}
