// Levels no editor would write: numbers the reader refuses, negative and zero
// sizes, coordinates near the float limit, spans of 1e30 and tens of
// thousands of records. The play state and the editor must build them, run
// frames (logic and drawing) and, for the editor, save a file that reads back
// with every object it holds.
#include "editor/LevelEditor.h"
#include "engine/Error.h"
#include "engine/Events.h"
#include "play/LevelFile.h"
#include "play/PlayState.h"
#include "reliability/Guard.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

namespace {

using velquor_test::HeadlessEngine;
using velquor_test::TempWorkDir;

std::string manyRecords() {
  std::ostringstream level;
  level << "Crowd Player 0 0\n";
  for (int i = 0; i < 20000; ++i)
    level << "Platform " << i * 37 % 90000 << ' ' << 600 + i % 7 * 100 << " 120 20 Platform\n";
  for (int i = 0; i < 10000; ++i) level << "HealthPack " << i * 13 % 50000 << " 400\n";
  for (int i = 0; i < 200; ++i) level << "Civilian " << 300 + i * 40 << " 500\n";
  for (int i = 0; i < 40; ++i) level << "Enemy " << 2000 + i * 150 << " 500\n";
  level << "Boss 80000 400\nEnd";
  return level.str();
}

struct HostileLevel {
  const char *name;
  std::function<std::string()> text;
};

void PrintTo(const HostileLevel &level, std::ostream *out) {
  *out << level.name;
}

const HostileLevel hostileLevels[] = {
    {"NotNumbers", [] { return "Bad Player nan inf Platform 1e39 0 10 10 Platform Boss 0 0 End"; }},
    {"NumbersTheReaderStopsAt",
     [] { return "Bad Player 0 0 Boss 5000 0 Platform 0 500 1e39 -1e39 Platform End"; }},
    {"NegativeAndZeroSizes",
     [] {
       return "Neg Player 0 0 Platform 0 500 -400 -40 Platform Platform 300 300 0 0 Platform "
              "Platform -300 300 1e-45 -0 Platform Boss 2000 400 End";
     }},
    {"CoordinatesNearTheFloatLimit",
     [] {
       return "Huge Player 3e38 -3e38 Platform 3.4e38 3.4e38 3.4e38 3.4e38 Platform "
              "Platform -3.4e38 0 3.4e38 100 Platform Boss -3e38 0 Civilian 1e30 1e30 Enemy -1e30 -1e30 "
              "HealthPack -1e30 1e30 End";
     }},
    {"SpanOf1e30",
     [] {
       return "Wide Player 0 0 Platform -1e30 500 100 10 Platform Platform 1e30 500 100 10 Platform "
              "Boss 0 -1e30 End";
     }},
    {"TextureCoordinateAt2To53",
     [] {
       return "Far Player 0 0 Platform -14411518807585587200 0 10 10 Platform "
              "Platform 14411518807585587200 0 10 10 Platform Boss 0 -400 End";
     }},
    {"TensOfThousandsOfRecords", manyRecords},
};

class HostileLevelTest : public ::testing::TestWithParam<HostileLevel> {};

// Keys a player would press, and the mouse over the middle of the window.
void play(HeadlessEngine &hx, int frames) {
  const int keys[] = {Zeni::Key::D, Zeni::Key::Space, Zeni::Key::J, Zeni::Key::K, Zeni::Key::A};
  for (int frame = 0; frame < frames; ++frame) {
    const int key = keys[frame / 10 % 5];
    hx.send(frame % 10 == 0 ? Zeni::Event::key_down(key) : Zeni::Event::key_up(key));
    hx.step();
  }
}

TEST_P(HostileLevelTest, PlayStateBuildsAndRuns) {
  const HostileLevel level = GetParam();
  EXPECT_FINISHES({
    HeadlessEngine hx(velquor_test::headlessOptions(), true,
                      [&](TempWorkDir &dir) { dir.writeFile("levels/Level1.txt", level.text()); });
    hx.push(std::make_shared<Zeni::Gamestate_Base>());
    hx.push(std::make_shared<PlayState>(1, 0));
    play(hx, 60);
  });
}

// Opens the level, runs frames while the mouse adds, drags, stretches, copies
// and deletes, zooms and pans, leaves with Escape (which saves), and reads
// the file back: it must hold exactly the objects the editor held.
void editAndSave(const std::string &text) {
  HeadlessEngine hx(velquor_test::headlessOptions(), true,
                    [&](TempWorkDir &dir) { dir.writeFile("levels/Level1.txt", text); });
  hx.push(std::make_shared<Zeni::Gamestate_Base>());
  auto editor = std::make_shared<LevelEditor>(1);
  hx.push(editor);
  using Zeni::Event;
  const Event script[] = {
      Event::mouse_down(1, 100, 100),   Event::mouse_move(300, 250),       Event::mouse_down(1, 300, 250),
      Event::mouse_up(1, 300, 250),     Event::key_down(Zeni::Key::C),     Event::mouse_down(1, 500, 100),
      Event::mouse_up(1, 500, 100),     Event::key_down(Zeni::Key::LCtrl), Event::mouse_down(1, 500, 100),
      Event::mouse_move(600, 200),      Event::mouse_up(1, 600, 200),      Event::key_up(Zeni::Key::LCtrl),
      Event::mouse_down(3, 400, 300),   Event::mouse_down(5, 400, 300),    Event::mouse_up(5, 400, 300),
      Event::mouse_down(2, 400, 300),   Event::mouse_move(100, 100),       Event::mouse_up(2, 100, 100),
      Event::key_down(Zeni::Key::Left), Event::key_up(Zeni::Key::Left),    Event::mouse_down(4, 10, 10),
      Event::mouse_up(4, 10, 10),
  };
  for (const Event &event : script) {
    hx.send(event);
    hx.step(2);
  }
  const std::size_t objects =
      editor->platforms.size() + editor->characters.size() + editor->healthPacks.size();
  editor.reset();
  hx.send(Event::key_down(Zeni::Key::Escape));
  hx.step();
  const LevelData saved = readLevelFile("levels/Level1.txt");
  if (saved.records.size() != objects) {
    std::fprintf(stderr, "the editor held %zu objects, the saved file has %zu\n", objects,
                 saved.records.size());
    std::_Exit(1);
  }
}

TEST_P(HostileLevelTest, EditorEditsAndSavesWhatItHolds) {
  const HostileLevel level = GetParam();
  EXPECT_FINISHES(editAndSave(level.text()));
}

INSTANTIATE_TEST_SUITE_P(Levels, HostileLevelTest, ::testing::ValuesIn(hostileLevels),
                         [](const ::testing::TestParamInfo<HostileLevel> &info) { return info.param.name; });

} // namespace

namespace {

// A sound the installation does not list is reported by name; the source
// that was to play it is not lost from the pool of 25.
TEST(PlaySound, AnUnlistedSoundIsReportedByNameAndKeepsThePool) {
  HeadlessEngine hx;
  hx.dir().writeFile("levels/Level1.txt", "One Player 0 0 Boss 900 0 End");
  PlayState play(1, 0);
  try {
    play.playSound("NoSuchSound");
    ADD_FAILURE() << "no error for an unlisted sound";
  } catch (const Zeni::Error &e) {
    EXPECT_NE(std::string(e.what()).find("NoSuchSound"), std::string::npos) << e.what();
  }
  EXPECT_EQ(play.idleSounds.size() + play.playingSounds.size(), 25u);
  play.playSound("Blood");
  EXPECT_EQ(play.playingSounds.size() + play.idleSounds.size(), 25u);
}

} // namespace
