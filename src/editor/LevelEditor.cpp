// The editor's life: opening on a level, leaving (which saves), moving to
// another level and trying the level in play.
#include "editor/LevelEditor.h"

#include "engine/Gamestate.h"
#include "engine/Timer.h"
#include "engine/Translate.h"
#include "play/LevelFile.h"
#include "play/PlayState.h"

#include <exception>
#include <memory>
#include <sstream>
#include <string>

LevelEditor::LevelEditor(int levelNumber) : levelNumber_(levelNumber) {
  load(levelNumber);
}

LevelEditor::~LevelEditor() {
  // Nothing may escape a destructor; a save that fails has said so already.
  // An untouched level is not written; one whose edits were dropped (asked
  // twice) neither.
  try {
    if (!leaveWithoutSaving_) saveIfChanged();
    keepHistory();
    if (leavingNotices && !lastSaveOutcome_.empty()) {
      leavingNotices->clear();
      leavingNotices->add(lastSaveOutcome_, Zeni::get_Timer().get_time_ms(),
                          lastSaveFailed_ ? EditorNotices::longMs : EditorNotices::shortMs);
    }
  } catch (...) {
  }
  clearLevel();
  ground.reset();
}

std::string LevelEditor::trace_label() const {
  return "LevelEditor " + std::to_string(levelNumber_);
}

void LevelEditor::notify(const std::string &text, bool failure) {
  std::uint64_t now = 0;
  try {
    now = Zeni::get_Timer().get_time_ms();
  } catch (const std::exception &) {
  }
  notices_.add(text, now, failure ? EditorNotices::longMs : EditorNotices::shortMs);
}

void LevelEditor::releaseInput() {
  scrollLeft = scrollRight = scrollUp = scrollDown = false;
  ctrlHeld = false;
  shiftHeld_ = false;
  panning = false;
  buttonDown = false;
  stretching = nullptr;
  resizing_ = nullptr;
  banding_ = false;
  dragTarget = nullptr;
  dragCharacter = nullptr;
}

void LevelEditor::on_covered() {
  releaseInput();
}

void LevelEditor::switchLevel(int number) {
  if (number < firstLevel || number > lastLevel || number == levelNumber_) return;
  if (!mayLeave()) return;
  keepHistory();
  releaseInput();
  load(number);
}

void LevelEditor::testPlay() {
  saveIfChanged();
  LevelData level;
  try {
    std::istringstream in(levelText());
    level = readLevel(in);
  } catch (const std::exception &e) {
    // TRANSLATORS: {0} is the reason.
    notify(Zeni::fill(Zeni::tr("Could not start the level: {0}"), {e.what()}), true);
    return;
  }
  Zeni::get_Game().push_state(std::make_shared<PlayState>(levelNumber_, 0, level, PlayState::Mode::TestPlay));
}
