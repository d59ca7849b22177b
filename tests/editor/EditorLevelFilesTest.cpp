// Levels beyond the campaign's three in the editor: a level file edited
// where it is, its name typed (Ctrl+R), a new level (Ctrl+N), a file dropped
// on the window, Page Down through a pack. Through the engine's events, as a
// level maker types and drops.
#include "editor/LevelEditor.h"

#include "engine/Events.h"
#include "engine/Gamestate.h"
#include "engine/Text_Field.h"
#include "engine/Timer.h"
#include "play/LevelFile.h"
#include "play/PlayState.h"
#include "support/EditorDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

using velquor_test::anyContains;
using velquor_test::EditorDriver;
using velquor_test::EditorSetup;

const char *const docks = "Docks\nPlayer 150 537.5\nCivilian 300 475\nBoss 900 450\nEnd";

EditorSetup onFile(const std::string &file, std::vector<std::pair<std::string, std::string>> files) {
  EditorSetup setup;
  setup.files = std::move(files);
  setup.levelFile = file;
  return setup;
}

struct Driver : EditorDriver {
  using EditorDriver::EditorDriver;
  void event(const Zeni::Event &e) {
    hx.send(e);
    hx.step();
  }
  void keyEvent(int sym, int mod = Zeni::Mod::None) {
    hx.send(Zeni::Event::key_down(sym, mod));
    hx.send(Zeni::Event::key_up(sym, mod));
    hx.step();
  }
  // Typing as SDL delivers it: the key and then its text.
  void type(const std::string &text) {
    for (const char c : text) {
      const int sym = c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
      hx.send(Zeni::Event::key_down(sym));
      hx.send(Zeni::Event::text_input(std::string(1, c)));
      hx.send(Zeni::Event::key_up(sym));
    }
    hx.step();
  }
  std::vector<std::string> shown() { return editor->notices().shown(Zeni::get_Timer().get_time_ms()); }
  std::string read(const std::string &relative) { return hx.dir().readFile(relative); }
};

} // namespace

TEST(EditorLevelFiles, ALevelFileIsEditedWhereItIsWithTheSceneBesideIt) {
  Driver d(onFile("packs/p/1-Docks.txt",
                  {{"packs/p/1-Docks.txt", docks}, {"packs/p/1-Docks.scene", "Backdrop Ground Platform\n"}}));
  EXPECT_EQ(d->levelNumber(), 0);
  EXPECT_EQ(d.top(), "LevelEditor 1-Docks.txt");
  EXPECT_EQ(d->scene.nearBackdrop, "Ground");
  EXPECT_TRUE(d.drew("Platform  -  Docks  (F1: keys)"));
  d.tap(Zeni::Key::C);
  d.click(1, 600, 100);
  d.keyEvent(Zeni::Key::F5);
  EXPECT_NE(d.read("packs/p/1-Docks.txt").find("Civilian 600 100"), std::string::npos);
  EXPECT_FALSE(d.hx.dir().exists("levels/Level1.txt"));
  // The trial of a file's level plays it with its own scene.
  d.hx.send(Zeni::Event::key_down(Zeni::Key::F9));
  d.hx.step();
  auto trial = std::dynamic_pointer_cast<PlayState>(Zeni::get_Game().top_state());
  ASSERT_NE(trial, nullptr);
  EXPECT_EQ(trial->scene.nearBackdrop, "Ground");
  d.keyEvent(Zeni::Key::Escape);
  EXPECT_EQ(d.top(), "LevelEditor 1-Docks.txt");
}

TEST(EditorLevelFiles, CtrlRTypesTheLevelsNameWhichIsSavedAndEscapeKeepsTheOld) {
  Driver d(std::vector<std::string>{docks});
  d.keyEvent(Zeni::Key::R, Zeni::Mod::LCtrl);
  ASSERT_EQ(d->naming(), LevelEditor::Naming::Rename);
  EXPECT_TRUE(Zeni::text_input_on());
  EXPECT_EQ(d->nameField().text(), "Docks");
  EXPECT_TRUE(anyContains(d.textsDrawn(), "The level's name"));
  d.keyEvent(Zeni::Key::Backspace);
  d.keyEvent(Zeni::Key::Backspace);
  // The letters are the name's, not the tools' (p, c, b) or the editor's.
  d.type("k Bay");
  EXPECT_EQ(d->nameField().text(), "Dock Bay");
  EXPECT_EQ(d->tool, "Platform");
  d.click(1, 400, 100); // the field is answered first: nothing is added
  EXPECT_EQ(d->characters.size(), 2u);
  d.keyEvent(Zeni::Key::Return);
  EXPECT_EQ(d->naming(), LevelEditor::Naming::None);
  EXPECT_FALSE(Zeni::text_input_on());
  EXPECT_EQ(d->levelName, "Dock_Bay");
  EXPECT_TRUE(d->modified);
  d.keyEvent(Zeni::Key::F5);
  EXPECT_EQ(d.file().substr(0, 9), "Dock_Bay\n");
  EXPECT_EQ(readLevelFile("levels/Level1.txt").name, "Dock_Bay");

  d.keyEvent(Zeni::Key::R, Zeni::Mod::RCtrl);
  d.type("zz");
  d.keyEvent(Zeni::Key::Escape); // cancels; the editor stays
  EXPECT_EQ(d.top(), "LevelEditor 1");
  EXPECT_EQ(d->levelName, "Dock_Bay");
  // An empty name is not taken.
  d.keyEvent(Zeni::Key::R, Zeni::Mod::LCtrl);
  for (int i = 0; i < 12; ++i) d.keyEvent(Zeni::Key::Backspace);
  d.keyEvent(Zeni::Key::Return);
  EXPECT_EQ(d->naming(), LevelEditor::Naming::Rename);
  EXPECT_TRUE(anyContains(d.shown(), "needs a name"));
}

