// The level editor driven as a user drives it, for the editor's tests: a
// headless engine in a temporary folder whose levels/LevelN.txt hold the
// given texts, with a stand-in for the title menu and an editor of level 1
// on top. Mouse and key events go to the editor's own handlers; send() goes
// through the engine to whatever is on top. At the starting view window
// pixels and world units coincide.
#pragma once

#include "editor/LevelEditor.h"
#include "engine/Events.h"
#include "support/TestEnvironment.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace velquor_test {

struct EditorSetup {
  // levels[i] is written to levels/Level<i+1>.txt; an empty text writes no
  // file.
  std::vector<std::string> levels;
  // Other files written beside them first: (relative path, text).
  std::vector<std::pair<std::string, std::string>> files;
  // False: the editor is alone on the stack, so leaving it empties the stack.
  bool titleBelow = true;
  // When set, the editor edits this level file (relative to the temporary
  // folder) instead of level 1.
  std::string levelFile;
  Zeni::Options options = headlessOptions();
};

class EditorDriver {
public:
  explicit EditorDriver(const std::string &level1 = "");
  explicit EditorDriver(std::vector<std::string> levels);
  explicit EditorDriver(EditorSetup setup);

  HeadlessEngine hx;
  // Owned by the engine's stack, as in the game: leaving the editor
  // destroys it (and so saves), after which this must not be used.
  LevelEditor *editor = nullptr;

  LevelEditor *operator->() const { return editor; }

  void press(int button, int x, int y);
  void release(int button, int x, int y);
  void click(int button, int x, int y);
  void move(int x, int y);
  void key(int sym, bool pressed, int mod = Zeni::Mod::None);
  void tap(int sym, int mod = Zeni::Mod::None);
  void undo() { tap(Zeni::Key::Z, Zeni::Mod::LCtrl); }
  void redo() { tap(Zeni::Key::Y, Zeni::Mod::RCtrl); }
  // A key pressed and released through the engine's events, then one frame.
  void send(int sym);

  // The text of levels/Level<n>.txt as it is on disk now.
  std::string file(int n = 1);
  // What the writer makes of the editor's level as it stands.
  std::string written() const;
  // The trace label of the state on top of the engine's stack.
  std::string top() const;
  // The texts one frame draws.
  std::vector<std::string> textsDrawn();
  bool drew(const std::string &text);

  float viewWidth() const { return editor->viewLowerRight.x - editor->viewUpperLeft.x; }
  float viewHeight() const { return editor->viewLowerRight.y - editor->viewUpperLeft.y; }
};

bool anyContains(const std::vector<std::string> &texts, const std::string &part);

} // namespace velquor_test
