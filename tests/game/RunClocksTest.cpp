// The frame clocks that last a whole run: every play state measures its first
// frame from the last frame of the run's previous play state, every editor
// its first step from the previous editor's last one. The title menu at the
// bottom of the stack keeps them; a level hands the play clock on to the
// next; the editor's trial of its level keeps a clock of its own.
#include "editor/LevelEditor.h"
#include "engine/Events.h"
#include "engine/Gamestate.h"
#include "engine/Timer.h"
#include "game/TitleState.h"
#include "play/PlayState.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace {

using velquor_test::HeadlessEngine;
using velquor_test::TempWorkDir;

std::uint64_t nowMs() {
  return Zeni::get_Timer().get_time_ms();
}

// The frame time the play state computes for a gap of ms.
float frameTime(std::uint64_t ms) {
  return static_cast<float>(ms) * 0.001f;
}

void writeLevels(TempWorkDir &dir) {
  // Level 1 has no boss, so it is won on its first frame; level 2 goes on.
  dir.writeFile("levels/Level1.txt", "Calm Player 0 0 End");
  dir.writeFile("levels/Level2.txt", "Long Player 0 0 Boss 3000 0 End");
}

std::shared_ptr<PlayState> topPlay() {
  return std::dynamic_pointer_cast<PlayState>(Zeni::get_Game().top_state());
}

} // namespace

TEST(RunClocks, PlayAfterTheMenuMeasuresFromTheLastFrameOfThePreviousPlay) {
  HeadlessEngine hx(velquor_test::headlessOptions(), true, writeLevels);
  hx.push(std::make_shared<TitleState>());
  hx.push(std::make_shared<PlayState>(2, 0));
  hx.step(3);
  // Three frames, the run's first measuring nothing.
  EXPECT_FLOAT_EQ(topPlay()->elapsedTime, frameTime(32));
  const std::uint64_t lastFrame = nowMs();
  hx.send(Zeni::Event::key_down(Zeni::Key::Escape));
  hx.step(); // back on the menu
  ASSERT_FALSE(topPlay());

  hx.push(std::make_shared<PlayState>(2, 0));
  hx.step();
  EXPECT_FLOAT_EQ(topPlay()->elapsedTime, frameTime(nowMs() - lastFrame));
}

TEST(RunClocks, TheNextLevelMeasuresFromTheLastFrameOfTheLevelBefore) {
  HeadlessEngine hx(velquor_test::headlessOptions(), true, writeLevels);
  hx.push(std::make_shared<Zeni::Gamestate_Base>()); // no menu: the level hands its clock on
  hx.push(std::make_shared<PlayState>(1, 0));
  hx.step(); // won: level 2 under "LevelComplete"
  const std::uint64_t lastFrame = nowMs();
  ASSERT_EQ(Zeni::get_Game().top_state()->trace_label(), "GameOver LevelComplete");
  hx.step(2);
  hx.send(Zeni::Event::key_down(Zeni::Key::Return));
  hx.step();
  ASSERT_TRUE(topPlay());
  EXPECT_EQ(topPlay()->levelNumber, 2);
  EXPECT_FLOAT_EQ(topPlay()->elapsedTime, frameTime(nowMs() - lastFrame));
}

TEST(RunClocks, TheEditorsTrialLeavesTheRunsPlayClockAlone) {
  HeadlessEngine hx(velquor_test::headlessOptions(), true, writeLevels);
  hx.push(std::make_shared<TitleState>());
  hx.push(std::make_shared<LevelEditor>(2));
  hx.step();
  hx.send(Zeni::Event::key_down(Zeni::Key::F9));
  hx.step(5);
  ASSERT_TRUE(topPlay());
  ASSERT_EQ(topPlay()->mode, PlayState::Mode::TestPlay);
  hx.send(Zeni::Event::key_up(Zeni::Key::Escape)); // back to the editor
  hx.step();
  hx.send(Zeni::Event::key_down(Zeni::Key::Escape)); // back to the menu
  hx.step();
  ASSERT_EQ(Zeni::get_Game().size(), 1u);

  // Still the run's first play state: its first frame measures nothing.
  hx.push(std::make_shared<PlayState>(2, 0));
  hx.step();
  EXPECT_FLOAT_EQ(topPlay()->elapsedTime, 0.0f);
}

TEST(RunClocks, AnEditorMeasuresItsFirstStepFromThePreviousEditorsLast) {
  Zeni::Options options = velquor_test::headlessOptions();
  options.step_ms = 4; // below a scroll step, so the step's time stays in scrollTime
  HeadlessEngine hx(options, true, writeLevels);
  hx.push(std::make_shared<TitleState>());
  hx.push(std::make_shared<LevelEditor>(2));
  hx.step(2);
  const std::uint64_t lastStep = nowMs();
  hx.send(Zeni::Event::key_down(Zeni::Key::Escape));
  hx.step();

  auto second = std::make_shared<LevelEditor>(2);
  hx.push(second);
  hx.step();
  EXPECT_FLOAT_EQ(second->scrollTime, static_cast<float>(nowMs() - lastStep) / 1000.0f);
  EXPECT_GT(second->scrollTime, 0.0f);
}
