/*
 * Edits one level at a time: a level file becomes live objects, mouse and keys change them, and
 * saving writes them back as text. Each change to an object travels as an Edit record through
 * applyEdit() to perform(), and undo and redo replay the same records between done_ and undone_.
 * Edits of one press share a gesture number, so a whole drag undoes at once. revision_ rises with
 * every load, edit and replay and tells the hit-test index when it is stale. The raw grab and
 * stretch pointers point into the owning lists, so they must be cleared before their objects go.
 */
#include "editor/LevelEditor.h"

#include "characters/Boss.h"
#include "characters/Civilian.h"
#include "characters/Enemy.h"
#include "editor/AtomicFile.h"
#include "editor/FrameClock.h"
#include "engine/Color.h"
#include "engine/Databases.h"
#include "engine/Error.h"
#include "engine/Paths.h"
#include "engine/Timer.h"
#include "engine/Video.h"
#include "play/LevelCheck.h"
#include "play/LevelFile.h"
#include "play/PlayState.h"
#include "world/Collision.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <exception>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <system_error>
#include <utility>

namespace {

// One previous timer reading for every editor of the run, so reopening the
// editor after a while counts as one short step.
FrameClock editorClock;

// The extent reads an axis-aligned shape's first vertex (upper-left corner),
// second (upper-right) and third (lower-right).
bool hasCorners(const GameObject &object) {
  // rebuildBackdrop() reads v[0], v[1] and v[2], so an object with fewer vertices must be left out
  // of the extent.
  return object.shape.vertices.size() >= 3;
}

// Compares addresses alone, so a GameObject pointer can be looked up in a list of a derived type.
// This relies on the GameObject part starting at the object's own address. Returns end() when the
// list does not own the object.
template <typename T> auto findOwned(std::vector<std::unique_ptr<T>> &list, const void *object) {
  return std::find_if(list.begin(), list.end(), [object](const std::unique_ptr<T> &entry) {
    return static_cast<const void *>(entry.get()) == object;
  });
}

} // namespace

LevelEditor::LevelEditor(int levelNumber) : levelNumber_(levelNumber) {
  load(levelNumber);
}

LevelEditor::~LevelEditor() {
  // Nothing may escape a destructor; a save that fails has said so already.
  try {
    // Must run before clearLevel(), since the text is built from the player and the lists. It also
    // sets lastSaveOutcome_ and lastSaveFailed_, which the next statement passes on.
    saveLevel();
    EditorNotices::noteLeaving(lastSaveOutcome_, Zeni::get_Timer().get_time_ms(),
                               lastSaveFailed_ ? EditorNotices::longMs : EditorNotices::shortMs);
  } catch (...) {
  }
  clearLevel();
  ground.reset();
}

void LevelEditor::clearLevel() {
  // These point into the lists emptied below, so they go first and do not outlive their objects.
  stretching = nullptr;
  dragTarget = nullptr;
  dragCharacter = nullptr;
  platforms.clear();
  characters.clear();
  healthPacks.clear();
  player.reset();
}

// Replaces everything that belongs to one level: objects, paths, the read report, the edit history
// and the view. It does not save what was there before, so switchLevel() saves first. Notices
// stay, so the message of that save is still seen over the new level.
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
  // May differ from fileName, for instance when the shipped level was read. saveLevel() compares
  // the two to decide whether a save would replace the file that was read.
  readPath_ = Zeni::level_read_path(number);
  LevelData level = readLevelFile(readPath_);
  readReport_ = level.report;
  // The backup and the recovery file belong to one loaded level. Carried over, they would skip the
  // next level's backup or write its text into this level's recovery file.
  backupKept_ = false;
  recoveryPath_.clear();
  saveRefused.clear();
  if (!level.report.refused.empty())
    saveRefused = Zeni::quoted(readPath_) + " cannot be read: " + level.report.refused;
  levelName = level.name;
  // Created whatever the file held, even when it is missing or refused, because levelText() and
  // describe() use the player without a check.
  player = std::make_unique<Player>(level.playerStart);
  for (const LevelRecord &record : level.records) {
    if (record.keyword == "Platform") {
      platforms.push_back(std::make_unique<Platform>(record.position, record.size, record.texture));
    } else if (record.keyword == "Civilian") {
      characters.push_back(std::make_unique<Civilian>(record.position));
    } else if (record.keyword == "Enemy") {
      characters.push_back(std::make_unique<Enemy>(record.position));
    } else if (record.keyword == "Boss") {
      characters.push_back(std::make_unique<Boss>(record.position));
    } else if (record.keyword == "HealthPack") {
      healthPacks.push_back(std::make_unique<HealthPack>(record.position));
    }
  }
  // Edits name objects by group and index, which mean nothing in another level's lists.
  done_.clear();
  undone_.clear();
  modified = false;
  // Two levels can have equal object counts, so the counts alone would not show the hit-test index
  // that its boxes are out of date.
  ++revision_;

  viewUpperLeft = Vector2(0.0f, 0.0f);
  viewLowerRight = Vector2(800.0f, 600.0f);
  rebuildBackdrop();

  // A new level (no file yet) has nothing to report.
  openFindings_.clear();
  // Leaves before the checks, so a new level opens without notices.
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
    // The lambda lets the check ask the loaded textures whether a name exists.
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
  // With 7 findings the first 4 are shown, followed by "... and 3 more". openFindings_ keeps the
  // full list.
  for (std::size_t i = 0; i < openFindings_.size() && i < shownFindings; ++i) notify(openFindings_[i], true);
  if (openFindings_.size() > shownFindings)
    notify("... and " + std::to_string(openFindings_.size() - shownFindings) +
               " more: velquor --check-level lists them all.",
           true);
}

