// Saving: the level's text, when a file may be written over, the original
// kept beside a file that was not read to its end, and the recovery folder
// when a save fails.
#include "editor/LevelEditor.h"

#include "engine/Error.h"
#include "engine/Files.h"
#include "engine/Paths.h"
#include "engine/Timer.h"
#include "engine/Translate.h"
#include "play/LevelFile.h"
#include "play/LevelLibrary.h"
#include "play/LevelObjects.h"

#include <cstdint>
#include <ctime>
#include <exception>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

std::string LevelEditor::levelText() const {
  // A level without a name would be written as an empty first line, and the
  // reader would then take the player keyword for the name and lose the
  // level; such a level is saved under the name of its file.
  const std::string name = levelName.empty() ? fallbackName() : levelName;
  std::ostringstream out;
  writeLevel(out, name, player->body->position, levelRecords(platforms, characters, healthPacks));
  // Notes after "End" are the file's, not the editor's: they stay.
  return out.str() + afterEnd_;
}

std::string LevelEditor::fallbackName() const {
  if (levelNumber_ > 0) return "Level" + std::to_string(levelNumber_);
  // A file's name may hold spaces; a level's name may not.
  const std::string stem = levelNameForFile(std::filesystem::path(levelFile_).stem().string());
  return stem.empty() ? "Level" : stem;
}

namespace {

bool sameFile(const std::string &a, const std::string &b) {
  if (a == b) return true;
  std::error_code error;
  return std::filesystem::equivalent(a, b, error) && !error;
}

bool exists(const std::string &path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0;
}

std::string timeStamp(std::int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm parts{};
  if (!gmtime_r(&t, &parts)) return "0";
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
  return text;
}

} // namespace

bool LevelEditor::savesOverReadFile() const {
  return sameFile(readPath_, fileName);
}

std::string LevelEditor::nextBackupName() const {
  const std::string base = fileName + ".bak";
  for (int n = 0; n < 1000; ++n) {
    const std::string name = n == 0 ? base : base + "." + std::to_string(n);
    if (!exists(name)) return name;
  }
  return base;
}

std::string LevelEditor::inPlaceCopyPath(bool create) const {
  try {
    return (Zeni::recovery_dir(create) / (std::filesystem::path(fileName).filename().string() + ".saving"))
        .string();
  } catch (const std::exception &) {
    return "";
  }
}

void LevelEditor::findUnfinishedSave() {
  const std::string copy = inPlaceCopyPath(false);
  if (copy.empty() || !exists(copy)) return;
  // The copy is written whole before the level is touched and removed once
  // the level is whole: one that holds what the level holds was left by a
  // save that had finished.
  std::string kept, now;
  Zeni::Open_Failure failure;
  if (Zeni::read_regular_file(copy, std::size_t(256) << 20, kept, failure) &&
      Zeni::read_regular_file(fileName, std::size_t(256) << 20, now, failure) && kept == now) {
    ::unlink(copy.c_str());
    return;
  }
  // Kept under a name of its own, so that the next save in place does not
  // write over it.
  std::string error;
  std::string name = Zeni::copy_to_new_file(copy, copy.substr(0, copy.size() - 7) + ".unfinished", error);
  if (name.empty())
    name = copy;
  else
    ::unlink(copy.c_str());
  // TRANSLATORS: {0} is the level file, {1} the file in the recovery folder.
  openFindings_.push_back(
      Zeni::fill(Zeni::tr("A save of {0} was cut short while it rewrote the file: the level as "
                          "that save would have written it is in {1}."),
                 {Zeni::quoted(fileName), Zeni::quoted(name)}));
}

bool LevelEditor::saveIfChanged() {
  if (levelText() == savedText_) return true;
  return saveLevel();
}

bool LevelEditor::mayLeave() {
  if (leaveWithoutSaving_) return true;
  std::uint64_t now = 0;
  try {
    now = Zeni::get_Timer().get_time_ms();
  } catch (const std::exception &) {
  }
  if (editsOnlyHere_ && leaveRefusedUntil_ != 0 && now <= leaveRefusedUntil_ && levelText() != savedText_) {
    leaveWithoutSaving_ = true;
    // TRANSLATORS: {0} is the level file.
    lastSaveOutcome_ =
        Zeni::fill(Zeni::tr("Left without saving: the edits to {0} are lost."), {Zeni::quoted(fileName)});
    lastSaveFailed_ = true;
    notify(lastSaveOutcome_, true);
    std::cerr << lastSaveOutcome_ << '\n';
    return true;
  }
  if (saveIfChanged() || !editsOnlyHere_) {
    leaveRefusedUntil_ = 0;
    return true;
  }
  leaveRefusedUntil_ = now + leaveAgainMs;
  notify(Zeni::tr("The editor stays open with your edits, as they could not be written anywhere. Asked again "
                  "within 5 seconds, it leaves without them."),
         true);
  return false;
}

