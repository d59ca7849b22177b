// The real game binary, headless and scripted: the title menu's "Level Editor"
// button opens the editor on levels/Level1.txt, the script edits, and the file
// the editor leaves behind shows what the input did.
#include "harness/GameBinary.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Frames 2 and 3 click "Level Editor" (50, 470)-(200, 520); the editor gets
// one scripted event a frame from frame 4 on, and the run ends a few frames
// after the last. The trace is the game's standard output.
harness::GameRun runEditor(const velquor_test::TempWorkDir &dir, const std::vector<std::string> &events) {
  std::string script = "2 mouse-move 125 495\n2 mouse-down 1 125 495\n3 mouse-up 1 125 495\n";
  int frame = 4;
  for (const std::string &event : events) script += std::to_string(frame++) + " " + event + "\n";
  dir.writeFile("input.txt", script);
  harness::GameCommand command;
  command.arguments =
      "--headless --seed 1 --step-ms 16 --trace --input input.txt --frames " + std::to_string(frame + 3);
  command.errorsApart = true;
  return harness::runGame(command);
}

} // namespace

TEST(EditorRun, ScriptedEditsAreWhatTheSavedLevelHolds) {
  struct Case {
    const char *name;
    const char *level; // levels/Level1.txt before the run; none when empty
    std::vector<std::string> events;
    const char *saved;
  };
  const std::string untouched = "Level1\nPlayer 400 300\nPlatform 100 500 200 40 Platform\nCivilian 600 300\n"
                                "Enemy 620.5 -450\nBoss 900 400\nHealthPack 500 500\nEnd";
  const Case cases[] = {
      {"a click with tool Civilian, then Escape",
       "",
       {"key-down c", "key-up c", "mouse-move 400 300", "mouse-down 1 400 300", "mouse-up 1 400 300",
        "key-down Escape", "key-up Escape"},
       "Level1\nPlayer 0 0\nCivilian 400 300\nEnd"},
      {"a platform stretched up and to the left, then grabbed and moved",
       "",
       {"mouse-down 1 400 300", "mouse-up 1 400 300", "mouse-move 300 200", "mouse-down 1 350 250",
        "mouse-move 360 260", "mouse-up 1 360 260", "key-down Escape"},
       "Level1\nPlayer 0 0\nPlatform 360 260 100 100 Platform\nEnd"},
      {"Ctrl with a left press on a boss",
       "",
       {"key-down b", "mouse-down 1 400 300", "mouse-up 1 400 300", "key-down 306", "mouse-down 1 400 300",
        "mouse-up 1 400 300", "key-up 306", "key-down Escape"},
       "Level1\nPlayer 0 0\nBoss 400 300\nEnemy 400 300\nEnd"},
      {"a right click on the player",
       untouched.c_str(),
       {"mouse-down 3 400 300", "mouse-up 3 400 300", "key-down Escape"},
       untouched.c_str()},
      {"an unedited editor-written file",
       untouched.c_str(),
       {"mouse-move 10 10", "key-down Escape"},
       untouched.c_str()},
      {"the game ending with the editor open",
       "",
       {"key-down h", "mouse-down 1 700 100", "mouse-up 1 700 100"},
       "Level1\nPlayer 0 0\nHealthPack 700 100\nEnd"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    velquor_test::TempWorkDir dir;
    if (*c.level) dir.writeFile("levels/Level1.txt", c.level);

    const harness::GameRun run = runEditor(dir, c.events);

    EXPECT_EQ(run.exitCode, 0) << run.errors;
    EXPECT_NE(run.output.find("push LevelEditor 1\n"), std::string::npos) << run.output;
    ASSERT_TRUE(dir.exists("levels/Level1.txt"));
    EXPECT_EQ(dir.readFile("levels/Level1.txt"), c.saved);
    EXPECT_FALSE(dir.exists("levels/Level1.txt.tmp"));
  }
}