std::string LevelEditor::trace_label() const {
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

std::string LevelEditor::levelText() const {
  // A level without a name would be written as an empty first line, and the
  // reader would then take the player keyword for the name and lose the
  // level; such a level is saved under the name of its file.
  const std::string name = levelName.empty() ? "Level" + std::to_string(levelNumber_) : levelName;
  // Saving and test play both take their text from here, so a test run starts from exactly what a
  // save would write.
  std::ostringstream out;
  writeLevel(out, name, player->body->position, platforms, characters, healthPacks);
  return out.str();
}

namespace {

// Equal strings are settled without touching the disk. Differently spelled paths are compared by
// the file they lead to, and a path that cannot be examined, such as one to a file not yet
// written, counts as different.
bool sameFile(const std::string &a, const std::string &b) {
  if (a == b) return true;
  std::error_code error;
  return std::filesystem::equivalent(a, b, error) && !error;
}

// Gives UTC in a form that suits a file name and sorts by time: second 0 becomes
// "19700101-000000". A time the calendar cannot express gives "0".
std::string timeStamp(std::int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm parts{};
  if (!gmtime_r(&t, &parts)) return "0";
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
  return text;
}

} // namespace

// Returns the path written, or an empty string with the reason in error. It does not remember the
// path itself; saveLevel() stores it in recoveryPath_, which makes the next failure rewrite the
// same file.
std::string LevelEditor::keepInRecovery(const std::string &bytes, std::string &error) const {
  try {
    // One recovery file per level and session: later failures update it.
    if (!recoveryPath_.empty() && writeFileSafely(recoveryPath_, bytes).ok) return recoveryPath_;
    // Reached on the first failure, or when the earlier recovery file could not be rewritten.
    // Level 3 gives a name such as "Level3-19700101-000000.txt".
    const std::filesystem::path folder = Zeni::recovery_dir();
    const std::string name =
        "Level" + std::to_string(levelNumber_) + "-" + timeStamp(Zeni::get_Timer().calendar_time()) + ".txt";
    return writeNewFile((folder / name).string(), bytes, error);
  } catch (const std::exception &e) {
    error = e.what();
    return "";
  }
}

// Works in a fixed order: build the text, decide whether the target may be replaced, keep a backup
// if one is due, write, and on any failure turn to the recovery folder. failure is the gate
// between the steps: once it holds a reason, the write to fileName is skipped. Returns true only
// when fileName itself was written.
bool LevelEditor::saveLevel() {
  std::string bytes;
  try {
    // Built in full before any file is touched, so an exception here leaves the disk as it was.
    bytes = levelText();
  } catch (const std::exception &e) {
    // Only running out of memory gets here; the level stays in the editor.
    lastSaveOutcome_ = std::string("Could not save: ") + e.what();
    lastSaveFailed_ = true;
    notify(lastSaveOutcome_, true);
    return false;
  }

  // The refusal and the backup matter only when the save would land on the file that was read.
  // With a level read from elsewhere, that original is not the one being written.
  const bool overReadFile = sameFile(readPath_, fileName);
  std::string failure;
  std::string backupNote;
  if (overReadFile && !readReport_.refused.empty()) {
    failure = "it is not a file the game may replace (" + readReport_.refused + ")";
  } else if (overReadFile && readReport_.stoppedEarly && !backupKept_) {
    // The file holds more than the editor could read: keep all of it first.
    std::string original, error;
    std::string backup;
    // The backup is written only from a complete read. If either call fails, backup stays empty
    // and error goes into the message.
    if (readWholeFile(fileName, original, error)) backup = writeNewFile(fileName + ".bak", original, error);
    if (backup.empty()) {
      failure = "the original could not be kept beside it (" + error + ")";
    } else {
      // Set before the level itself is written: if that write fails, the next save does not make a
      // second backup.
      backupKept_ = true;
      backupNote = "The original, which the editor could not read to its end, is kept as " +
                   Zeni::quoted(backup) + ".";
    }
  }
  if (failure.empty()) {
    const FileWriteResult written = writeFileSafely(fileName, bytes);
    if (!written.ok) failure = written.error;
  }

  if (failure.empty()) {
    modified = false;
    lastSaveOutcome_ = "Saved";
    lastSaveFailed_ = false;
    notify("Saved", false);
    // Passed as a failure only for the longer display time.
    if (!backupNote.empty()) notify(backupNote, true);
    return true;
  }

  // From here on the level counts as unsaved even if the recovery copy succeeds: modified is not
  // cleared and the result is false.
  std::string recoveryError;
  const std::string recovery = keepInRecovery(bytes, recoveryError);
  std::string text = "Could not save " + Zeni::quoted(fileName) + ": " + failure + ". ";
  if (!recovery.empty()) {
    // Remembered so that a later failure updates this file instead of adding another.
    recoveryPath_ = recovery;
    text += "Your edits are in " + Zeni::quoted(recovery) + ".";
  } else {
    text += "Keeping them in the recovery folder failed too (" + recoveryError +
            "); they are only in the editor.";
  }
  lastSaveOutcome_ = text;
  lastSaveFailed_ = true;
  notify(text, true);
  // Seen in a terminal even when the window is gone (a save on quitting).
  std::cerr << text << '\n';
  return false;
}

// Scales window pixels to the visible part of the level. With a view 800 wide starting at 0 in a
// window 1600 wide, x = 400 gives 200. A window size of 0 falls back to 800 x 600, which avoids
// dividing by zero.
Vector2 LevelEditor::pointerToWorld(int x, int y) const {
  const Zeni::Point2i window = Zeni::get_Video().get_render_target_size();
  const float width = window.x > 0 ? static_cast<float>(window.x) : 800.0f;
  const float height = window.y > 0 ? static_cast<float>(window.y) : 600.0f;
  return Vector2(viewUpperLeft.x + static_cast<float>(x) * (viewLowerRight.x - viewUpperLeft.x) / width,
                 viewUpperLeft.y + static_cast<float>(y) * (viewLowerRight.y - viewUpperLeft.y) / height);
}

void LevelEditor::refreshObjectIndex() {
  const std::size_t counts[3] = {platforms.size(), characters.size(), healthPacks.size()};
  // Rebuilds only when something changed since the last time, because searches come with every
  // click. The counts catch a list that grew or shrank without a new revision.
  if (indexed_ && indexedRevision_ == revision_ && std::equal(counts, counts + 3, indexedCounts_)) return;
  // A box for each object; one moving at a speed that is not finite might
  // be met anywhere, so its box covers everything.
  const auto boxOf = [](const GameObject *object) {
    if (!object || !std::isfinite(object->velocity.x) || !std::isfinite(object->velocity.y))
      return Box::around(ConvexPolygon());
    return Box::around(object->shape);
  };
  // Each list entry gets one box, even a character without a body. Box i therefore stands for
  // entry i, and findObjectAt() can use query results directly as list indices.
  std::vector<Box> boxes;
  for (const auto &platform : platforms) boxes.push_back(boxOf(platform.get()));
  platformIndex_.rebuild(boxes);
  boxes.clear();
  for (const auto &character : characters) boxes.push_back(boxOf(character->body.get()));
  bodyIndex_.rebuild(boxes);
  boxes.clear();
  for (const auto &pack : healthPacks) boxes.push_back(boxOf(pack.get()));
  packIndex_.rebuild(boxes);
  std::copy(counts, counts + 3, indexedCounts_);
  indexedRevision_ = revision_;
  indexed_ = true;
}

// Tests a 1 x 1 platform centred on the point against the objects. The order decides overlaps:
// platforms win over characters, characters over health packs, and the player comes last. Returns
// null over empty space.
GameObject *LevelEditor::findObjectAt(const Vector2 &point) {
  Platform probe(point, Vector2(1.0f, 1.0f), "");
  const auto under = [&probe](GameObject &object) { return Collision(probe, object, 0.0f).collided; };
  // The index offers the objects near the point in list order, so the first
  // found is the one a search through the whole lists finds.
  refreshObjectIndex();
  const Box reach = Box::around(probe.shape).grown(0.0f);
  platformIndex_.query(reach, nearby_);
  for (const std::size_t i : nearby_)
    if (under(*platforms[i])) return platforms[i].get();
  bodyIndex_.query(reach, nearby_);
  for (const std::size_t i : nearby_) {
    const auto &character = characters[i];
    // The index holds a box for a character without a body too, so the body is checked before use.
    if (character->body && under(*character->body)) return character->body.get();
  }
  packIndex_.query(reach, nearby_);
  for (const std::size_t i : nearby_)
    if (under(*healthPacks[i])) return healthPacks[i].get();
  // The player is in none of the three indexes and is tested directly.
  if (player && player->body && under(*player->body)) return player->body.get();
  return nullptr;
}

// A positive amount widens the view, a negative one narrows it, both about the centre. 25 on an
// 800 x 600 view adds 25 left and right and 18.75 above and below, giving 850 x 637.5 and keeping
// the 4:3 shape.
void LevelEditor::zoomView(int amount) {
  const float a = static_cast<float>(amount);
  // Stops the view from turning inside out: -25 takes 50 off the width, so it is ignored at a
  // width of 50 or less.
  if (viewLowerRight.x + a > viewUpperLeft.x - a) {
    viewUpperLeft.x -= a;
    viewUpperLeft.y -= a * 600.0f / 800.0f;
    viewLowerRight.x += a;
    viewLowerRight.y += a * 600.0f / 800.0f;
  }
}

void LevelEditor::on_key(const Zeni::Key_Event &event) {
  // Either source is enough: the flag followed from the Ctrl key events, or the modifier that
  // comes with this event. Mouse handling has only the flag.
  const bool ctrl = ctrlHeld || (event.mod & Zeni::Mod::Ctrl) != 0;
  const bool shift = shiftHeld_ || (event.mod & Zeni::Mod::Shift) != 0;
  switch (event.sym) {
  case Zeni::Key::Escape:
    // Releasing the handle destroys the editor once this event is done, and
    // the destructor saves.
    Zeni::get_Game().pop_state();
    break;
  case Zeni::Key::B:
    tool = "Boss";
    break;
  case Zeni::Key::C:
    tool = "Civilian";
    break;
  case Zeni::Key::E:
    tool = "Enemy";
    break;
  case Zeni::Key::H:
    tool = "HealthPack";
    break;
  case Zeni::Key::P:
    tool = "Platform";
    break;
  case Zeni::Key::Z:
    if (event.pressed && ctrl) shift ? redo() : undo();
    break;
  case Zeni::Key::Y:
    if (event.pressed && ctrl) redo();
    break;
  case Zeni::Key::Up:
    // The arrow keys only set flags here; perform_logic() moves the view for as long as they stay
    // set.
    scrollUp = event.pressed;
    break;
  case Zeni::Key::Down:
    scrollDown = event.pressed;
    break;
  case Zeni::Key::Right:
    scrollRight = event.pressed;
    break;
  case Zeni::Key::Left:
    scrollLeft = event.pressed;
    break;
  case Zeni::Key::F1:
    if (event.pressed) helpShown = !helpShown;
    break;
  case Zeni::Key::F5:
    saveLevel();
    break;
  case Zeni::Key::F9:
    if (event.pressed) testPlay();
    break;
  case Zeni::Key::PageUp:
    // Numbers outside the level range are turned away by switchLevel(), so nothing happens at
    // either end.
    if (event.pressed) switchLevel(levelNumber_ - 1);
    break;
  case Zeni::Key::PageDown:
    if (event.pressed) switchLevel(levelNumber_ + 1);
    break;
  case Zeni::Key::RCtrl:
  case Zeni::Key::LCtrl:
    ctrlHeld = event.pressed;
    break;
  case Zeni::Key::RShift:
  case Zeni::Key::LShift:
    shiftHeld_ = event.pressed;
    break;
  default:
    break;
  }
}

void LevelEditor::on_mouse_button(const Zeni::Mouse_Button_Event &event) {
  const Vector2 world = pointerToWorld(event.x, event.y);
  // Set before the switch because leftButton() and rightPress()'s guard read it to tell a press
  // from a release.
  buttonDown = event.pressed;
  // A drag moves by the difference from this point, so the first motion after a grab does not make
  // the object jump to the pointer.
  lastPointerWorld = world;
  lastPointerScreen = Zeni::Point2f(static_cast<float>(event.x), static_cast<float>(event.y));
  switch (event.button) {
  case 1:
    leftButton(world);
    break;
  case 2:
    panning = buttonDown;
    break;
  case 3:
    if (buttonDown) rightPress(world);
    break;
  case 4:
    // Button 4 narrows the view and button 5 widens it.
    zoomView(-25);
    break;
  case 5:
    zoomView(25);
    break;
  default:
    break;
  }
}

void LevelEditor::leftButton(const Vector2 &world) {
  GameObject *obj = findObjectAt(world);
  if (!obj) {
    // Only the press adds. Letting go does not end the stretch of a new platform, which keeps
    // following the pointer until, for example, the next press on an object.
    if (buttonDown) add(world);
    return;
  }
  if (!buttonDown) {
    // The object stays where it is.
    dragTarget = nullptr;
    dragCharacter = nullptr;
    return;
  }

  // A platform being stretched keeps the shape it has now.
  stretching = nullptr;
  // A fresh number for this grab. The moves that follow carry it, so they merge into one undo step
  // and stay apart from the previous grab.
  grabGesture_ = beginGesture();
  const auto character =
      std::find_if(characters.begin(), characters.end(),
                   [obj](const std::unique_ptr<Player> &c) { return c->body.get() == obj; });
  // With Ctrl the original stays put and a copy, appended to the end of its list, is grabbed
  // instead. The copy shares the grab's gesture, so its moves merge into the insertion and one
  // undo removes it again.
  if (ctrlHeld) {
    const auto platform = findOwned(platforms, obj);
    Edit copy;
    copy.kind = Edit::Kind::Insert;
    copy.gesture = grabGesture_;
    if (platform != platforms.end()) {
      copy.group = Group::Platforms;
      copy.index = platforms.size();
      copy.after = describe(Group::Platforms, static_cast<std::size_t>(platform - platforms.begin()));
      applyEdit(copy);
      // The insertion may move the list's storage, so the iterator found above is no longer used
      // and the copy is fetched from the end.
      obj = platforms.back().get();
      dragCharacter = nullptr;
    } else if (character != characters.end()) {
      copy.group = Group::Characters;
      copy.index = characters.size();
      // A copy of a boss is an enemy.
      copy.after.keyword = (*character)->kind == Player::CivilianKind ? "Civilian" : "Enemy";
      copy.after.position = (*character)->body->position;
      applyEdit(copy);
      dragCharacter = characters.back().get();
      obj = dragCharacter->body.get();
    } else {
      // Health packs and the player are not copied: with Ctrl held they are grabbed themselves.
      dragCharacter = nullptr;
    }
  } else {
    dragCharacter = character != characters.end() ? character->get() : nullptr;
  }
  dragTarget = obj;
}

void LevelEditor::add(const Vector2 &world) {
  Edit edit;
  edit.kind = Edit::Kind::Insert;
  edit.gesture = beginGesture();
  edit.after.position = world;
  if (tool == "Civilian" || tool == "Enemy" || tool == "Boss") {
    edit.group = Group::Characters;
    edit.index = characters.size();
    edit.after.keyword = tool;
  } else if (tool == "HealthPack") {
    edit.group = Group::HealthPacks;
    edit.index = healthPacks.size();
    edit.after.keyword = tool;
  } else if (tool == "Platform" && !stretching) {
    edit.group = Group::Platforms;
    edit.index = platforms.size();
    edit.after.keyword = "Platform";
    edit.after.texture = tool;
    // Platform::dragAnchor is one value for all platforms, so it is set anew for each stretch.
    Platform::dragAnchor = world;
    // The stretching moves carry the insertion's gesture, so they join it and a single undo
    // removes the new platform.
    grabGesture_ = edit.gesture;
  } else {
    // Reached with the platform tool while another platform is still being stretched: the press
    // adds nothing and the stretch goes on.
    return;
  }
  applyEdit(edit);
  // The platform exists only after applyEdit() has run, so the pointer is taken from the end of
  // the list here.
  if (edit.group == Group::Platforms) stretching = platforms.back().get();
}

// Both pointers are dropped together, since dragTarget is the body of dragCharacter when a
// character is held. A null argument matches nothing.
void LevelEditor::releaseGrabOf(const GameObject *object, const Player *character) {
  if ((object && dragTarget == object) || (character && dragCharacter == character)) {
    dragTarget = nullptr;
    dragCharacter = nullptr;
  }
}

// Deletes the platform being stretched, if there is one, and then whatever lies under the pointer.
// Both erasures share one gesture, so a single undo brings both back.
void LevelEditor::rightPress(const Vector2 &world) {
  const unsigned gesture = beginGesture();
  const auto erase = [&](Group group, std::size_t index) {
    Edit edit;
    edit.kind = Edit::Kind::Erase;
    edit.group = group;
    edit.index = index;
    edit.gesture = gesture;
    // Recorded while the object still exists; undo rebuilds it from this description at the same
    // index.
    edit.before = describe(group, index);
    applyEdit(edit);
  };
  if (stretching) {
    const auto stretched = findOwned(platforms, stretching);
    if (stretched != platforms.end()) {
      releaseGrabOf(stretched->get(), nullptr);
      erase(Group::Platforms, static_cast<std::size_t>(stretched - platforms.begin()));
    }
    stretching = nullptr;
  }

  // The erasure above raised revision_, so this search works on the lists as they are now.
  GameObject *obj = findObjectAt(world);
  // The player is part of every level and cannot be deleted.
  if (!obj || (player && obj == player->body.get())) return;

  const auto platform = findOwned(platforms, obj);
  if (platform != platforms.end()) {
    releaseGrabOf(obj, nullptr);
    erase(Group::Platforms, static_cast<std::size_t>(platform - platforms.begin()));
    return;
  }
  const auto character =
      std::find_if(characters.begin(), characters.end(),
                   [obj](const std::unique_ptr<Player> &c) { return c->body.get() == obj; });
  if (character != characters.end()) {
    releaseGrabOf(obj, character->get());
    erase(Group::Characters, static_cast<std::size_t>(character - characters.begin()));
    return;
  }
  const auto pack = findOwned(healthPacks, obj);
  if (pack != healthPacks.end()) {
    releaseGrabOf(obj, nullptr);
    erase(Group::HealthPacks, static_cast<std::size_t>(pack - healthPacks.begin()));
  }
}

void LevelEditor::on_mouse_motion(const Zeni::Mouse_Motion_Event &event) {
  const float x = static_cast<float>(event.x);
  const float y = static_cast<float>(event.y);
  if (panning) {
    // Scaled by the real window size, so the level stays under the pointer in
    // a window of any size.
    const Zeni::Point2i window = Zeni::get_Video().get_render_target_size();
    const float width = window.x > 0 ? static_cast<float>(window.x) : 800.0f;
    const float height = window.y > 0 ? static_cast<float>(window.y) : 600.0f;
    const float dx = x - lastPointerScreen.x;
    const float dy = y - lastPointerScreen.y;
    const float wx = dx * (viewLowerRight.x - viewUpperLeft.x) / width;
    const float wy = dy * (viewLowerRight.y - viewUpperLeft.y) / height;
    // lastPointerWorld needs no update while panning: the view shifts against the pointer, so the
    // same point of the level stays under it. In a window 1600 wide showing 800 units, 10 pixels
    // shift the view by 5.
    lastPointerScreen = Zeni::Point2f(x, y);
    viewUpperLeft = viewUpperLeft - Vector2(wx, wy);
    viewLowerRight = viewLowerRight - Vector2(wx, wy);
    return;
  }

  const Vector2 world = pointerToWorld(event.x, event.y);
  if (dragTarget) {
    // Moving by the pointer's difference keeps the spot where the object was grabbed under the
    // pointer, instead of pulling its centre there.
    moveGrabbed(dragTarget->position + (world - lastPointerWorld));
  } else if (stretching) {
    Group group = Group::Platforms;
    std::size_t index = 0;
    if (locate(stretching, group, index)) {
      // The new shape is worked out on a copy. The live platform changes only through applyEdit(),
      // which needs its old state for the history.
      Platform shaped(*stretching);
      shaped.stretchTo(world);
      Edit edit = grabChange(group, index);
      edit.after.position = shaped.position;
      edit.after.size = shaped.size;
      applyEdit(edit);
    }
  }
  lastPointerWorld = world;
}

void LevelEditor::moveGrabbed(const Vector2 &to) {
  Group group = Group::Platforms;
  std::size_t index = 0;
  // A grabbed character is looked up through its body, since that is what locate() compares.
  const bool found =
      dragCharacter ? locate(dragCharacter->body.get(), group, index) : locate(dragTarget, group, index);
  if (!found) return;
  Edit edit = grabChange(group, index);
  edit.after.position = to;
  applyEdit(edit);
}

LevelEditor::Edit LevelEditor::grabChange(Group group, std::size_t index) const {
  Edit edit;
  edit.kind = Edit::Kind::Change;
  edit.group = group;
  edit.index = index;
  edit.gesture = grabGesture_;
  // before is the state just ahead of this move, and after starts equal to it, so callers set only
  // what changes. When the edit merges into an earlier one, this before is dropped and the first
  // one stays.
  edit.before = describe(group, index);
  edit.after = edit.before;
  return edit;
}

// ------------------------------------------------------------------ edits

bool LevelEditor::locate(const GameObject *object, Group &group, std::size_t &index) const {
  // Turns a pointer into the group and index that edits use. Pointers do not survive an erase
  // followed by an undo, which builds a new object, but the position in the list does. group and
  // index are written only when the object is found; the player is given index 0.
  if (!object) return false;
  if (player && player->body.get() == object) {
    group = Group::Player;
    index = 0;
    return true;
  }
  for (std::size_t i = 0; i < platforms.size(); ++i)
    if (platforms[i].get() == object) {
      group = Group::Platforms;
      index = i;
      return true;
    }
  for (std::size_t i = 0; i < characters.size(); ++i)
    if (characters[i]->body.get() == object) {
      group = Group::Characters;
      index = i;
      return true;
    }
  for (std::size_t i = 0; i < healthPacks.size(); ++i)
    if (healthPacks[i].get() == object) {
      group = Group::HealthPacks;
      index = i;
      return true;
    }
  return false;
}

// Takes down what is needed to build the object again or move it back. An index past the end
// throws from at().
LevelRecord LevelEditor::describe(Group group, std::size_t index) const {
  LevelRecord object;
  switch (group) {
  case Group::Player:
    object.keyword = "Player";
    object.position = player->body->position;
    break;
  case Group::Platforms: {
    const Platform &platform = *platforms.at(index);
    object.keyword = "Platform";
    object.position = platform.position;
    object.size = platform.size;
    // Only the first texture name is recorded; a platform without one gets an empty name.
    object.texture = platform.textureNames.empty() ? std::string() : platform.textureNames[0];
    break;
  }
  case Group::Characters: {
    const Player &character = *characters.at(index);
    object.keyword = character.kind == Player::BossKind    ? "Boss"
                     : character.kind == Player::EnemyKind ? "Enemy"
                                                           : "Civilian";
    object.position = character.body->position;
    break;
  }
  case Group::HealthPacks:
    object.keyword = "HealthPack";
    object.position = healthPacks.at(index)->position;
    break;
  }
  return object;
}

// Builds a new object from its record and puts it at the given index. Restoring the old index
// matters because the other edits in the history count on the same order.
void LevelEditor::place(Group group, std::size_t index, const LevelRecord &object) {
  const auto at = [](auto &list, std::size_t i) {
    // An index beyond the end is cut to the end, so the object is appended.
    return list.begin() + static_cast<std::ptrdiff_t>(std::min(i, list.size()));
  };
  switch (group) {
  case Group::Player:
    break;
  case Group::Platforms:
    platforms.insert(at(platforms, index),
                     std::make_unique<Platform>(object.position, object.size, object.texture));
    break;
  case Group::Characters: {
    std::unique_ptr<Player> character;
    // Any keyword other than "Boss" or "Enemy" gives a civilian.
    if (object.keyword == "Boss")
      character = std::make_unique<Boss>(object.position);
    else if (object.keyword == "Enemy")
      character = std::make_unique<Enemy>(object.position);
    else
      character = std::make_unique<Civilian>(object.position);
    characters.insert(at(characters, index), std::move(character));
    break;
  }
  case Group::HealthPacks:
    healthPacks.insert(at(healthPacks, index), std::make_unique<HealthPack>(object.position));
    break;
  }
}

void LevelEditor::change(Group group, std::size_t index, const LevelRecord &object) {
  switch (group) {
  case Group::Player:
    player->body->moveTo(object.position);
    break;
  case Group::Platforms: {
    Platform &platform = *platforms.at(index);
    // Exact comparison works here because a plain move carries an unaltered copy of the size. Only
    // a real change of size takes the second branch.
    if (platform.size.x == object.size.x && platform.size.y == object.size.y)
      platform.moveTo(object.position);
    else
      platform.setRectangle(object.position, object.size);
    break;
  }
  case Group::Characters: {
    Player &character = *characters.at(index);
    character.body->moveTo(object.position);
    // Must follow the body's move, since it places what belongs to the character for the new
    // position.
    character.placeAttachments();
    break;
  }
  case Group::HealthPacks:
    healthPacks.at(index)->moveTo(object.position);
    break;
  }
}

// Unlike describe() and change(), an index past the end is ignored. The player has no removal.
void LevelEditor::remove(Group group, std::size_t index) {
  switch (group) {
  case Group::Player:
    break;
  case Group::Platforms:
    if (index >= platforms.size()) return;
    // The stretch and grab pointers are let go while the object still exists, because the erase
    // destroys it.
    if (stretching == platforms[index].get()) stretching = nullptr;
    releaseGrabOf(platforms[index].get(), nullptr);
    platforms.erase(platforms.begin() + static_cast<std::ptrdiff_t>(index));
    break;
  case Group::Characters:
    if (index >= characters.size()) return;
    releaseGrabOf(characters[index]->body.get(), characters[index].get());
    characters.erase(characters.begin() + static_cast<std::ptrdiff_t>(index));
    break;
  case Group::HealthPacks:
    if (index >= healthPacks.size()) return;
    releaseGrabOf(healthPacks[index].get(), nullptr);
    healthPacks.erase(healthPacks.begin() + static_cast<std::ptrdiff_t>(index));
    break;
  }
}

// Runs an edit or its opposite: an insertion backwards removes at the same index, an erasure
// backwards places the old record again, and a change picks the after or the before state. It
// leaves the history and revision_ to its callers.
void LevelEditor::perform(const Edit &edit, bool forward) {
  switch (edit.kind) {
  case Edit::Kind::Insert:
    if (forward)
      place(edit.group, edit.index, edit.after);
    else
      remove(edit.group, edit.index);
    break;
  case Edit::Kind::Erase:
    if (forward)
      remove(edit.group, edit.index);
    else
      place(edit.group, edit.index, edit.before);
    break;
  case Edit::Kind::Change:
    change(edit.group, edit.index, forward ? edit.after : edit.before);
    break;
  }
}

void LevelEditor::applyEdit(Edit edit) {
  // 0 means the caller gave no gesture, so the edit becomes an undo step of its own.
  if (edit.gesture == 0) edit.gesture = beginGesture();
  perform(edit, true);
  // Undone edits name indices in lists that this edit may have shifted, so they can no longer be
  // redone.
  undone_.clear();
  bool merged = false;
  if (edit.kind == Edit::Kind::Change && !done_.empty()) {
    // A drag or a stretch is one step: its moves join the grab's first edit
    // of the object (its insertion, for a copy or a new platform).
    Edit &last = done_.back();
    if (last.gesture == edit.gesture && last.group == edit.group && last.index == edit.index &&
        last.kind != Edit::Kind::Erase) {
      // Only the end state is replaced. A drag from 10 over 12 to 15 leaves one change from 10 to
      // 15, so undo returns to 10. For an insertion, redo then places the object where the drag
      // left it.
      last.after = edit.after;
      merged = true;
    }
  }
  if (!merged) done_.push_back(std::move(edit));
  // Counts for merged moves too, since the object has moved even though the history did not grow.
  modified = true;
  ++revision_;
}

bool LevelEditor::undo() {
  return replayGesture(done_, undone_, false);
}

bool LevelEditor::redo() {
  return replayGesture(undone_, done_, true);
}

// Moves the last gesture's edits from one history to the other, undoing or
// redoing each on the way.
bool LevelEditor::replayGesture(std::vector<Edit> &from, std::vector<Edit> &to, bool forward) {
  if (from.empty()) return false;
  // Whatever is grabbed may be taken out by the change.
  stretching = nullptr;
  dragTarget = nullptr;
  dragCharacter = nullptr;
  // Copied first, because the entry it comes from is moved away inside the loop.
  const unsigned gesture = from.back().gesture;
  // Works from the newest edit to the oldest, and pushing them across reverses their order. Edits
  // A and B are undone as B, A and land in that order, so redo takes A first and then B. Each
  // index thus meets the list it was recorded for.
  while (!from.empty() && from.back().gesture == gesture) {
    perform(from.back(), forward);
    to.push_back(std::move(from.back()));
    from.pop_back();
  }
  // Set even when an undo leads back to what was last saved; the history does not mark the saved
  // point.
  modified = true;
  ++revision_;
  return true;
}

std::size_t LevelEditor::undoSteps() const {
  std::size_t steps = 0;
  // Counts runs of equal gestures, so edits with gestures 1, 1 and 2 make two steps, matching what
  // replayGesture() takes at once.
  for (std::size_t i = 0; i < done_.size(); ++i)
    if (i == 0 || done_[i].gesture != done_[i - 1].gesture) ++steps;
  return steps;
}

std::size_t LevelEditor::redoSteps() const {
  std::size_t steps = 0;
  // Counted in the same way as in undoSteps().
  for (std::size_t i = 0; i < undone_.size(); ++i)
    if (i == 0 || undone_[i].gesture != undone_[i - 1].gesture) ++steps;
  return steps;
}

// ------------------------------------------------------------ other levels

void LevelEditor::releaseInput() {
  // Forgets held keys and buttons as well as the grab. A release that goes elsewhere would
  // otherwise leave the view scrolling or panning afterwards.
  scrollLeft = scrollRight = scrollUp = scrollDown = false;
  ctrlHeld = false;
  shiftHeld_ = false;
  panning = false;
  buttonDown = false;
  stretching = nullptr;
  dragTarget = nullptr;
  dragCharacter = nullptr;
}

void LevelEditor::switchLevel(int number) {
  if (number < firstLevel || number > lastLevel || number == levelNumber_) return;
  // The result does not hold up the switch. A failed save has already tried the recovery folder
  // and left a notice. It must come before load(), which discards the current objects.
  saveLevel();
  releaseInput();
  load(number);
}

void LevelEditor::testPlay() {
  saveLevel();
  // The play state takes the releases of whatever is held now.
  releaseInput();
  LevelData level;
  try {
    // The play state gets the level from the editor's own text, not from the file, so the current
    // edits are played even if the save failed.
    std::istringstream in(levelText());
    level = readLevel(in);
  } catch (const std::exception &e) {
    notify(std::string("Could not start the level: ") + e.what(), true);
    return;
  }
  Zeni::get_Game().push_state(std::make_shared<PlayState>(levelNumber_, 0, level, PlayState::Mode::TestPlay));
}

const std::vector<std::string> &LevelEditor::helpLines() {
  // Built once and kept for the whole run, so the returned reference stays valid. render() sizes
  // the panel from the number of lines, so a new entry needs no change there.
  static const std::vector<std::string> lines = {
      "Left button: add on empty space, or grab and move",
      "Ctrl + left button: grab a copy",
      "Right button: delete    Middle button: pan",
      "Wheel: zoom    Arrow keys: scroll",
      "P C E B H: add platforms, civilians, enemies, bosses, health packs",
      "Ctrl+Z: undo    Ctrl+Y or Ctrl+Shift+Z: redo",
      "F5: save    F9: play this level (Escape comes back)",
      "Page Up / Page Down: save and edit the previous / next level",
      "F1: show or hide these keys    Escape: save and leave",
  };
  return lines;
}

void LevelEditor::perform_logic() {
  // Whole milliseconds gather towards the step, so "more than 10 ms" is
  // decided exactly: two 5 ms frames are not more, whatever floats would say.
  scrollMs_ += editorClock.tickMs(Zeni::get_Timer().get_time_ms());
  scrollTime = static_cast<float>(scrollMs_) / 1000.0f;
  // Two 5 ms frames make 10 and do not scroll; a third makes 15 and does. The sum then starts
  // again at 0, so a frame moves the view by at most one step however long it took.
  if (scrollMs_ > 10) {
    scrollMs_ = 0;
    scrollTime = 0.0f;
    // One step is 1/200 of the visible width, 4 units at a width of 800, so scrolling looks
    // equally fast at every zoom. Opposite keys held together cancel out.
    const float step = (viewLowerRight.x - viewUpperLeft.x) / 200.0f;
    Vector2 move(0.0f, 0.0f);
    if (scrollLeft && !scrollRight)
      move.x = -step;
    else if (scrollRight && !scrollLeft)
      move.x = step;
    if (scrollUp && !scrollDown)
      move.y = -step;
    else if (scrollDown && !scrollUp)
      move.y = step;
    viewUpperLeft += move;
    viewLowerRight += move;
  }
  // Done every frame, so the ground and the backdrop follow edits without each edit having to ask
  // for it.
  rebuildBackdrop();
}

// Finds the extent of the player, platforms and characters, then lays the ground strip and two
// background bands around it. y grows downwards, so maxY is the lowest edge and becomes the top of
// the ground. Without a usable player shape the extent starts at the origin.
void LevelEditor::rebuildBackdrop() {
  float minX = 0.0f, maxX = 0.0f, minY = 0.0f, maxY = 0.0f;
  if (player && player->body && hasCorners(*player->body)) {
    const std::vector<Vector2> &v = player->body->shape.vertices;
    minX = v[0].x;
    maxX = v[1].x;
    minY = v[0].y;
    maxY = v[2].y;
  }
  const auto widen = [&](const GameObject &object) {
    if (!hasCorners(object)) return;
    const std::vector<Vector2> &v = object.shape.vertices;
    if (v[0].x < minX) minX = v[0].x;
    if (v[1].x > maxX) maxX = v[1].x;
    if (v[0].y < minY) minY = v[0].y;
    if (v[2].y > maxY) maxY = v[2].y;
  };
  // Health packs do not take part in the extent.
  for (const auto &platform : platforms) widen(*platform);
  for (const auto &character : characters)
    if (character->body) widen(*character->body);

  // With the 800 added below, the backdrop reaches 850 past the outermost objects on each side and
  // 600 above the highest one. An extent from 0 to 40 becomes -850 to 890.
  minX -= 50.0f;
  maxX += 50.0f;
  minY -= 600.0f;
  const float groundHeight = 600.0f / 12.0f;
  const float bandHeight = 600.0f - groundHeight;
  minX -= 800.0f;
  maxX += 800.0f;

  ground.reset();
  // Platforms are placed by their centre, so half the ground's height, 25, is added to put its top
  // edge exactly at maxY.
  ground = std::make_unique<Platform>(Vector2((minX + maxX) / 2.0f, maxY + groundHeight / 2.0f),
                                      Vector2(maxX - minX, groundHeight), "Ground");

  // The texture coordinate grows by 1 for every 1600 units, so a wider level gets more of the
  // pattern instead of a stretched one: a width of 1740 gives 1.0875.
  const float u = (maxX - minX) / (2.0f * 800.0f);
  // The lower band reaches 1100 units up from the ground, twice bandHeight.
  const float bandTop = maxY - 2.0f * bandHeight;
  lowerBackground = Zeni::Quadrilateral<Zeni::Vertex2f_Texture>(
      Zeni::Vertex2f_Texture(Zeni::Point2f(minX, bandTop), Zeni::Point2f(0.0f, 0.01f)),
      Zeni::Vertex2f_Texture(Zeni::Point2f(minX, maxY), Zeni::Point2f(0.0f, 1.0f)),
      Zeni::Vertex2f_Texture(Zeni::Point2f(maxX, maxY), Zeni::Point2f(u, 1.0f)),
      Zeni::Vertex2f_Texture(Zeni::Point2f(maxX, bandTop), Zeni::Point2f(u, 0.01f)));
  lowerBackground.set_Material(Zeni::Material("Background1", Zeni::Color(1.0f, 1.0f, 1.0f, 1.0f)));

  // The height left above the lower band, in units of bandHeight: a total height of 1750 leaves
  // 650, which gives about 1.18.
  const float v = ((maxY - minY) - 2.0f * bandHeight) / bandHeight;
  upperBackground = Zeni::Quadrilateral<Zeni::Vertex2f_Texture>(
      Zeni::Vertex2f_Texture(Zeni::Point2f(minX, minY), Zeni::Point2f(0.0f, 0.01f)),
      Zeni::Vertex2f_Texture(Zeni::Point2f(minX, bandTop), Zeni::Point2f(0.0f, v)),
      Zeni::Vertex2f_Texture(Zeni::Point2f(maxX, bandTop), Zeni::Point2f(u, v)),
      Zeni::Vertex2f_Texture(Zeni::Point2f(maxX, minY), Zeni::Point2f(u, 0.01f)));
  upperBackground.set_Material(Zeni::Material("Background2", Zeni::Color(1.0f, 1.0f, 1.0f, 1.0f)));
}

void LevelEditor::render() {
  Zeni::Video &video = Zeni::get_Video();
  const Zeni::Point2i window = video.get_render_target_size();
  // Level coordinates: the view rectangle is stretched over the whole window. Later drawing covers
  // earlier, so the backdrop comes first and the player last.
  video.set_2d(
      {Zeni::Point2f(viewUpperLeft.x, viewUpperLeft.y), Zeni::Point2f(viewLowerRight.x, viewLowerRight.y)},
      {Zeni::Point2i(0, 0), window});
  video.render(upperBackground);
  video.render(lowerBackground);
  if (ground) ground->render();
  for (const auto &platform : platforms) platform->render();
  for (const auto &character : characters) character->draw();
  for (const auto &pack : healthPacks) pack->render();
  if (player) player->draw();

  // Back to window pixels, so the label, the help and the notices keep their size and place
  // whatever the zoom.
  video.set_2d(
      {Zeni::Point2f(0.0f, 0.0f), Zeni::Point2f(static_cast<float>(window.x), static_cast<float>(window.y))},
      {Zeni::Point2i(0, 0), window});
  const Zeni::Font &font = Zeni::get_Fonts()["titleButton"];
  font.render_text(tool + "  -  Level " + std::to_string(levelNumber_) + "  (F1: keys)",
                   Zeni::Point2f(10.0f, 10.0f), Zeni::Color(), Zeni::Justify::Left);
  const float width = window.x > 0 ? static_cast<float>(window.x) : 800.0f;
  // y runs down the window from below the label. The help panel moves it further when shown, so
  // the notices start beneath the panel and do not overlap it.
  float y = 10.0f + font.get_text_height() + 8.0f;
  if (helpShown) {
    const float lineHeight = font.get_text_height();
    const float height = lineHeight * static_cast<float>(helpLines().size());
    // Drawn before the lines so that they lie on top of it.
    video.render_rectangle(Zeni::Point2f(5.0f, y - 4.0f), Zeni::Point2f(width - 5.0f, y + height + 4.0f),
                           Zeni::Color(0.75f, 0.0f, 0.0f, 0.1f));
    for (const std::string &line : helpLines()) {
      font.render_text(line, Zeni::Point2f(15.0f, y), Zeni::Color(), Zeni::Justify::Left);
      y += lineHeight;
    }
    y += 12.0f;
  }
  notices_.render(Zeni::get_Timer().get_time_ms(), y, width);
}