std::string LevelEditor::keepInRecovery(const std::string &bytes, std::string &error) const {
  try {
    // One recovery file per level and session: later failures update it.
    if (!recoveryPath_.empty() && Zeni::write_file_safely(recoveryPath_, bytes).ok) return recoveryPath_;
    const std::filesystem::path folder = Zeni::recovery_dir();
    const std::string name = fallbackName() + "-" + timeStamp(Zeni::get_Timer().calendar_time()) + ".txt";
    return Zeni::write_new_file((folder / name).string(), bytes, error);
  } catch (const std::exception &e) {
    error = e.what();
    return "";
  }
}

bool LevelEditor::saveLevel() {
  std::string bytes;
  try {
    bytes = levelText();
  } catch (const std::exception &e) {
    // Only running out of memory gets here; the level stays in the editor.
    // TRANSLATORS: {0} is the system's reason.
    lastSaveOutcome_ = Zeni::fill(Zeni::tr("Could not save: {0}"), {e.what()});
    lastSaveFailed_ = true;
    notify(lastSaveOutcome_, true);
    return false;
  }

  const bool overReadFile = savesOverReadFile();
  std::string failure;
  std::string backupNote;
  if (overReadFile && !readReport_.refused.empty()) {
    // TRANSLATORS: why a save failed; {0} is the reason.
    failure = Zeni::fill(Zeni::tr("it is not a file the game may replace ({0})"), {readReport_.refused});
  } else if (overReadFile && readReport_.stoppedEarly && !backupKept_) {
    // The file holds more than the editor could read: keep all of it first.
    std::string error;
    const std::string backup = Zeni::copy_to_new_file(fileName, fileName + ".bak", error);
    if (backup.empty()) {
      // TRANSLATORS: why a save failed; {0} is the system's reason.
      failure = Zeni::fill(Zeni::tr("the original could not be kept beside it ({0})"), {error});
    } else {
      backupKept_ = true;
      backupNote =
          Zeni::fill(Zeni::tr("The original, which the editor could not read to its end, is kept as {0}."),
                     {Zeni::quoted(backup)});
    }
  }
  if (failure.empty()) {
    Zeni::Write_Options options;
    // Where the folder refuses new files, the level is rewritten in place;
    // its new text is whole in the recovery folder first.
    options.in_place_copy = [this] { return inPlaceCopyPath(true); };
    const Zeni::Write_Result written = Zeni::write_file_safely(fileName, bytes, options);
    if (!written.ok) failure = written.error;
  }

  if (failure.empty()) {
    modified = false;
    savedText_ = bytes;
    editsOnlyHere_ = false;
    // TRANSLATORS: the editor's notice after a save.
    lastSaveOutcome_ = Zeni::tr("Saved");
    lastSaveFailed_ = false;
    notify(lastSaveOutcome_, false);
    if (!backupNote.empty()) notify(backupNote, true);
    return true;
  }

  std::string recoveryError;
  const std::string recovery = keepInRecovery(bytes, recoveryError);
  // TRANSLATORS: {0} is the level file, {1} why it could not be saved.
  std::string text =
      Zeni::fill(Zeni::tr("Could not save {0}: {1}."), {Zeni::quoted(fileName), failure}) + " ";
  editsOnlyHere_ = recovery.empty();
  if (!recovery.empty()) {
    recoveryPath_ = recovery;
    // TRANSLATORS: after "Could not save ...": {0} is the file in the recovery folder.
    text += Zeni::fill(Zeni::tr("Your edits are in {0}."), {Zeni::quoted(recovery)});
  } else {
    // TRANSLATORS: after "Could not save ...": {0} is the system's reason.
    text += Zeni::fill(
        Zeni::tr("Keeping them in the recovery folder failed too ({0}); they are only in the editor."),
        {recoveryError});
  }
  lastSaveOutcome_ = text;
  lastSaveFailed_ = true;
  notify(text, true);
  // Seen in a terminal even when the window is gone (a save on quitting).
  std::cerr << text << '\n';
  return false;
}
