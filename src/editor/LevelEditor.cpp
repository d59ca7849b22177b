// The editor's life: opening on a level, leaving (which saves), moving to
// another level or level file and trying the level in play.
#include "editor/LevelEditor.h"

#include "engine/Error.h"
#include "engine/Files.h"
#include "engine/Gamestate.h"
#include "engine/Timer.h"
#include "engine/Translate.h"
#include "play/LevelFile.h"
#include "play/LevelLibrary.h"
#include "play/PlayState.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

LevelEditor::LevelEditor(int levelNumber) : levelNumber_(levelNumber) {
  load(levelNumber);
}

LevelEditor::LevelEditor(const std::string &levelFile) : levelNumber_(0) {
  load(0, levelFile);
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
  if (levelNumber_ == 0) return "LevelEditor " + std::filesystem::path(levelFile_).filename().string();
  return "LevelEditor " + std::to_string(levelNumber_);
}

// failure picks the longer display time, so it also suits texts that are no failure but take
// longer to read. If the timer throws, now stays 0 and the text is added all the same.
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

void LevelEditor::on_uncovered() {
  if (!trialOutcome_) return;
  const PlayOutcome outcome = *trialOutcome_;
  trialOutcome_.reset();
  switch (outcome.result) {
  case PlayOutcome::Result::Won:
    // TRANSLATORS: the editor's notice after trying the level (F9) and winning it.
    notify(Zeni::trc("trial outcome", "Won"), false);
    if (outcome.noBoss)
      notify(Zeni::tr("The level has no Boss, so it is won at once: add one with B."), true);
    break;
  case PlayOutcome::Result::Lost:
    // TRANSLATORS: the editor's notice after trying the level (F9) and losing it.
    notify(Zeni::trc("trial outcome", "Lost"), false);
    break;
  case PlayOutcome::Result::Left:
    // TRANSLATORS: the editor's notice after trying the level (F9) and leaving it with Escape.
    notify(Zeni::trc("trial outcome", "Left"), false);
    break;
  case PlayOutcome::Result::None:
    break;
  }
}

void LevelEditor::switchLevel(int number) {
  if (number < firstLevel || number > lastLevel || number == levelNumber_) return;
  if (!mayLeave()) return;
  keepHistory();
  releaseInput();
  load(number);
}

void LevelEditor::on_drop_file(const std::string &path) {
  if (naming_ != Naming::None) return;
  std::string level = path;
  if (isPackFolder(path)) {
    std::vector<std::string> problems;
    const std::vector<LevelEntry> levels = readLevelFolder(path, problems);
    if (levels.empty()) {
      // TRANSLATORS: {0} is a pack's folder dropped on the editor.
      notify(Zeni::fill(Zeni::tr("{0} holds no level to open."), {Zeni::quoted(path)}), true);
      return;
    }
    level = levels.front().path;
  } else if (std::filesystem::path(path).extension() != ".txt") {
    // A picture dropped by mistake is not opened and later saved over.
    // TRANSLATORS: {0} is a file dropped on the editor.
    notify(Zeni::fill(Zeni::tr("{0} is not a level file (those end in .txt)."), {Zeni::quoted(path)}), true);
    return;
  }
  if (openFile(level))
    // TRANSLATORS: the editor's notice after a level file was dropped on it; {0} is the file.
    notify(Zeni::fill(Zeni::tr("Opened {0}"), {Zeni::quoted(level)}), false);
}

bool LevelEditor::openFile(const std::string &path) {
  // Only a regular file is opened: anything else is named and left alone,
  // and the level being edited stays as it is.
  Zeni::Open_Failure failure;
  Zeni::File_Descriptor probe = Zeni::open_regular_file(path, failure);
  if (!probe) {
    // TRANSLATORS: {0} is a file, {1} why it cannot be opened.
    notify(Zeni::fill(Zeni::tr("Cannot open {0}: {1}"), {Zeni::quoted(path), failure.why}), true);
    return false;
  }
  probe.close();
  std::error_code ec;
  if (levelNumber_ == 0 && std::filesystem::equivalent(path, levelFile_, ec)) return true;
  // mayLeave has saved what needed saving, or says why the editor stays.
  if (!mayLeave()) return false;
  keepHistory();
  releaseInput();
  load(0, path);
  return true;
}

void LevelEditor::stepLevel(int direction) {
  if (levelNumber_ > 0) {
    switchLevel(levelNumber_ + direction);
    return;
  }
  std::vector<std::string> problems;
  const std::vector<LevelEntry> levels =
      readLevelFolder(std::filesystem::path(levelFile_).parent_path().string(), problems);
  for (std::size_t i = 0; i < levels.size(); ++i) {
    std::error_code ec;
    if (!std::filesystem::equivalent(levels[i].path, levelFile_, ec)) continue;
    const std::size_t next = i + static_cast<std::size_t>(direction);
    if (next < levels.size()) openFile(levels[next].path);
    return;
  }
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
  auto trial = std::make_shared<PlayState>(levelNumber_, 0, level, PlayState::Mode::TestPlay, scene);
  trialOutcome_ = std::make_shared<PlayOutcome>();
  trial->outcome = trialOutcome_;
  Zeni::get_Game().push_state(trial);
}
