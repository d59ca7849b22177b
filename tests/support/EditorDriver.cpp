/*
 * Builds a level editor on prepared files and feeds it input by two routes. The constructors
 * funnel into the one taking an EditorSetup, which fills the engine's folder and pushes the
 * editor. Most input helpers call the editor's handlers directly and run no frame, while send()
 * hands events to the engine and steps it. Results are read back from disk, from the editor's live
 * objects or from the texts a frame draws.
 */
#include "support/EditorDriver.h"

#include "engine/Gamestate.h"
#include "play/LevelFile.h"
#include "play/LevelObjects.h"

#include <algorithm>
#include <sstream>
#include <utility>

namespace velquor_test {

EditorDriver::EditorDriver(const std::string &level1) : EditorDriver(std::vector<std::string>{level1}) {}

EditorDriver::EditorDriver(std::vector<std::string> levels)
    : EditorDriver(EditorSetup{std::move(levels), {}, true, "", headlessOptions()}) {}

EditorDriver::EditorDriver(EditorSetup setup)
    : hx(setup.options, true, [&setup](TempWorkDir &dir) {
        // File numbers start at 1 and a skipped entry keeps its number: {"", "B"} writes only
        // Level2.txt.
        for (std::size_t i = 0; i < setup.levels.size(); ++i)
          if (!setup.levels[i].empty())
            dir.writeFile("levels/Level" + std::to_string(i + 1) + ".txt", setup.levels[i]);
        for (const auto &[path, text] : setup.files) dir.writeFile(path, text);
      }) {
  if (setup.titleBelow) hx.push(std::make_shared<Zeni::Gamestate_Base>());
  auto state = setup.levelFile.empty() ? std::make_shared<LevelEditor>(1)
                                       : std::make_shared<LevelEditor>(setup.levelFile);
  // The local handle ends with this constructor, so the raw pointer is valid only while the
  // engine's stack holds the state.
  editor = state.get();
  hx.push(state);
}

void EditorDriver::press(int button, int x, int y) {
  editor->on_mouse_button(Zeni::Mouse_Button_Event{true, button, x, y});
}

void EditorDriver::release(int button, int x, int y) {
  editor->on_mouse_button(Zeni::Mouse_Button_Event{false, button, x, y});
}

void EditorDriver::click(int button, int x, int y) {
  press(button, x, y);
  release(button, x, y);
}

void EditorDriver::move(int x, int y) {
  editor->on_mouse_motion(Zeni::Mouse_Motion_Event{x, y, 0, 0});
}

void EditorDriver::key(int sym, bool pressed, int mod) {
  editor->on_key(Zeni::Key_Event{pressed, sym, mod});
}

void EditorDriver::tap(int sym, int mod) {
  key(sym, true, mod);
  key(sym, false, mod);
}

void EditorDriver::send(int sym) {
  // Both events are sent before the single step, so press and release fall in the same frame.
  hx.send(Zeni::Event::key_down(sym));
  hx.send(Zeni::Event::key_up(sym));
  hx.step();
}

std::string EditorDriver::file(int n) {
  return hx.dir().readFile("levels/Level" + std::to_string(n) + ".txt");
}

// Serialises the editor's objects in memory, so unlike file() it shows edits not yet saved.
std::string EditorDriver::written() const {
  std::ostringstream out;
  writeLevel(out, editor->levelName, editor->player->body->position,
             levelRecords(editor->platforms, editor->characters, editor->healthPacks));
  return out.str();
}

std::string EditorDriver::top() const {
  return Zeni::get_Game().top_state()->trace_label();
}

std::vector<std::string> EditorDriver::textsDrawn() {
  // Without this, texts recorded by earlier frames would be returned too.
  hx.clearRecords();
  hx.step();
  std::vector<std::string> out;
  for (const Zeni::Text_Record &t : hx.video().texts) out.push_back(t.text);
  return out;
}

// Runs a frame on each call and needs the whole text to match; anyContains() takes a part.
bool EditorDriver::drew(const std::string &text) {
  const std::vector<std::string> texts = textsDrawn();
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

bool anyContains(const std::vector<std::string> &texts, const std::string &part) {
  return std::any_of(texts.begin(), texts.end(),
                     [&](const std::string &t) { return t.find(part) != std::string::npos; });
}

} // namespace velquor_test
