// Each level's undo history, kept for as long as the game runs: stored when
// the level goes (another level, leaving the editor) and taken up again when
// the level reads back as it was left.
#include "editor/LevelEditor.h"

#include "editor/EditorHistories.h"

#include <algorithm>
#include <memory>
#include <utility>

void LevelEditor::keepHistory() {
  // A history only fits the level it was made on: when the file does not
  // hold what the editor holds (the edits were dropped, or a save failed),
  // it would undo into something else.
  if (!histories_) histories_ = std::make_shared<EditorHistories>();
  if (levelText() != savedText_) {
    histories_->levels.erase(fileName);
    return;
  }
  History &kept = histories_->levels[fileName];
  kept.done = done_;
  kept.undone = undone_;
  kept.gesture = gesture_;
  kept.text = savedText_;
}

void LevelEditor::restoreHistory() {
  if (!histories_) return;
  const auto kept = histories_->levels.find(fileName);
  if (kept == histories_->levels.end() || kept->second.text != savedText_) return;
  done_ = kept->second.done;
  undone_ = kept->second.undone;
  // New gestures must not share a number with the old ones, or undo would
  // take them together.
  gesture_ = std::max(gesture_, kept->second.gesture);
}

void LevelEditor::shareHistories(std::shared_ptr<EditorHistories> store) {
  if (!store || store == histories_) return;
  const bool untouched = done_.empty() && undone_.empty();
  histories_ = std::move(store);
  if (untouched) restoreHistory();
}
