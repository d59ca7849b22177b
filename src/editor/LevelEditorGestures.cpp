// The mouse's gestures: the left button's add, grab, Ctrl-copy and stretch,
// the right button's delete, and moving what is grabbed. Each gesture is
// one undo step.
#include "editor/LevelEditor.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

template <typename T> auto findOwned(std::vector<std::unique_ptr<T>> &list, const void *object) {
  return std::find_if(list.begin(), list.end(), [object](const std::unique_ptr<T> &entry) {
    return static_cast<const void *>(entry.get()) == object;
  });
}

} // namespace

void LevelEditor::leftButton(const Vector2 &world) {
  GameObject *obj = findObjectAt(world);
  if (!obj) {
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
  grabGesture_ = beginGesture();
  const auto character =
      std::find_if(characters.begin(), characters.end(),
                   [obj](const std::unique_ptr<Player> &c) { return c->body.get() == obj; });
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
    Platform::dragAnchor = world;
    grabGesture_ = edit.gesture;
  } else {
    return;
  }
  applyEdit(edit);
  if (edit.group == Group::Platforms) stretching = platforms.back().get();
}

void LevelEditor::releaseGrabOf(const GameObject *object, const Player *character) {
  if ((object && dragTarget == object) || (character && dragCharacter == character)) {
    dragTarget = nullptr;
    dragCharacter = nullptr;
  }
}

void LevelEditor::rightPress(const Vector2 &world) {
  const unsigned gesture = beginGesture();
  const auto erase = [&](Group group, std::size_t index) {
    Edit edit;
    edit.kind = Edit::Kind::Erase;
    edit.group = group;
    edit.index = index;
    edit.gesture = gesture;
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

  GameObject *obj = findObjectAt(world);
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

void LevelEditor::moveGrabbed(const Vector2 &to) {
  Group group = Group::Platforms;
  std::size_t index = 0;
  const bool found =
      dragCharacter ? locate(dragCharacter->body.get(), group, index) : locate(dragTarget, group, index);
  if (!found) return;
  Edit edit = grabChange(group, index);
  edit.after.position = to;
  applyEdit(edit);
}

void LevelEditor::stretchTo(const Vector2 &world) {
  Group group = Group::Platforms;
  std::size_t index = 0;
  if (!locate(stretching, group, index)) return;
  Platform shaped(*stretching);
  shaped.stretchTo(world);
  Edit edit = grabChange(group, index);
  edit.after.position = shaped.position;
  edit.after.size = shaped.size;
  applyEdit(edit);
}

LevelEditor::Edit LevelEditor::grabChange(Group group, std::size_t index) const {
  Edit edit;
  edit.kind = Edit::Kind::Change;
  edit.group = group;
  edit.index = index;
  edit.gesture = grabGesture_;
  edit.before = describe(group, index);
  edit.after = edit.before;
  return edit;
}
