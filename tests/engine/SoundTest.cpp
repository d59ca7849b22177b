/*
 * Runs sound sources and background music in a headless engine, where playback is timed by the
 * engine's virtual clock. Nothing moves on until engine.step is called, so the tests can say
 * exactly at which frame a sound ends. The last test checks that clock itself.
 */
#include "engine/Sound.h"
#include "engine/Databases.h"
#include "engine/Error.h"
#include "engine/Timer.h"
#include "support/TestEnvironment.h"
#include "support/TinyAssets.h"

#include <gtest/gtest.h>

namespace {

class SoundTest : public ::testing::Test {
protected:
  SoundTest() : engine(velquor_test::headlessOptions(), false, velquor_test::writeTinyAssets) {}
  velquor_test::HeadlessEngine engine;
};

} // namespace

TEST_F(SoundTest, AHeadlessSourceStopsOnceItsLengthHasPassedOnTheEngineClock) {
  Zeni::Sound_Source source;
  EXPECT_TRUE(source.is_stopped());
  source.set_buffer("Short"); // 0.25 s = 15.6 frames of 16 ms
  source.play();
  EXPECT_FALSE(source.is_stopped());
  // 15 steps make 240 ms, short of the sound's 250; the next step reaches 256 and ends it.
  engine.step(15);
  EXPECT_FALSE(source.is_stopped());
  engine.step(1);
  EXPECT_TRUE(source.is_stopped());
  // Playing again restarts it.
  source.play();
  engine.step(1);
  EXPECT_TRUE(source.is_playing());
  source.stop();
  EXPECT_TRUE(source.is_stopped());
}

TEST_F(SoundTest, ThePoolHoldsEveryLiveSource) {
  // Sizes are compared with this starting count, so sources that exist already do not matter.
  const std::size_t before = Zeni::get_Sound_Source_Pool().size();
  {
    // The inner block destroys the sources at its end, which must bring the pool back to its
    // earlier size.
    std::vector<std::unique_ptr<Zeni::Sound_Source>> sources;
    for (int i = 0; i < 50; ++i) sources.push_back(std::make_unique<Zeni::Sound_Source>());
    EXPECT_EQ(Zeni::get_Sound_Source_Pool().size(), before + 50);
    for (auto &s : sources) {
      s->set_buffer("Long");
      s->play();
    }
    engine.step(1);
    // Starting the fiftieth source must not have silenced an earlier one.
    for (auto &s : sources) EXPECT_TRUE(s->is_playing());
  }
  EXPECT_EQ(Zeni::get_Sound_Source_Pool().size(), before);
}

TEST_F(SoundTest, AnUnknownSoundOrMusicFileIsAnErrorNamingIt) {
  Zeni::Sound_Source source;
  try {
    // The error comes when the name is set, before play is ever called.
    source.set_buffer("Nope");
    FAIL();
  } catch (const Zeni::Error &e) {
    EXPECT_NE(std::string(e.what()).find("Nope"), std::string::npos);
  }
  try {
    Zeni::get_Sound().set_BGM("sounds/Missing.ogg");
    FAIL();
  } catch (const Zeni::Error &e) {
    EXPECT_NE(std::string(e.what()).find("sounds/Missing.ogg"), std::string::npos);
  }
}

TEST_F(SoundTest, BackgroundMusicLoopsAndPauses) {
  Zeni::Sound &sound = Zeni::get_Sound();
  sound.set_BGM_looping(true);
  sound.set_BGM("sounds/BackgroundMusic.ogg");
  // Choosing the music does not start it; only play_BGM does.
  EXPECT_FALSE(sound.BGM_playing());
  sound.play_BGM();
  EXPECT_TRUE(sound.BGM_playing());
  EXPECT_EQ(sound.BGM_path(), "sounds/BackgroundMusic.ogg");
  sound.pause_BGM();
  EXPECT_FALSE(sound.BGM_playing());
}

// Not part of the fixture, because the step and the seed have to be set before the engine is
// built.
TEST(TimerTest, TheVirtualClockAdvancesExactlyTheStepEachFrameAndTheSeedIsTheCalendarTime) {
  Zeni::Options options = velquor_test::headlessOptions();
  options.step_ms = 7;
  options.seed = 1234567890123LL;
  velquor_test::HeadlessEngine engine(options, false, velquor_test::writeTinyAssets);
  const std::uint64_t start = Zeni::get_Timer().get_time_ms();
  engine.step(3);
  // Three steps of 7 ms. The difference is taken because the clock need not read 0 once the engine
  // is up.
  EXPECT_EQ(Zeni::get_Timer().get_time_ms() - start, 21u);
  EXPECT_EQ(Zeni::get_Timer().calendar_time(), 1234567890123LL);
}
