// The edit funnel and the undo history: every change of the level is an
// Edit applied here, kept for undo and counted as a revision.
#include "editor/LevelEditor.h"

#include "play/LevelObjects.h"

#include <algorithm>
#include <memory>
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
    break;
  }
  case Group::Characters: {
    Player &character = *characters.at(index);
    character.body->moveTo(object.position);
    character.placeAttachments();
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
  if (edit.gesture == 0) edit.gesture = beginGesture();
  perform(edit, true);
  undone_.clear();
  bool merged = false;
  if (edit.kind == Edit::Kind::Change && !done_.empty()) {
    // A drag or a stretch is one step: its moves join the grab's first edit
    // of the object (its insertion, for a copy or a new platform).
    Edit &last = done_.back();
    if (last.gesture == edit.gesture && last.group == edit.group && last.index == edit.index &&
        last.kind != Edit::Kind::Erase) {
      last.after = edit.after;
      merged = true;
    }
  }
  if (!merged) done_.push_back(std::move(edit));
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
