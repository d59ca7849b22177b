// The mouse's gestures: the left button's add, grab, Ctrl-copy and stretch,
// the right button's delete, and moving what is grabbed. Each gesture is
// one undo step.
#include "editor/LevelEditor.h"

#include "engine/Video.h"
#include "play/LevelObjects.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>
#include <vector>

namespace {

// Matches by address alone and never reads through the pointer given, so a null one, or one to an
// object of another list, just yields the list's end.
template <typename T> auto findOwned(std::vector<std::unique_ptr<T>> &list, const void *object) {
  return std::find_if(list.begin(), list.end(), [object](const std::unique_ptr<T> &entry) {
    return static_cast<const void *>(entry.get()) == object;
  });
}

} // namespace

// Serves both press and release: on_mouse_button sets buttonDown and the last pointer positions
// before calling. The order of the tests matters, as a band or a resize in progress must take its
// release before anything under the pointer is looked at.
void LevelEditor::leftButton(const Vector2 &world) {
  if (!buttonDown && banding_) {
    endBand();
    return;
  }
  // Nothing is left to write on release, because resizeTo has applied an edit at each motion.
  if (!buttonDown && resizing_) {
    resizing_ = nullptr;
    return;
  }
  // Handles are tried before the search for an object, since their reach extends outside the
  // platform, where a press would otherwise count as empty space. They are measured in window
  // pixels, hence the screen position.
  if (buttonDown && !shiftHeld_ && !ctrlHeld) {
    const unsigned sides =
        handleAt(static_cast<int>(lastPointerScreen.x), static_cast<int>(lastPointerScreen.y));
    if (sides != 0) {
      stretching = nullptr;
      resizing_ = handledPlatform();
      resizeSides_ = sides;
      // The box as it was at the press. resizeTo starts from it at each motion, so a side dragged
      // past the other and back again leaves no trace.
      resizeFrom_ = Box::around(resizing_->shape);
      grabGesture_ = beginGesture();
      return;
    }
  }
  GameObject *obj = findObjectAt(world);
  if (buttonDown && shiftHeld_) {
    // Shift picks without grabbing: an object joins or leaves the
    // selection, empty space starts a band that adds to it.
    stretching = nullptr;
    if (obj)
      toggleSelected(obj);
    else
      startBand(world, true);
    return;
  }
  if (!obj) {
    if (!buttonDown) return;
    // A press while a platform is being stretched keeps the selection.
    if (!stretching) clearSelection();
    if (tool == selectTool)
      startBand(world, false);
    else
      add(world);
    return;
  }
  if (!buttonDown) {
    // The object stays where it is. A click on one of a selection that
    // did not move it picks that one alone.
    if (groupDrag_ && !groupMoved_ && dragTarget && isSelected(dragTarget)) {
      selected_.clear();
      selected_.insert(dragTarget);
    }
    dragTarget = nullptr;
    dragCharacter = nullptr;
    groupDrag_ = false;
    return;
  }

  // A platform being stretched keeps the shape it has now.
  stretching = nullptr;
  // The edits that follow this press, the copy's insertion included, carry this number, which is
  // what makes them a single undo step.
  grabGesture_ = beginGesture();
  const auto characterOf = [this](const GameObject *body) -> Player * {
    const auto c = std::find_if(characters.begin(), characters.end(),
                                [body](const std::unique_ptr<Player> &ch) { return ch->body.get() == body; });
    return c != characters.end() ? c->get() : nullptr;
  };
  if (isSelected(obj) && selected_.size() > 1) {
    // The whole selection follows the pointer, or with Ctrl a copy of it.
    if (ctrlHeld) obj = copySelectionInPlace(grabGesture_, obj);
    groupDrag_ = obj != nullptr;
    groupMoved_ = ctrlHeld; // a copy is kept as a group
    dragTarget = obj;
    dragCharacter = characterOf(obj);
    if (obj) grabOffset_ = snapReference(*obj) - world;
    return;
  }

  groupDrag_ = false;
  Player *character = characterOf(obj);
  if (ctrlHeld) {
    const auto platform = findOwned(platforms, obj);
    Edit copy;
    copy.kind = Edit::Kind::Insert;
    copy.gesture = grabGesture_;
    if (platform != platforms.end()) {
      copy.group = Group::Platforms;
      // Inserting at the end leaves the other indices as they are and lets back() find the copy
      // once the edit is applied.
      copy.index = platforms.size();
      copy.after = describe(Group::Platforms, static_cast<std::size_t>(platform - platforms.begin()));
      if (!applyEdit(copy)) return;
      obj = platforms.back().get();
      dragCharacter = nullptr;
    } else if (character) {
      copy.group = Group::Characters;
      copy.index = characters.size();
      // A copy of a boss is an enemy; a civilian's copy wears its shirt.
      copy.after.keyword = character->kind == Player::CivilianKind ? "Civilian" : "Enemy";
      copy.after.position = character->body->position;
      if (character->kind == Player::CivilianKind) copy.after.shirt = recordOf(*character).shirt;
      if (!applyEdit(copy)) return;
      dragCharacter = characters.back().get();
      obj = dragCharacter->body.get();
    } else {
      dragCharacter = nullptr;
    }
  } else {
    dragCharacter = character;
  }
  dragTarget = obj;
  // Taken from obj after any copying, so that it belongs to the object that will move.
  grabOffset_ = snapReference(*obj) - world;
  selected_.clear();
  selected_.insert(obj);
}

