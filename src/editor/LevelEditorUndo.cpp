// The edit funnel and the undo history: every change of the level is an
// Edit applied here, kept for undo and counted as a revision.
#include "editor/LevelEditor.h"

#include "characters/Civilian.h"
#include "engine/Translate.h"
#include "play/LevelFile.h"
#include "play/LevelObjects.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

bool LevelEditor::locate(const GameObject *object, Group &group, std::size_t &index) const {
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

LevelRecord LevelEditor::describe(Group group, std::size_t index) const {
  switch (group) {
  case Group::Player: {
    LevelRecord object;
    object.keyword = "Player";
    object.position = player->body->position;
    return object;
  }
  case Group::Platforms:
    return recordOf(*platforms.at(index));
  case Group::Characters:
    return recordOf(*characters.at(index));
  case Group::HealthPacks:
    return recordOf(*healthPacks.at(index));
  }
  return LevelRecord();
}

LevelEditor::Edit LevelEditor::editOf(Edit::Kind kind, Group group, std::size_t index,
                                      unsigned gesture) const {
  Edit edit;
  edit.kind = kind;
  edit.group = group;
  edit.index = index;
  edit.gesture = gesture;
  if (kind != Edit::Kind::Insert) edit.before = describe(group, index);
  if (kind == Edit::Kind::Change) edit.after = edit.before;
  return edit;
}

void LevelEditor::place(Group group, std::size_t index, const LevelRecord &object) {
  const auto at = [](auto &list, std::size_t i) {
    return list.begin() + static_cast<std::ptrdiff_t>(std::min(i, list.size()));
  };
  switch (group) {
  case Group::Player:
    break;
  case Group::Platforms:
    if (auto platform = makePlatform(object)) platforms.insert(at(platforms, index), std::move(platform));
    break;
  case Group::Characters:
    if (auto character = makeCharacter(object))
      characters.insert(at(characters, index), std::move(character));
    break;
  case Group::HealthPacks:
    if (auto pack = makeHealthPack(object)) healthPacks.insert(at(healthPacks, index), std::move(pack));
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
    if (platform.size.x == object.size.x && platform.size.y == object.size.y)
      platform.moveTo(object.position);
    else
      platform.setRectangle(object.position, object.size);
    if (platform.textureNames.empty())
      platform.textureNames.push_back(object.texture);
    else
      platform.textureNames[0] = object.texture;
    break;
  }
  case Group::Characters: {
    Player &character = *characters.at(index);
    character.body->moveTo(object.position);
    character.placeAttachments();
    if (auto *civilian = dynamic_cast<Civilian *>(&character);
        civilian && civilian->levelShirt != object.shirt)
      civilian->wearShirt(object.shirt);
    break;
  }
  case Group::HealthPacks:
    healthPacks.at(index)->moveTo(object.position);
    break;
  }
}

void LevelEditor::remove(Group group, std::size_t index) {
  switch (group) {
  case Group::Player:
    break;
  case Group::Platforms:
    if (index >= platforms.size()) return;
    if (stretching == platforms[index].get()) stretching = nullptr;
    if (resizing_ == platforms[index].get()) resizing_ = nullptr;
    releaseGrabOf(platforms[index].get(), nullptr);
    selected_.erase(platforms[index].get());
    platforms.erase(platforms.begin() + static_cast<std::ptrdiff_t>(index));
    break;
  case Group::Characters:
    if (index >= characters.size()) return;
    releaseGrabOf(characters[index]->body.get(), characters[index].get());
    selected_.erase(characters[index]->body.get());
    characters.erase(characters.begin() + static_cast<std::ptrdiff_t>(index));
    break;
  case Group::HealthPacks:
    if (index >= healthPacks.size()) return;
    releaseGrabOf(healthPacks[index].get(), nullptr);
    selected_.erase(healthPacks[index].get());
    healthPacks.erase(healthPacks.begin() + static_cast<std::ptrdiff_t>(index));
    break;
  }
}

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

