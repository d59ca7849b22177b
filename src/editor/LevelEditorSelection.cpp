// The selection and the rubber band, and the edits that act on the whole
// selection at once (move, copy, delete), each one undo step.
#include "editor/LevelEditor.h"

#include <algorithm>
#include <cmath>

// Turns the selection, a set of object pointers, into group-and-index entries and feeds edits
// built from them to applyEdit. The pointers say what is selected; the indices, which edits need,
// are looked up afresh for each operation because insertions and erasures shift them. Entries come
// out as player, platforms, characters, health packs, with rising indices inside a group, and
// deletion relies on that order. Edits that carry the same gesture number are undone together.
// Selecting by band, toggle or select-all changes only the set and leaves no undo step.
std::vector<LevelEditor::Entry> LevelEditor::selectedEntries() const {
  std::vector<Entry> entries;
  if (selected_.empty()) return entries;
  entries.reserve(selected_.size());
  if (player && player->body && isSelected(player->body.get())) entries.push_back({Group::Player, 0});
  for (std::size_t i = 0; i < platforms.size(); ++i)
    if (isSelected(platforms[i].get())) entries.push_back({Group::Platforms, i});
  for (std::size_t i = 0; i < characters.size(); ++i)
    if (isSelected(characters[i]->body.get())) entries.push_back({Group::Characters, i});
  for (std::size_t i = 0; i < healthPacks.size(); ++i)
    if (isSelected(healthPacks[i].get())) entries.push_back({Group::HealthPacks, i});
  return entries;
}

// An index past the end of its list gives null instead of reading outside it.
GameObject *LevelEditor::objectAt(const Entry &entry) const {
  switch (entry.group) {
  case Group::Player:
    return player ? player->body.get() : nullptr;
  case Group::Platforms:
    return entry.index < platforms.size() ? platforms[entry.index].get() : nullptr;
  case Group::Characters:
    return entry.index < characters.size() ? characters[entry.index]->body.get() : nullptr;
  case Group::HealthPacks:
    return entry.index < healthPacks.size() ? healthPacks[entry.index].get() : nullptr;
  }
  return nullptr;
}

void LevelEditor::selectAll() {
  selected_.clear();
  if (player && player->body) selected_.insert(player->body.get());
  for (const auto &platform : platforms) selected_.insert(platform.get());
  for (const auto &character : characters) selected_.insert(character->body.get());
  for (const auto &pack : healthPacks) selected_.insert(pack.get());
}

void LevelEditor::toggleSelected(GameObject *object) {
  if (!object) return;
  // erase returns how many it removed, so zero means the object was not selected and is now added.
  if (!selected_.erase(object)) selected_.insert(object);
}

// The band may be dragged in any direction, so the corners are sorted: from (50, 10) to (20, 40)
// gives left 20, top 10, right 50, bottom 40.
Box LevelEditor::band() const {
  return Box{std::min(bandStart_.x, bandEnd_.x), std::min(bandStart_.y, bandEnd_.y),
             std::max(bandStart_.x, bandEnd_.x), std::max(bandStart_.y, bandEnd_.y)};
}

void LevelEditor::startBand(const Vector2 &world, bool add) {
  banding_ = true;
  bandAdds_ = add;
  bandStart_ = bandEnd_ = world;
}

void LevelEditor::endBand() {
  // Without a band under way the selection must stay as it is; selectInside would clear it when
  // not adding.
  if (!banding_) return;
  banding_ = false;
  selectInside(band(), bandAdds_);
}

void LevelEditor::selectInside(const Box &box, bool add) {
  if (!add) selected_.clear();
  const auto inside = [&box](const GameObject &object) {
    const Box b = Box::around(object.shape);
    // Touching edges count as inside: a band from 10 to 20 takes an object spanning 10 to 20, but
    // not one spanning 9 to 20.
    return b.left >= box.left && b.right <= box.right && b.top >= box.top && b.bottom <= box.bottom;
  };
  // The index offers what lies near the band; only what lies wholly inside
  // is taken.
  refreshObjectIndex();
  // nearby_ serves all three queries in turn, so its indices must be used on the matching list
  // before the next query. They are not range-checked, which is why the refresh comes first.
  platformIndex_.query(box, nearby_);
  for (const std::size_t i : nearby_)
    if (inside(*platforms[i])) selected_.insert(platforms[i].get());
  bodyIndex_.query(box, nearby_);
  for (const std::size_t i : nearby_)
    if (characters[i]->body && inside(*characters[i]->body)) selected_.insert(characters[i]->body.get());
  packIndex_.query(box, nearby_);
  for (const std::size_t i : nearby_)
    if (inside(*healthPacks[i])) selected_.insert(healthPacks[i].get());
  if (player && player->body && inside(*player->body)) selected_.insert(player->body.get());
}