// The point of an object that lands on the grid: a platform's top left corner, so that its edges
// line up, and the position of anything else.
Vector2 LevelEditor::snapReference(const GameObject &object) {
  if (dynamic_cast<const Platform *>(&object)) {
    const Box box = Box::around(object.shape);
    return Vector2(box.left, box.top);
  }
  return object.position;
}

// Without the grid this is the step since the last motion. With it, the grabbed object's reference
// point is snapped and the delta leads there. With steps of 50, an object at 100 grabbed at 110
// has an offset of -10: a pointer at 130 gives 120, which snaps to 100 and moves nothing, while
// 137 gives 127, which snaps to 150 and moves it by 50.
Vector2 LevelEditor::dragDelta(const Vector2 &world) const {
  if (!gridShown || !dragTarget) return world - lastPointerWorld;
  return snap(world + grabOffset_) - snapReference(*dragTarget);
}

void LevelEditor::add(const Vector2 &world) {
  Edit edit;
  edit.kind = Edit::Kind::Insert;
  edit.gesture = beginGesture();
  const Vector2 at = snap(world);
  edit.after.position = at;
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
    edit.after.texture = newPlatformTexture();
    // The anchor is shared by all platforms, so it is set anew for each one added.
    Platform::dragAnchor = at;
    // Stretching goes on under the insertion's number, so one undo takes back the platform
    // together with its shaping.
    grabGesture_ = edit.gesture;
  } else {
    return;
  }
  if (applyEdit(edit) && edit.group == Group::Platforms) stretching = platforms.back().get();
}

// Call this before erasing an object: on_mouse_motion reads through dragTarget, which must not
// outlive it. A null argument matches nothing.
void LevelEditor::releaseGrabOf(const GameObject *object, const Player *character) {
  if ((object && dragTarget == object) || (character && dragCharacter == character)) {
    dragTarget = nullptr;
    dragCharacter = nullptr;
  }
}

// Drops a platform still being stretched, then deletes what lies under the pointer. Both share one
// gesture, so one undo brings both back.
void LevelEditor::rightPress(const Vector2 &world) {
  const unsigned gesture = beginGesture();
  const auto erase = [&](Group group, std::size_t index) {
    applyEdit(editOf(Edit::Kind::Erase, group, index, gesture));
  };
  if (stretching) {
    const auto stretched = findOwned(platforms, stretching);
    if (stretched != platforms.end()) {
      releaseGrabOf(stretched->get(), nullptr);
      erase(Group::Platforms, static_cast<std::size_t>(stretched - platforms.begin()));
    }
    stretching = nullptr;
  }

  // Searched only after the stretched platform is gone, so that it cannot be found again and the
  // indices below fit the shortened list.
  GameObject *obj = findObjectAt(world);
  // The player cannot be deleted.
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

// Takes the new position itself, not a delta; a character is located through its body.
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
  // The shape is worked out on a copy; the platform itself changes only through applyEdit, which
  // gets the change as a record.
  Platform shaped(*stretching);
  shaped.stretchTo(snap(world));
  Edit edit = grabChange(group, index);
  edit.after.position = shaped.position;
  edit.after.size = shaped.size;
  applyEdit(edit);
}

