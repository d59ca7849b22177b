// The level editor on a generated level of 5,000 objects (platforms,
// civilians, agents, bosses, health packs), headless at 800 x 600: one mouse
// event (the object search through the index, before it reaches the
// player's start, or finds nothing), pointer motion while dragging, one logic
// step and the whole main-loop pass, with an 800 x 600 view and zoomed out to
// show the whole level; and the yardstick, the same pass over the shipped
// level 1 in the editor's opening view.
#include "BenchSupport.h"
#include "RenderCounters.h"

#include "editor/LevelEditor.h"
#include "engine/Events.h"
#include "engine/Gamestate.h"
#include "engine/Testing.h"
#include "engine/Video.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using velquor_bench::renderCounters;
using velquor_bench::session;
using velquor_bench::textureName;
using Clock = std::chrono::steady_clock;

constexpr int objectCount = 5000;

// 5,000 objects over x 0..8000 (platforms 30 %, characters 60 %, health
// packs 10 %); the player's start at (-500, 0), away from all of them.
std::string editorLevel() {
  std::ostringstream out;
  out << "Crowd\nPlayer -500 0\n";
  unsigned state = 99u;
  const auto next = [&state](unsigned n) {
    state = state * 1103515245u + 12345u;
    return static_cast<float>((state >> 16) % n);
  };
  for (int i = 0; i < objectCount; ++i) {
    const float x = next(8000), y = next(500);
    const int kind = i % 10;
    if (kind < 3)
      out << "Platform " << x << ' ' << y << ' ' << 40.0f + next(300) << ' ' << 20.0f + next(40)
          << " Platform\n";
    else if (kind < 6)
      out << "Civilian " << x << ' ' << y << '\n';
    else if (kind < 8)
      out << "Enemy " << x << ' ' << y << '\n';
    else if (kind < 9)
      out << (i % 20 == 8 ? "Boss " : "Enemy ") << x << ' ' << y << '\n';
    else
      out << "HealthPack " << x << ' ' << y << '\n';
  }
  out << "End";
  return out.str();
}

// An editor on the generated level, on top of the engine's stack. The view
// shows the player's start in the window's centre, so window (400, 300) is
// over the player and (100, 100) over empty space.
std::shared_ptr<LevelEditor> openEditor() {
  velquor_bench::Session &s = session();
  Zeni::get_Game().clear();
  s.dir.writeFile("levels/Level1.txt", editorLevel());
  auto editor = std::make_shared<LevelEditor>(1);
  editor->viewUpperLeft = Vector2(-900.0f, -300.0f);
  editor->viewLowerRight = Vector2(-100.0f, 300.0f);
  Zeni::get_Game().push_state(editor);
  return editor;
}

// An editor on the shipped level 1 at its opening view (800 x 600 from the
// origin), the yardstick of the editor's frame.
std::shared_ptr<LevelEditor> openShippedLevel1() {
  velquor_bench::Session &s = session();
  Zeni::get_Game().clear();
  s.dir.copyLevel(1, 1);
  auto editor = std::make_shared<LevelEditor>(1);
  Zeni::get_Game().push_state(editor);
  return editor;
}

Zeni::Mouse_Button_Event button(bool pressed, int which, int x, int y) {
  Zeni::Mouse_Button_Event e;
  e.pressed = pressed;
  e.button = which;
  e.x = x;
  e.y = y;
  return e;
}

double seconds(Clock::duration d) {
  return std::chrono::duration<double>(d).count();
}

void objectsCounter(benchmark::State &state, const LevelEditor &editor) {
  state.counters["objects"] =
      static_cast<double>(editor.platforms.size() + editor.characters.size() + editor.healthPacks.size());
}

// Right press over empty space: every object is tested, nothing is deleted.
void BM_EditorMouse_RightPressOnEmpty(benchmark::State &state) {
  auto editor = openEditor();
  const auto press = button(true, 3, 100, 100);
  for (auto _ : state) editor->on_mouse_button(press);
  objectsCounter(state, *editor);
}
BENCHMARK(BM_EditorMouse_RightPressOnEmpty)->Unit(benchmark::kMicrosecond);

// Left press on the player's start (found last, after every other object)
// and its release: two searches; the time is per event.
void BM_EditorMouse_LeftClickOnPlayer(benchmark::State &state) {
  auto editor = openEditor();
  const auto press = button(true, 1, 400, 300), release = button(false, 1, 400, 300);
  for (auto _ : state) {
    editor->on_mouse_button(press);
    editor->on_mouse_button(release);
  }
  if (editor->dragTarget) state.SkipWithError("the release did not end the grab");
  state.SetItemsProcessed(state.iterations() * 2);
  objectsCounter(state, *editor);
}
BENCHMARK(BM_EditorMouse_LeftClickOnPlayer)->Unit(benchmark::kMicrosecond);

