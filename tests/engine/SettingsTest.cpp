// The settings file: what is written reads back the same, a link stays a
// link, and a write that cannot happen leaves nothing behind.
#include "engine/Settings.h"
#include "engine/Events.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace Zeni;
namespace fs = std::filesystem;

TEST(SettingsFile, WhatIsWrittenReadsBackTheSame) {
  velquor_test::TempWorkDir dir(false);
  Settings s;
  s.fullscreen = true;
  s.integer_scaling = true;
  s.window_width = 1234;
  s.window_height = 777;
  s.music_volume = 0;
  s.effects_volume = 35;
  s.muted = true;
  s.language = "fr:de";
  s.bindings = {
      {'q', 'a'}, {'a', 'q'}, {Key::Up, Key::Space}, {Key::F1 + 11, Key::Escape}, {Key::KP0 + 4, 'd'}};
  ASSERT_EQ(write_settings("settings.xml", s), "");
  const Settings_Read back = read_settings("settings.xml");
  EXPECT_EQ(back.problem, "");
  EXPECT_TRUE(back.settings == s) << format_settings(back.settings);

  // Unset fullscreen stays unset: the engine configuration keeps deciding.
  Settings plain;
  ASSERT_EQ(write_settings("settings.xml", plain), "");
  EXPECT_FALSE(read_settings("settings.xml").settings.fullscreen.has_value());

  // A language that LANGUAGE could not take is reported, and the
  // environment's is used.
  dir.writeFile("settings.xml", "<settings><language code=\"de;rm -rf\"/></settings>");
  const Settings_Read odd = read_settings("settings.xml");
  EXPECT_NE(odd.problem.find("<language>"), std::string::npos) << odd.problem;
  EXPECT_EQ(odd.settings.language, "");
}

TEST(SettingsFile, ALinkIsWrittenThroughAndAFailedWriteLeavesNothing) {
  velquor_test::TempWorkDir dir(false);
  fs::create_directory("dotfiles");
  fs::create_symlink("dotfiles/velquor.xml", "settings.xml");
  Settings s;
  s.music_volume = 20;
  ASSERT_EQ(write_settings("settings.xml", s), "");
  EXPECT_TRUE(fs::is_symlink("settings.xml"));
  EXPECT_EQ(read_settings("dotfiles/velquor.xml").settings.music_volume, 20);

  EXPECT_NE(write_settings("missing/settings.xml", s), "");
  EXPECT_FALSE(fs::exists("missing"));
  // The last step fails: a folder is in the file's place.
  fs::create_directory("taken.xml");
  EXPECT_NE(write_settings("taken.xml", s), "");
  EXPECT_TRUE(fs::is_directory("taken.xml"));
  // No temporary file left anywhere.
  for (const char *folder : {".", "dotfiles"})
    for (const auto &entry : fs::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      EXPECT_TRUE(name.find(".xml.") == std::string::npos) << name;
    }
}
