// State handles under stress: states that pop themselves inside their own
// operation, a quit arriving while a state is being pushed, and the game
// ending with the editor open (which must still save).
#include "editor/LevelEditor.h"
#include "engine/Events.h"
#include "engine/Gamestate.h"
#include "harness/GameBinary.h"
#include "play/PlayState.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <sstream>
#include <string>

namespace {

using velquor_test::HeadlessEngine;
using velquor_test::TempWorkDir;

std::string topLabel() {
  const Zeni::Gamestate top = Zeni::get_Game().top_state();
  return top ? top->trace_label() : "";
}

// ------------------------------------------------ states that pop themselves

// A level without a boss is won on its first frame: the play state pops
// itself inside its logic step and goes on to push the next level and the
// picture. No local handle is kept, so only the main loop's own reference
// keeps the popped state alive while it finishes.
TEST(SelfPop, WonLevelsPopThemselvesThroughToTheLastPicture) {
  std::ostringstream trace;
  Zeni::Options options = velquor_test::headlessOptions();
  options.trace = true;
  options.trace_out = &trace;
  HeadlessEngine hx(options, true, [](TempWorkDir &dir) {
    for (int level = 1; level <= 3; ++level)
      dir.writeFile("levels/Level" + std::to_string(level) + ".txt", "Calm Player 0 0 End");
  });
  hx.push(std::make_shared<Zeni::Gamestate_Base>());
  hx.push(std::make_shared<PlayState>(1, 0));
  // Each Return uncovers the next level, which is won in the same pass.
  ASSERT_TRUE(hx.step());
  for (int picture = 0; picture < 3; ++picture) {
    hx.send(Zeni::Event::key_down(Zeni::Key::Return));
    hx.step();
  }
  EXPECT_EQ(Zeni::get_Game().size(), 1u);
  const std::string lines = trace.str();
  const char *const expected[] = {
      "pop PlayState 1 0",           "push PlayState 2 0",         "push GameOver LevelComplete",
      "pop GameOver LevelComplete",  "pop PlayState 2 0",          "push PlayState 3 0",
      "push GameOver LevelComplete", "pop GameOver LevelComplete", "pop PlayState 3 0",
      "push GameOver YouWin",        "pop GameOver YouWin"};
  std::size_t from = 0;
  for (const char *line : expected) {
    const std::size_t found = lines.find(std::string(line) + "\n", from);
    ASSERT_NE(found, std::string::npos) << line << " missing after offset " << from << " in\n" << lines;
    from = found + 1;
  }
}

TEST(SelfPop, LostLevelPopsItselfForTheLosePicture) {
  HeadlessEngine hx(velquor_test::headlessOptions(), true, [](TempWorkDir &dir) {
    dir.writeFile("levels/Level1.txt", "Doomed Player 0 0 Boss 3000 0 End");
  });
  hx.push(std::make_shared<Zeni::Gamestate_Base>());
  {
    auto play = std::make_shared<PlayState>(1, 0);
    play->player->body->health = 0;
    hx.push(play);
  }
  hx.step(2);
  EXPECT_EQ(topLabel(), "GameOver Lose");
  EXPECT_EQ(Zeni::get_Game().size(), 2u);
}

// Escape pops the editor inside its own key handler; it saves as it goes,
// once the handler has returned.
TEST(SelfPop, EditorLeftWithEscapeSavesAfterItsHandlerReturns) {
  HeadlessEngine hx;
  hx.push(std::make_shared<Zeni::Gamestate_Base>());
  {
    auto editor = std::make_shared<LevelEditor>(1);
    editor->tool = "Boss";
    hx.push(editor);
  }
  hx.send(Zeni::Event::mouse_down(1, 400, 100));
  hx.send(Zeni::Event::mouse_up(1, 400, 100));
  hx.send(Zeni::Event::key_down(Zeni::Key::Escape));
  // Events after the pop reach the state below, not the destroyed editor.
  hx.send(Zeni::Event::key_up(Zeni::Key::Escape));
  hx.send(Zeni::Event::mouse_down(1, 500, 100));
  ASSERT_TRUE(hx.step());
  EXPECT_EQ(Zeni::get_Game().size(), 1u);
  EXPECT_NE(hx.dir().readFile("levels/Level1.txt").find("Boss 400 100"), std::string::npos);
}

// ------------------------------------------------ the whole game, scripted

// Pointer positions of the title menu's buttons.
const char *const clickPlay = "mouse-move 120 355\n{f} mouse-down 1 120 355\n{g} mouse-up 1 120 355\n";
const char *const clickEditor = "mouse-move 120 495\n{f} mouse-down 1 120 495\n{g} mouse-up 1 120 495\n";

// Frame n, then the rest of a click script with {f} and {g} as n + 1 and n + 2.
std::string at(int frame, const std::string &script) {
  std::string out = std::to_string(frame) + " " + script;
  for (const auto &[mark, value] : {std::pair<std::string, int>{"{f}", frame + 1}, {"{g}", frame + 2}}) {
    for (std::size_t p; (p = out.find(mark)) != std::string::npos;)
      out.replace(p, mark.size(), std::to_string(value));
  }
  return out;
}

struct Ending {
  const char *name;
  const char *event;
};

void PrintTo(const Ending &e, std::ostream *out) {
  *out << e.name;
}

const Ending endings[] = {{"WindowClosed", "quit"}, {"AltF4", "key-down F4 lalt"}};

class GameEndTest : public ::testing::TestWithParam<Ending> {};

// Open the editor, place a civilian, end the game: the level holds it.
TEST_P(GameEndTest, WithTheEditorOpenSavesTheLevel) {
  TempWorkDir dir;
  const std::string script = at(2, clickEditor) +
                             "6 key-down c\n7 key-up c\n8 mouse-down 1 400 300\n9 mouse-up 1 400 300\n11 " +
                             GetParam().event + "\n";
  const harness::GameRun run = harness::runGame(script, 40);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(run.clean()) << run.output;
  ASSERT_TRUE(dir.exists("levels/Level1.txt"));
  EXPECT_NE(dir.readFile("levels/Level1.txt").find("Civilian 400 300"), std::string::npos);
}

// The quit comes in the very frame whose click pushes the new state.
TEST_P(GameEndTest, InTheFrameThatPushesAScreenEndsCleanly) {
  TempWorkDir dir;
  dir.writeFile("levels/Level1.txt", "One Player 50 500 Platform 400 560 300 40 Platform Boss 900 400 End");
  for (const char *click : {clickPlay, clickEditor}) {
    SCOPED_TRACE(click);
    const harness::GameRun run = harness::runGame(at(2, click) + "4 " + GetParam().event + "\n", 40);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_TRUE(run.clean()) << run.output;
  }
  // The editor opened in that frame saved the level as it read it.
  EXPECT_NE(dir.readFile("levels/Level1.txt").find("Boss 900 400"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Endings, GameEndTest, ::testing::ValuesIn(endings),
                         [](const ::testing::TestParamInfo<Ending> &info) { return info.param.name; });

// Escape before the bootstrap's first step empties the stack; the run ends
// without an error.
TEST(GameStart, EscapeBeforeTheFirstFrameEndsTheRunCleanly) {
  TempWorkDir dir;
  const harness::GameRun run = harness::runGame("1 key-down Escape\n", 20);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(run.clean()) << run.output;
}

} // namespace