void LevelEditor::moveEntries(const std::vector<Entry> &entries, const Vector2 &delta, unsigned gesture) {
  // A zero move must not reach applyEdit, which would clear the redo history and mark the level
  // modified.
  if (delta.x == 0.0f && delta.y == 0.0f) return;
  for (const Entry &entry : entries) {
    Edit edit = editOf(Edit::Kind::Change, entry.group, entry.index, gesture);
    // Repeated moves under one gesture merge in applyEdit: x going 10 to 15 and then 15 to 20 is
    // kept as one edit from 10 to 20.
    edit.after.position = edit.before.position + delta;
    applyEdit(std::move(edit));
  }
}

bool LevelEditor::changeSelected(const std::function<bool(const Entry &)> &accepts,
                                 const std::function<void(LevelRecord &)> &change, unsigned gesture) {
  bool changed = false;
  for (const Entry &entry : selectedEntries()) {
    if (!accepts(entry)) continue;
    Edit edit = editOf(Edit::Kind::Change, entry.group, entry.index, gesture);
    change(edit.after);
    // Only these four fields count as a change; an edit that leaves them equal is dropped, so it
    // costs no undo step.
    const LevelRecord &a = edit.before, &b = edit.after;
    if (a.position == b.position && a.size == b.size && a.texture == b.texture && a.shirt == b.shirt)
      continue;
    // The gesture begins at the first real change. The edit was built with 0, so it needs the new
    // number too; left at 0, applyEdit would give it a gesture of its own and split the undo step.
    if (gesture == 0) gesture = edit.gesture = beginGesture();
    applyEdit(std::move(edit));
    changed = true;
  }
  return changed;
}

void LevelEditor::moveSelection(const Vector2 &delta) {
  const std::vector<Entry> entries = selectedEntries();
  if (entries.empty()) return;
  moveEntries(entries, delta, beginGesture());
}

// Copies go to the end of their lists, so the entries' indices stay valid during the loop. Returns
// the copy of follow, else the first copy, or null if nothing was copied.
GameObject *LevelEditor::copySelectionInPlace(unsigned gesture, const GameObject *follow) {
  std::vector<GameObject *> copies;
  GameObject *followed = nullptr;
  for (const Entry &entry : selectedEntries()) {
    if (entry.group == Group::Player) continue;
    const GameObject *original = objectAt(entry);
    Edit copy = editOf(Edit::Kind::Insert, entry.group, listSize(entry.group), gesture);
    copy.after = describe(entry.group, entry.index);
    // applyEdit refuses an insertion once the level is full; the copies made so far stay and
    // become the selection.
    if (!applyEdit(std::move(copy))) break;
    copies.push_back(objectAt({entry.group, listSize(entry.group) - 1}));
    if (original == follow) followed = copies.back();
  }
  selected_.clear();
  for (GameObject *copy : copies) selected_.insert(copy);
  if (!followed && !copies.empty()) followed = copies.front();
  return followed;
}

bool LevelEditor::deleteSelection() {
  std::vector<Entry> entries = selectedEntries();
  entries.erase(
      std::remove_if(entries.begin(), entries.end(), [](const Entry &e) { return e.group == Group::Player; }),
      entries.end());
  // With only the player selected nothing is left to erase, and no gesture is begun.
  if (entries.empty()) return false;
  const unsigned gesture = beginGesture();
  // From the back, so that each index still names its object.
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
    // With platforms 1 and 3 selected, 3 goes first; erasing 1 first would turn 3 into 2. Undo
    // runs backwards, putting 1 back before 3, so both regain their places.
    applyEdit(editOf(Edit::Kind::Erase, entry->group, entry->index, gesture));
  }
  return true;
}
