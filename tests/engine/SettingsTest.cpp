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
  bind_key(s.bindings, Action::Walk_Left, 'q');
  bind_key(s.bindings, Action::Walk_Right, 'a'); // 'a' is free by now
  bind_key(s.bindings, Action::Jump, Key::Up);
  bind_key(s.bindings, Action::Fire, 'k'); // swapped: the leap takes 'j'
  bind_button(s.bindings, Action::Fire, Pad::Right_Shoulder);
  bind_key(s.bindings, Action::Menu_Back, Key::F1 + 11 + 1);
  bind_key(s.bindings, Action::Menu_Up, Key::KP0 + 8);
  s.assists = Assists{75, true, true};
  ASSERT_EQ(write_settings("settings.xml", s), "");
  const Settings_Read back = read_settings("settings.xml");
  EXPECT_EQ(back.problem, "");
  EXPECT_TRUE(back.settings == s) << format_settings(back.settings);

  EXPECT_EQ(binding_of(back.settings.bindings, Action::Leap).key, 'j');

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

// The bindings in the file: the old form (a key acts as another) is read
// into the action whose key it names, the new one by action; whatever cannot
// be used says so, naming the element, instead of being passed over.
TEST(SettingsFile, BindingsAreReadIntoActionsAndWhatCannotBeUsedIsReported) {
  velquor_test::TempWorkDir dir(false);
  struct Case {
    const char *what;
    std::string body;    // inside <settings>
    const char *problem; // "" when none
    Action action;       // and then its binding
    Binding expected;
  };
  const Case cases[] = {
      {"old form", "<keys><bind key=\"q\" to=\"a\"/></keys>", "", Action::Walk_Left, {'q', Pad::Dpad_Left}},
      {"old form, a menu key",
       "<keys><bind key=\"w\" to=\"Up\"/></keys>",
       "",
       Action::Menu_Up,
       {'w', Pad::Dpad_Up}},
      {"new form",
       "<controls><bind action=\"jump\" key=\"LCtrl\" button=\"rightshoulder\"/></controls>",
       "",
       Action::Jump,
       {Key::LCtrl, Pad::Right_Shoulder}},
      {"a key another action has is swapped",
       "<controls><bind action=\"fire\" key=\"Space\"/></controls>",
       "",
       Action::Jump,
       {'j', Pad::A}},
      {"F11 is the engine's",
       "<keys><bind key=\"F11\" to=\"a\"/></keys>",
       "\"F11\" cannot be bound",
       Action::Walk_Left,
       {'a', Pad::Dpad_Left}},
      {"Escape always leaves",
       "<controls><bind action=\"pause\" key=\"Escape\"/></controls>",
       "Escape always leaves",
       Action::Pause,
       {'p', Pad::Start}},
      {"no game action",
       "<keys><bind key=\"z\" to=\"w\"/></keys>",
       "is no game action",
       Action::Walk_Left,
       {'a', Pad::Dpad_Left}},
      {"misspelt attribute",
       "<video fulscreen=\"true\"/>",
       "unknown attribute \"fulscreen\"",
       Action::Jump,
       {' ', Pad::A}},
      {"misspelt binding",
       "<controls><bind action=\"jump\" kye=\"x\"/></controls>",
       "unknown attribute \"kye\"",
       Action::Jump,
       {' ', Pad::A}},
      {"unknown element", "<vidoe fullscreen=\"true\"/>", "<vidoe>", Action::Jump, {' ', Pad::A}},
      {"unknown action",
       "<controls><bind action=\"dance\" key=\"x\"/></controls>",
       "unknown action \"dance\"",
       Action::Jump,
       {' ', Pad::A}},
      {"the system's button",
       "<controls><bind action=\"fire\" button=\"guide\"/></controls>",
       "belongs to the system",
       Action::Fire,
       {'j', Pad::X}},
      {"a speed not offered",
       "<assists speed=\"60\"/>",
       "speed is not 50, 75 or 100",
       Action::Jump,
       {' ', Pad::A}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    dir.writeFile("settings.xml", "<settings>" + c.body + "</settings>");
    const Settings_Read read = read_settings("settings.xml");
    if (*c.problem) {
      EXPECT_NE(read.problem.find(c.problem), std::string::npos) << read.problem;
      EXPECT_NE(read.problem.find("\"settings.xml\""), std::string::npos) << read.problem;
    } else {
      EXPECT_EQ(read.problem, "");
    }
    EXPECT_EQ(binding_of(read.settings.bindings, c.action), c.expected);
  }
}