// Pointer motion while the player's start is grabbed.
void BM_EditorMouse_DragMotion(benchmark::State &state) {
  auto editor = openEditor();
  editor->on_mouse_button(button(true, 1, 400, 300));
  if (!editor->dragTarget) {
    state.SkipWithError("the press did not grab the player");
    return;
  }
  Zeni::Mouse_Motion_Event motion;
  int i = 0;
  for (auto _ : state) {
    motion.x = 400 + (i & 1);
    motion.y = 300;
    ++i;
    editor->on_mouse_motion(motion);
  }
  objectsCounter(state, *editor);
}
BENCHMARK(BM_EditorMouse_DragMotion)->Unit(benchmark::kMicrosecond);

void BM_EditorLogicStep(benchmark::State &state) {
  auto editor = openEditor();
  for (auto _ : state) editor->perform_logic();
  objectsCounter(state, *editor);
}
BENCHMARK(BM_EditorLogicStep)->Unit(benchmark::kMicrosecond);

// One main-loop pass with the editor on top (logic, render, fill), timed
// with the counters off, then some counted frames of the same unchanging
// view for the fill and the calls.
void timeEditorFrames(benchmark::State &state, LevelEditor &editor, bool dragging = false) {
  renderCounters().reset();
  renderCounters().enabled = false;
  Zeni::Mouse_Motion_Event motion;
  motion.y = 224;
  int i = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    if (dragging) {
      motion.x = 40 + (i++ & 1);
      editor.on_mouse_motion(motion);
    }
    session().engine->step();
    state.SetIterationTime(seconds(Clock::now() - start));
  }
  constexpr int counted = 10;
  double fill = 0, calls = 0, binds = 0;
  std::map<const void *, double> fillByTexture;
  for (int i = 0; i < counted && state.iterations() > 0; ++i) {
    renderCounters().reset();
    const std::size_t bindsBefore = Zeni::Testing::statistics().texture_binds;
    session().engine->step();
    binds += static_cast<double>(Zeni::Testing::statistics().texture_binds - bindsBefore);
    fill += static_cast<double>(renderCounters().fillNanoseconds) * 1e-9;
    calls += static_cast<double>(renderCounters().geometryCalls);
    for (const auto &[texture, ns] : renderCounters().fillByTexture)
      fillByTexture[texture] += static_cast<double>(ns);
  }
  const double n = counted;
  if (state.iterations() > 0) {
    state.counters["fill_us"] = fill / n * 1e6;
    state.counters["geometry_calls"] = calls / n;
    state.counters["texture_binds"] = binds / n;
    // The three textures that take most of the fill.
    std::vector<std::pair<double, std::string>> top;
    for (const auto &[texture, ns] : fillByTexture) top.emplace_back(ns / n * 1e-3, textureName(texture));
    std::sort(top.rbegin(), top.rend());
    for (std::size_t i = 0; i < top.size() && i < 3; ++i)
      state.counters["fill_us:" + top[i].second] = top[i].first;
  }
  objectsCounter(state, editor);
}

// The yardstick: the shipped level 1 in the editor's opening 800 x 600 view.
void BM_EditorFrame_Level1(benchmark::State &state) {
  if (!velquor_bench::levelShipped(1)) {
    state.SkipWithError("no shipped level 1");
    return;
  }
  auto editor = openShippedLevel1();
  state.SetLabel("800 x 600 view of level 1");
  timeEditorFrames(state, *editor);
}
BENCHMARK(BM_EditorFrame_Level1)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The 5,000-object level. Range 0: an 800 x 600 view (around the player's
// start, beside the objects); 1: zoomed out over the whole level; 2: the
// same while the player's start is dragged a pixel every frame (the level
// changes every frame: what the editor keeps of it is made again).
void BM_EditorFrame(benchmark::State &state) {
  auto editor = openEditor();
  if (state.range(0) >= 1) {
    editor->viewUpperLeft = Vector2(-1000.0f, -2800.0f);
    editor->viewLowerRight = Vector2(9000.0f, 4700.0f);
  }
  if (state.range(0) == 2) {
    // The player's start (-500, 0) is at window (40, 224).
    editor->on_mouse_button(button(true, 1, 40, 224));
    if (!editor->dragTarget) {
      state.SkipWithError("the press did not grab the player");
      return;
    }
  }
  state.SetLabel(state.range(0) == 0   ? "800 x 600 view"
                 : state.range(0) == 1 ? "whole level in view"
                                       : "whole level in view, dragging");
  timeEditorFrames(state, *editor, state.range(0) == 2);
}
BENCHMARK(BM_EditorFrame)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
