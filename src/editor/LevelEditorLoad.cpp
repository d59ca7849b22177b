// Reading a level into the editor, and telling what reading and the level
// checks found.
#include "editor/LevelEditor.h"

#include "engine/Databases.h"
#include "engine/Error.h"
#include "engine/Paths.h"
#include "engine/Translate.h"
#include "play/LevelCheck.h"
#include "play/LevelFile.h"
#include "play/LevelLibrary.h"
#include "play/LevelObjects.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <string>

void LevelEditor::clearLevel() {
  stretching = nullptr;
  dragTarget = nullptr;
  dragCharacter = nullptr;
  selected_.clear();
  banding_ = false;
  groupDrag_ = false;
  resizing_ = nullptr;
  mergeAt_.clear();
  mergeGesture_ = 0;
  platforms.clear();
  characters.clear();
  healthPacks.clear();
  player.reset();
}

void LevelEditor::load(int number, const std::string &file) {
  clearLevel();
  levelNumber_ = number;
  levelFile_ = number > 0 ? "" : file;
  if (number > 0) {
    // The player's copy when there is one, else the shipped level; saves
    // always go to the player's copy.
    try {
      fileName = Zeni::level_write_path(number);
    } catch (const std::exception &) {
      fileName = levelFileName(number);
    }
    readPath_ = Zeni::level_read_path(number);
    scene = readScene(sceneReadPath(number));
  } else {
    // A level file is saved where it is, its scene read from beside it.
    fileName = readPath_ = file;
    scene = readScene(sceneFileFor(file));
  }
  LevelData level = readLevelFile(readPath_);
  if (number == 0 && level.report.missing) {
    // A new level given by its file's name (--edit): named after the file,
    // the slug on the street.
    level.name = fallbackName();
    level.playerStart = Vector2(newLevelStartX, newLevelStartY);
  }
  readReport_ = level.report;
  afterEnd_ = level.afterEnd;
  backupKept_ = false;
  recoveryPath_.clear();
  saveRefused.clear();
  if (!level.report.refused.empty())
    // TRANSLATORS: {0} is the level file, {1} the reason.
    saveRefused =
        Zeni::fill(Zeni::tr("{0} cannot be read: {1}"), {Zeni::quoted(readPath_), level.report.refused});
  levelName = level.name;
  player = std::make_unique<Player>(level.playerStart);
  for (const LevelRecord &record : level.records) addLevelObject(record, platforms, characters, healthPacks);
  done_.clear();
  undone_.clear();
  savedText_ = levelText();
  editsOnlyHere_ = false;
  leaveRefusedUntil_ = 0;
  leaveWithoutSaving_ = false;
  lastSaveOutcome_.clear();
  lastSaveFailed_ = false;
  restoreHistory();
  modified = false;
  ++revision_;

  viewUpperLeft = Vector2(0.0f, 0.0f);
  viewLowerRight = Vector2(800.0f, 600.0f);
  rebuildBackdrop();

  // A new level (no file yet) has nothing to report.
  openFindings_.clear();
  if (level.report.missing) return;
  findUnfinishedSave();
  const std::string shown = Zeni::quoted(readPath_);
  if (!level.report.refused.empty()) {
    // TRANSLATORS: {0} is the level file, {1} the reason.
    openFindings_.push_back(Zeni::fill(
        Zeni::tr("{0} cannot be read ({1}); it will not be saved over, saves go to the recovery folder."),
        {shown, level.report.refused}));
  } else {
    if (level.report.stoppedEarly) {
      const std::string where = std::to_string(level.report.line);
      const std::string column = std::to_string(level.report.column);
      // Saves go over the file read only when it is the player's own; a
      // shipped level read from the data folder is never written.
      if (savesOverReadFile()) {
        // TRANSLATORS: {0} is the level file, {1} and {2} the line and column, {3} the word found there,
        // {4} what is wrong with it, {5} the name of the copy.
        openFindings_.push_back(
            Zeni::fill(Zeni::tr("{0}: reading stopped at line {1}, column {2}, at {3} ({4}). "
                                "What follows is not in the editor; the first save keeps "
                                "the whole original as {5}."),
                       {shown, where, column, Zeni::quoted(level.report.token), level.report.reason,
                        std::filesystem::path(nextBackupName()).filename().string()}));
      } else {
        // TRANSLATORS: {0} is the shipped level file, {1} and {2} the line and column, {3} the word found
        // there, {4} what is wrong with it, {5} the player's own copy that saves write.
        openFindings_.push_back(
            Zeni::fill(Zeni::tr("{0}: reading stopped at line {1}, column {2}, at {3} ({4}). "
                                "What follows is not in the editor; saves go to {5} and the "
                                "original stays as it is."),
                       {shown, where, column, Zeni::quoted(level.report.token), level.report.reason,
                        Zeni::quoted(fileName)}));
      }
    }
    const Zeni::Textures &textures = Zeni::get_Textures();
    for (const LevelFinding &finding :
         checkLevel(level, [&textures](const std::string &name) { return textures.contains(name); })) {
      // The stop is told above in the editor's own words.
      if (level.report.stoppedEarly && finding.line == level.report.line &&
          finding.column == level.report.column)
        continue;
      openFindings_.push_back(formatFinding(shown, finding));
    }
  }
  // A few lines over the view; a level with thousands of faults names the
  // tool that lists them all.
  constexpr std::size_t shownFindings = 4;
  for (std::size_t i = 0; i < openFindings_.size() && i < shownFindings; ++i) notify(openFindings_[i], true);
  if (openFindings_.size() > shownFindings)
    notify(Zeni::fill(Zeni::tr("... and {0} more: velquor --check-level lists them all."),
                      {std::to_string(openFindings_.size() - shownFindings)}),
           true);
}