TEST(EditorLevelFiles, CtrlNMakesANamedLevelInThePlayersFolderOrInThePackAndOpensIt) {
  Driver d(std::vector<std::string>{docks});
  d.tap(Zeni::Key::C);
  d.click(1, 600, 100);
  d.keyEvent(Zeni::Key::N, Zeni::Mod::LCtrl);
  ASSERT_EQ(d->naming(), LevelEditor::Naming::NewLevel);
  EXPECT_EQ(d->nameField().text(), "");
  d.type("Night Market");
  d.keyEvent(Zeni::Key::Return);
  // The level left was saved; the new one is open, in its own file.
  EXPECT_NE(d.file(1).find("Civilian 600 100"), std::string::npos);
  EXPECT_EQ(d->levelFile(), "mylevels/Night_Market.txt");
  EXPECT_EQ(d->levelName, "Night_Market");
  EXPECT_TRUE(d->characters.empty());
  EXPECT_EQ(d.read("mylevels/Night_Market.txt"), "Night_Market\nPlayer 150 537.5\nEnd");
  // A new level while a pack's level is open goes into the pack, last.
  d.hx.dir().writeFile("packs/p/pack.info", "Name P\n");
  d.hx.dir().writeFile("packs/p/1-Docks.txt", docks);
  ASSERT_TRUE(d->openFile("packs/p/1-Docks.txt"));
  d.keyEvent(Zeni::Key::N, Zeni::Mod::LCtrl);
  d.type("Roof");
  d.keyEvent(Zeni::Key::Return);
  EXPECT_EQ(d->levelFile(), "packs/p/2-Roof.txt");
  // Page Up and Down go through the pack's levels.
  d.keyEvent(Zeni::Key::PageUp);
  EXPECT_EQ(d->levelFile(), "packs/p/1-Docks.txt");
  d.keyEvent(Zeni::Key::PageUp);
  EXPECT_EQ(d->levelFile(), "packs/p/1-Docks.txt");
  d.keyEvent(Zeni::Key::PageDown);
  EXPECT_EQ(d->levelFile(), "packs/p/2-Roof.txt");
  d.keyEvent(Zeni::Key::PageDown);
  EXPECT_EQ(d->levelFile(), "packs/p/2-Roof.txt");
}

TEST(EditorLevelFiles, ADroppedLevelFileOpensAndAnythingElseIsRefusedWithTheEditorUnchanged) {
  Driver d(EditorSetup{{docks},
                       {{"shared/Yard.txt", "Yard\nPlayer 10 10\nBoss 100 100\nEnd"},
                        {"shared/picture.png", "not a level"},
                        {"shared/pack/pack.info", "Name Shared\n"},
                        {"shared/pack/2-b.txt", "B Player 0 0 End"},
                        {"shared/pack/1-a.txt", "A Player 0 0 End"}},
                       true,
                       "",
                       velquor_test::headlessOptions()});
  ASSERT_EQ(::mkfifo((d.hx.dir().path() / "shared/pipe.txt").c_str(), 0644), 0);
  d.tap(Zeni::Key::C);
  d.click(1, 600, 100);

  const struct {
    const char *path;
    const char *told;
  } refused[] = {{"shared/picture.png", "not a level file"},
                 {"shared/pipe.txt", "a FIFO"},
                 {"shared/none.txt", "no such file"},
                 {"shared", "not a level file"}};
  for (const auto &c : refused) {
    d.event(Zeni::Event::drop_file(c.path));
    EXPECT_EQ(d.top(), "LevelEditor 1") << c.path;
    EXPECT_TRUE(anyContains(d.shown(), c.told)) << c.path;
  }
  EXPECT_EQ(d->characters.size(), 3u); // nothing lost, nothing saved yet
  EXPECT_EQ(d.file(1), docks);

  d.event(Zeni::Event::drop_file("shared/Yard.txt"));
  EXPECT_EQ(d->levelFile(), "shared/Yard.txt");
  EXPECT_EQ(d->levelName, "Yard");
  EXPECT_NE(d.file(1).find("Civilian 600 100"), std::string::npos);
  // A pack's folder opens its first level.
  d.event(Zeni::Event::drop_file("shared/pack"));
  EXPECT_EQ(d->levelFile(), "shared/pack/1-a.txt");
}