bool LevelEditor::applyEdit(Edit edit) {
  // The editor never holds a level its own file could not give back whole.
  if (edit.kind == Edit::Kind::Insert && edit.group != Group::Player &&
      platforms.size() + characters.size() + healthPacks.size() >= LevelLimits().records) {
    // TRANSLATORS: {0} is the number of objects a level may hold.
    notify(Zeni::fill(
               Zeni::tr("The level holds the most objects a level may have ({0}): nothing more is added."),
               {std::to_string(LevelLimits().records)}),
           true);
    return false;
  }
  if (edit.gesture == 0) edit.gesture = beginGesture();
  perform(edit, true);
  undone_.clear();
  if (edit.gesture != mergeGesture_) {
    mergeGesture_ = edit.gesture;
    mergeAt_.clear();
    boundHistory();
  }
  const std::uint64_t key = (static_cast<std::uint64_t>(edit.group) << 56) | edit.index;
  bool merged = false;
  if (edit.kind == Edit::Kind::Change) {
    // A drag or a stretch is one step: its moves join the gesture's first
    // edit of the object (its insertion, for a copy or a new platform).
    const auto earlier = mergeAt_.find(key);
    if (earlier != mergeAt_.end()) {
      done_[earlier->second].after = edit.after;
      merged = true;
    }
  }
  if (!merged) {
    const bool appended = edit.kind == Edit::Kind::Insert && edit.index + 1 == listSize(edit.group);
    // An erasure or an insertion in the middle moves the objects after it:
    // later edits of the gesture start afresh.
    if (edit.kind == Edit::Kind::Erase || (edit.kind == Edit::Kind::Insert && !appended))
      mergeAt_.clear();
    else
      mergeAt_[key] = done_.size();
    done_.push_back(std::move(edit));
  }
  modified = true;
  ++revision_;
  return true;
}

std::size_t LevelEditor::listSize(Group group) const {
  switch (group) {
  case Group::Player:
    return 1;
  case Group::Platforms:
    return platforms.size();
  case Group::Characters:
    return characters.size();
  case Group::HealthPacks:
    return healthPacks.size();
  }
  return 0;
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
  resizing_ = nullptr;
  dragTarget = nullptr;
  dragCharacter = nullptr;
  mergeAt_.clear();
  mergeGesture_ = 0;
  const unsigned gesture = from.back().gesture;
  while (!from.empty() && from.back().gesture == gesture) {
    perform(from.back(), forward);
    to.push_back(std::move(from.back()));
    from.pop_back();
  }
  modified = true;
  ++revision_;
  return true;
}

// The history lasts the run, so it is bounded: a held Shift+arrow over a
// whole large level would otherwise keep every nudge of every object. The
// oldest whole steps go first; the one being made is never cut.
void LevelEditor::boundHistory() {
  const std::size_t steps = undoSteps();
  if (steps < mostUndoSteps && done_.size() < mostUndoEdits) return;
  // Down to three quarters of each bound, so that this runs once in many steps.
  std::size_t drop = 0, dropped = 0;
  while (drop < done_.size() &&
         (steps - dropped > mostUndoSteps * 3 / 4 || done_.size() - drop > mostUndoEdits * 3 / 4)) {
    const unsigned gesture = done_[drop].gesture;
    while (drop < done_.size() && done_[drop].gesture == gesture) ++drop;
    ++dropped;
  }
  done_.erase(done_.begin(), done_.begin() + static_cast<std::ptrdiff_t>(drop));
  if (!historyBoundTold_) {
    historyBoundTold_ = true;
    // TRANSLATORS: {0} is the number of steps undo keeps at most.
    notify(Zeni::fill(Zeni::tr("The oldest undo steps are let go: undo keeps at most {0}."),
                      {std::to_string(mostUndoSteps)}),
           false);
  }
}

std::size_t LevelEditor::undoSteps() const {
  std::size_t steps = 0;
  for (std::size_t i = 0; i < done_.size(); ++i)
    if (i == 0 || done_[i].gesture != done_[i - 1].gesture) ++steps;
  return steps;
}

std::size_t LevelEditor::redoSteps() const {
  std::size_t steps = 0;
  for (std::size_t i = 0; i < undone_.size(); ++i)
    if (i == 0 || undone_[i].gesture != undone_[i - 1].gesture) ++steps;
  return steps;
}
