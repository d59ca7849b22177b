// The settings file as the game leaves it, run by run: a run that changes
// nothing never writes it, a file the game cannot read whole is kept as it
// is until a setting changes and then kept beside the new one, and the game
// writes only to a regular file, saying why when it cannot. The game runs
// in a window (headless runs leave the settings alone) under SDL's dummy
// driver; F3 turns the music up, which is a change.
#include "engine/Settings.h"
#include "harness/GameBinary.h"
#include "support/SystemCallShim.h"
#include "support/TestEnvironment.h"
#include "support/WindowedEngine.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using velquor_test::TempWorkDir;

namespace {

const std::string goodFile =
    "<settings><video scaling=\"integer\"/><sound music=\"100\" effects=\"100\" mute=\"false\"/></settings>";

std::string thousandsOfBindings() {
  std::string text = "<settings><keys>";
  for (int i = 0; i < 30000; ++i) text += "<bind key=\"q\" to=\"a\"/>";
  return text + "</keys></settings>";
}

struct SettingsCase {
  const char *name;
  std::function<void(TempWorkDir &)> prepare; // makes settings.xml
  bool change;                                // the run turns the music up
  const char *told;                           // in what the game prints ("" for nothing)
  const char *backup;                         // the copy of the old file made, or nullptr
  const char *music;                          // the music volume written, or nullptr: settings.xml kept
};

void PrintTo(const SettingsCase &c, std::ostream *out) {
  *out << c.name;
}

void write(TempWorkDir &dir, const std::string &text) {
  dir.writeFile("settings.xml", text);
}

const SettingsCase cases[] = {
    {"GoodFileUnchanged", [](TempWorkDir &d) { write(d, goodFile); }, false, "", nullptr, nullptr},
    // 100 is a volume the reader takes, and turning up stops there.
    {"GoodFileChanged", [](TempWorkDir &d) { write(d, goodFile); }, true, "", nullptr, "100"},
    {"UnclosedQuoteUnchanged", [](TempWorkDir &d) { write(d, "<settings><sound music=\"30/></settings>"); },
     false, "are unreadable", nullptr, nullptr},
    {"UnclosedQuoteChanged", [](TempWorkDir &d) { write(d, "<settings><sound music=\"30/></settings>"); },
     true, "the old file is kept as \"settings.xml.bak\"", "settings.xml.bak", "60"},
    {"UnknownKeyUnchanged",
     [](TempWorkDir &d) {
       write(d, "<settings><sound music=\"30\"/><keys><bind key=\"Nope\" to=\"a\"/></keys></settings>");
     },
     false, "unknown key \"Nope\"", nullptr, nullptr},
    {"UnknownKeyChangedWithABackupThere",
     [](TempWorkDir &d) {
       write(d, "<settings><sound music=\"30\"/><keys><bind key=\"Nope\" to=\"a\"/></keys></settings>");
       d.writeFile("settings.xml.bak", "an older backup");
     },
     true, "\"settings.xml.bak.1\"", "settings.xml.bak.1", "40"},
    {"OverAMegabyteUnchanged",
     [](TempWorkDir &d) { write(d, "<settings>" + std::string(1100000, ' ') + "</settings>"); }, false,
     "larger than 1048576 bytes", nullptr, nullptr},
    // What the game writes is what it reads: the next start reads it back.
    {"TensOfThousandsOfBindingsChanged", [](TempWorkDir &d) { write(d, thousandsOfBindings()); }, true,
     "more than 1000 bindings", "settings.xml.bak", "60"},
    {"ReadOnlyChanged",
     [](TempWorkDir &d) {
       write(d, goodFile);
       fs::permissions("settings.xml", fs::perms(0444));
     },
     true, "Cannot save the settings \"settings.xml\": the file is read-only", nullptr, nullptr},
    {"FifoChanged", [](TempWorkDir &) { ASSERT_EQ(mkfifo("settings.xml", 0644), 0); }, true,
     "Cannot save the settings \"settings.xml\": a FIFO, not a regular file", nullptr, nullptr},
    {"LinkToADeviceChanged", [](TempWorkDir &) { fs::create_symlink("/dev/null", "settings.xml"); }, true,
     "Cannot save the settings \"settings.xml\": a device, not a regular file", nullptr, nullptr},
    {"LinkLoopChanged",
     [](TempWorkDir &) {
       fs::create_symlink("other.xml", "settings.xml");
       fs::create_symlink("settings.xml", "other.xml");
     },
     true, "Cannot save the settings \"settings.xml\": the symbolic links form a loop", nullptr, nullptr},
};

class SettingsRun : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsRun, TheFileIsWrittenOnlyOnAChangeAndNothingIsLost) {
  const SettingsCase &c = GetParam();
  TempWorkDir dir;
  c.prepare(dir);
  struct stat before {};
  ASSERT_EQ(lstat("settings.xml", &before), 0);
  std::string original;
  if (S_ISREG(before.st_mode)) original = dir.readFile("settings.xml");
  dir.writeFile("input.txt", c.change ? "2 key-down F3\n3 key-up F3\n" : "");

  harness::GameCommand command;
  command.arguments = "--frames 5 --input input.txt";
  const harness::GameRun run = harness::runGame(command);
  EXPECT_EQ(run.exitCode, 0) << run.output;
  if (*c.told) {
    EXPECT_NE(run.output.find(c.told), std::string::npos) << run.output;
  } else {
    EXPECT_EQ(run.output, "");
  }

  struct stat after {};
  ASSERT_EQ(lstat("settings.xml", &after), 0);
  EXPECT_EQ(after.st_mode, before.st_mode) << "what stands at settings.xml changed kind or permissions";
  if (c.music) {
    const Zeni::Settings_Read back = Zeni::read_settings("settings.xml");
    EXPECT_EQ(back.problem, "");
    EXPECT_EQ(std::to_string(back.settings.music_volume), c.music);
  } else if (S_ISREG(before.st_mode)) {
    EXPECT_EQ(dir.readFile("settings.xml"), original);
  }
  if (c.backup) {
    EXPECT_EQ(dir.readFile(c.backup), original);
  } else {
    EXPECT_FALSE(fs::exists("settings.xml.bak"));
  }
  EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingsRun, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<SettingsCase> &info) { return info.param.name; });

// A write that fails midway is told, and the old file stays whole. The file
// lies outside the engine's temporary folder (settings.xml links to it), so
// that it can be looked at after the engine is gone.
TEST(SettingsSave, AFailedWriteIsToldAndLeavesTheOldFile) {
  TempWorkDir outside(false);
  outside.writeFile("settings.xml", goodFile);
  const fs::path kept = outside.path() / "settings.xml";
  {
    velquor_test::WindowedEngine w([&](TempWorkDir &) { fs::create_symlink(kept, "settings.xml"); });
    ::testing::internal::CaptureStderr();
    velquor_test::shim::arm();
    velquor_test::shim::failCall("pwrite", 1, ENOSPC);
    w.pushKey(SDLK_F2, true);
    w.pushKey(SDLK_F2, false);
    w.step(2);
  }
  velquor_test::shim::disarm();
  const std::string told = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(told.find("Cannot save the settings \"settings.xml\": No space left on device"),
            std::string::npos)
      << told;
  EXPECT_EQ(outside.readFile("settings.xml"), goodFile);
  EXPECT_EQ(std::distance(fs::directory_iterator(outside.path()), fs::directory_iterator()), 3)
      << "a temporary file stayed"; // settings.xml, levels/, home/
}

} // namespace
