// The undo histories of the levels edited in a run, by level file: kept by
// the title menu, which lasts the run, and lent to each editor.
#pragma once

#include "editor/LevelEditor.h"

#include <map>
#include <string>

class EditorHistories {
public:
  std::map<std::string, LevelEditor::History> levels;
};
