// Reading a level into the editor, and telling what reading and the level
// checks found.
#include "editor/LevelEditor.h"

#include "engine/Databases.h"
#include "engine/Error.h"
#include "engine/Paths.h"
#include "play/LevelCheck.h"
#include "play/LevelFile.h"
#include "play/LevelObjects.h"

#include <exception>
#include <filesystem>
#include <memory>
#include <string>

void LevelEditor::clearLevel() {
  stretching = nullptr;
  dragTarget = nullptr;
  dragCharacter = nullptr;
  platforms.clear();
  characters.clear();
  healthPacks.clear();
  player.reset();
}

void LevelEditor::load(int number) {
  clearLevel();
  levelNumber_ = number;
  // The player's copy when there is one, else the shipped level; saves always
  // go to the player's copy.
  try {
    fileName = Zeni::level_write_path(number);
  } catch (const std::exception &) {
    fileName = levelFileName(number);
  }
  readPath_ = Zeni::level_read_path(number);
  LevelData level = readLevelFile(readPath_);
  readReport_ = level.report;
  backupKept_ = false;
  recoveryPath_.clear();
  saveRefused.clear();
  if (!level.report.refused.empty())
    saveRefused = Zeni::quoted(readPath_) + " cannot be read: " + level.report.refused;
  levelName = level.name;
  player = std::make_unique<Player>(level.playerStart);
  for (const LevelRecord &record : level.records) addLevelObject(record, platforms, characters, healthPacks);
  done_.clear();
  undone_.clear();
  modified = false;
  ++revision_;

  viewUpperLeft = Vector2(0.0f, 0.0f);
  viewLowerRight = Vector2(800.0f, 600.0f);
  rebuildBackdrop();

  // A new level (no file yet) has nothing to report.
  openFindings_.clear();
  if (level.report.missing) return;
  const std::string shown = Zeni::quoted(readPath_);
  if (!level.report.refused.empty()) {
    openFindings_.push_back(shown + " cannot be read (" + level.report.refused +
                            "); it will not be saved over, saves go to the recovery folder.");
  } else {
    if (level.report.stoppedEarly) {
      const std::string backup = std::filesystem::path(fileName).filename().string() + ".bak";
      openFindings_.push_back(shown + ": reading stopped at line " + std::to_string(level.report.line) +
                              ", column " + std::to_string(level.report.column) + ", at " +
                              Zeni::quoted(level.report.token) + " (" + level.report.reason +
                              "). What follows is not in the editor; the first save keeps the whole "
                              "original as " +
                              backup + ".");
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
    notify("... and " + std::to_string(openFindings_.size() - shownFindings) +
               " more: velquor --check-level lists them all.",
           true);
}