LevelEditor::Edit LevelEditor::grabChange(Group group, std::size_t index) const {
  return editOf(Edit::Kind::Change, group, index, grabGesture_);
}

// Handles exist only while exactly one object is selected and it is a platform.
Platform *LevelEditor::handledPlatform() const {
  if (selected_.size() != 1) return nullptr;
  for (const auto &platform : platforms)
    if (isSelected(platform.get())) return platform.get();
  return nullptr;
}

// Gives the side bits of the handle under a window position, two for a corner, or 0 for none.
unsigned LevelEditor::handleAt(int x, int y) const {
  const Platform *platform = handledPlatform();
  if (!platform) return 0;
  const Box box = Box::around(platform->shape);
  if (!box.finite()) return 0;
  const Zeni::Point2i window = Zeni::get_Video().get_render_target_size();
  // Pixels per world unit, with 800 by 600 standing in for a window size that is not positive. A
  // view 1600 units wide in 800 pixels gives 0.5, so a side 200 units from the view's left edge is
  // drawn at pixel 100.
  const float sx = static_cast<float>(window.x > 0 ? window.x : 800) / (viewLowerRight.x - viewUpperLeft.x);
  const float sy = static_cast<float>(window.y > 0 ? window.y : 600) / (viewLowerRight.y - viewUpperLeft.y);
  const float px = static_cast<float>(x), py = static_cast<float>(y);
  const float left = (box.left - viewUpperLeft.x) * sx, right = (box.right - viewUpperLeft.x) * sx;
  const float top = (box.top - viewUpperLeft.y) * sy, bottom = (box.bottom - viewUpperLeft.y) * sy;
  const float middleX = (left + right) / 2.0f, middleY = (top + bottom) / 2.0f;
  // The reach is in pixels, so handles are as easy to hit at any zoom.
  const auto near = [](float a, float b) { return std::fabs(a - b) <= handleReach; };
  unsigned sides = 0;
  // Corners first: on a small platform they win over the middles.
  for (const auto &[hx, hy, s] : {std::tuple{left, top, LeftSide | TopSide},
                                  {right, top, RightSide | TopSide},
                                  {right, bottom, RightSide | BottomSide},
                                  {left, bottom, LeftSide | BottomSide},
                                  {middleX, top, unsigned(TopSide)},
                                  {right, middleY, unsigned(RightSide)},
                                  {middleX, bottom, unsigned(BottomSide)},
                                  {left, middleY, unsigned(LeftSide)}})
    if (!sides && near(px, hx) && near(py, hy)) sides = s;
  return sides;
}

void LevelEditor::resizeTo(const Vector2 &world) {
  Group group = Group::Platforms;
  std::size_t index = 0;
  // The platform may have left the list during the drag; the resize then ends.
  if (!locate(resizing_, group, index)) {
    resizing_ = nullptr;
    return;
  }
  const Vector2 at = snap(world);
  Box b = resizeFrom_;
  // Only the grabbed sides follow the pointer, and the opposite ones stay put.
  if (resizeSides_ & LeftSide) b.left = at.x;
  if (resizeSides_ & RightSide) b.right = at.x;
  if (resizeSides_ & TopSide) b.top = at.y;
  if (resizeSides_ & BottomSide) b.bottom = at.y;
  // A side dragged past the other one turns the platform over, as
  // stretching does.
  const float left = std::fmin(b.left, b.right), right = std::fmax(b.left, b.right);
  const float top = std::fmin(b.top, b.bottom), bottom = std::fmax(b.top, b.bottom);
  Edit edit = grabChange(group, index);
  // A platform is stored as centre and size. With sides at 100 and 200, dragging the left one to
  // 260 gives 200 to 260: centre 230, width 60.
  edit.after.position = Vector2((left + right) / 2.0f, (top + bottom) / 2.0f);
  edit.after.size = Vector2(right - left, bottom - top);
  applyEdit(edit);
}
