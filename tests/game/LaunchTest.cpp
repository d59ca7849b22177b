// velquor --play FILE and --edit FILE: the level opens over the title menu;
// a file that cannot be one is refused before the game starts, naming it.
#include "harness/GameBinary.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>

namespace {

harness::GameRun run(const std::string &arguments) {
  harness::GameCommand command;
  command.arguments = "--headless --seed 1 --step-ms 16 --trace " + arguments;
  command.errorsApart = true;
  return harness::runGame(command);
}

const std::string title = "push Gamestate_One\npop Gamestate_One\npush TitleState\n";

} // namespace

TEST(Launch, PlayOpensTheLevelOverTheTitleMenuAndEditSavesWhereTheFileIs) {
  velquor_test::TempWorkDir dir;
  dir.writeFile("My Levels/won at once.txt", "Quick Player 150 537.5 End");
  harness::GameRun r = run("--frames 4 --play 'My Levels/won at once.txt'");
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  // It ends on the level choice, which shows the file and how it went.
  EXPECT_EQ(r.output,
            title + "push LevelBrowser\npush PlayState won at once.txt 0\npop PlayState won at once.txt "
                    "0\nquit\n");

  // A file not there yet is a new level, written by the first save.
  dir.writeFile("input.txt", "3 key-down c\n3 key-up c\n3 mouse-down 1 400 300\n3 mouse-up 1 400 300\n"
                             "4 key-down Escape\n4 key-up Escape\n");
  r = run("--frames 5 --edit=new.txt --input input.txt");
  EXPECT_EQ(r.exitCode, 0) << r.errors;
  EXPECT_EQ(r.output, title + "push LevelBrowser\npush LevelEditor new.txt\npop LevelEditor new.txt\nquit\n");
  EXPECT_EQ(dir.readFile("new.txt"), "new\nPlayer 150 537.5\nCivilian 400 300\nEnd");
}

TEST(Launch, AFileThatCannotBeALevelIsRefusedBeforeTheGameStarts) {
  velquor_test::TempWorkDir dir;
  dir.writeFile("level.txt", "A Player 0 0 End");
  ASSERT_EQ(::mkfifo((dir.path() / "pipe.txt").c_str(), 0644), 0);
  const struct {
    const char *arguments;
    const char *told;
  } cases[] = {
      {"--play", "--play expects a level file"},
      {"--play missing.txt", "Cannot play \"missing.txt\": no such file"},
      {"--play levels", "Cannot play \"levels\""},
      {"--play pipe.txt", "Cannot play \"pipe.txt\": a FIFO"},
      {"--edit pipe.txt", "Cannot edit \"pipe.txt\": a FIFO"},
      {"--edit nofolder/new.txt", "Cannot edit \"nofolder/new.txt\""},
      {"--play level.txt --edit level.txt", "one of --play and --edit"},
      {"--play=", "expects a level file"},
  };
  for (const auto &c : cases) {
    const harness::GameRun r = run(c.arguments);
    EXPECT_EQ(r.exitCode, 2) << c.arguments;
    EXPECT_NE(r.errors.find(c.told), std::string::npos) << c.arguments << ": " << r.errors;
    EXPECT_EQ(r.output, "") << c.arguments;
  }
}
