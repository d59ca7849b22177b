// What each key and button does, and the keys as F1 lists them.
#include "editor/LevelEditor.h"

#include "engine/Gamestate.h"
#include "engine/Translate.h"

#include <string>
#include <vector>

void LevelEditor::on_key(const Zeni::Key_Event &event) {
  const bool ctrl = ctrlHeld || (event.mod & Zeni::Mod::Ctrl) != 0;
  const bool shift = shiftHeld_ || (event.mod & Zeni::Mod::Shift) != 0;
  // While a name is typed, the keys are the typing's.
  if (namingKey(event)) return;
  // With Shift an arrow nudges the selection by one grid step instead of
  // scrolling.
  const auto arrow = [&](bool &scroll, int dx, int dy) {
    if (event.pressed && shift)
      nudge(dx, dy);
    else
      scroll = event.pressed;
  };
  switch (event.sym) {
  case Zeni::Key::Escape:
    // The release of a press that was refused (nothing could be written)
    // is not a second request.
    if (!event.pressed && leaveRefusedUntil_ != 0) break;
    // Releasing the handle destroys the editor once this event is done;
    // mayLeave has saved what needed saving.
    if (mayLeave()) Zeni::get_Game().pop_state();
    break;
  case Zeni::Key::B:
    if (!ctrl) tool = "Boss";
    break;
  case Zeni::Key::C:
    if (!ctrl)
      tool = "Civilian";
    else if (event.pressed)
      copySelection();
    break;
  case Zeni::Key::E:
    if (!ctrl) tool = "Enemy";
    break;
  case Zeni::Key::H:
    if (!ctrl) tool = "HealthPack";
    break;
  case Zeni::Key::P:
    if (!ctrl) tool = "Platform";
    break;
  case Zeni::Key::S:
    if (!ctrl) tool = selectTool;
    break;
  case Zeni::Key::A:
    if (event.pressed && ctrl) shift ? clearSelection() : selectAll();
    break;
  case Zeni::Key::G:
    if (event.pressed && !ctrl) gridShown = !gridShown;
    break;
  case Zeni::Key::LeftBracket:
    if (event.pressed) changeGridSize(-1);
    break;
  case Zeni::Key::RightBracket:
    if (event.pressed) changeGridSize(1);
    break;
  case Zeni::Key::Num0:
  case Zeni::Key::Num0 + 1:
  case Zeni::Key::Num0 + 2:
  case Zeni::Key::Num0 + 3:
  case Zeni::Key::Num0 + 4:
    if (event.pressed && !ctrl) giveShirt(event.sym - Zeni::Key::Num0 - 1);
    break;
  case Zeni::Key::T:
    if (event.pressed && !ctrl) paletteShown = !paletteShown;
    break;
  case Zeni::Key::X:
    if (event.pressed && ctrl) cutSelection();
    break;
  case Zeni::Key::V:
    if (event.pressed && ctrl) paste();
    break;
  case Zeni::Key::D:
    if (event.pressed && ctrl) duplicateSelection();
    break;
  case Zeni::Key::R:
    if (event.pressed && ctrl) startNaming(Naming::Rename);
    break;
  case Zeni::Key::N:
    if (event.pressed && ctrl) startNaming(Naming::NewLevel);
    break;
  case Zeni::Key::O:
    if (event.pressed && ctrl) {
      if (browseLevels)
        browseLevels();
      else
        // TRANSLATORS: the editor's notice for Ctrl+O when it was not opened from the game's menus.
        notify(Zeni::tr("The level browser is on the title menu (Levels)."), true);
    }
    break;
  case Zeni::Key::Delete:
  case Zeni::Key::Backspace:
    if (event.pressed) deleteSelection();
    break;
  case Zeni::Key::Z:
    if (event.pressed && ctrl) shift ? redo() : undo();
    break;
  case Zeni::Key::Y:
    if (event.pressed && ctrl) redo();
    break;
  case Zeni::Key::Up:
    arrow(scrollUp, 0, -1);
    break;
  case Zeni::Key::Down:
    arrow(scrollDown, 0, 1);
    break;
  case Zeni::Key::Right:
    arrow(scrollRight, 1, 0);
    break;
  case Zeni::Key::Left:
    arrow(scrollLeft, -1, 0);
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
    if (event.pressed) stepLevel(-1);
    break;
  case Zeni::Key::PageDown:
    if (event.pressed) stepLevel(1);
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
  if (naming_ != Naming::None) return; // the name field is answered first
  if (paletteShown && (event.button == 1 || event.button == 3)) {
    // The palette takes the clicks on it; a press on a tile chooses it.
    bool inPalette = false;
    const std::string texture = paletteTextureAt(event.x, event.y, inPalette);
    if (inPalette) {
      if (event.pressed && event.button == 1 && !texture.empty()) applyTexture(texture);
      return;
    }
  }
  const Vector2 world = pointerToWorld(event.x, event.y);
  buttonDown = event.pressed;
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
    zoomView(-25);
    break;
  case 5:
    zoomView(25);
    break;
  default:
    break;
  }
}

void LevelEditor::on_mouse_motion(const Zeni::Mouse_Motion_Event &event) {
  if (naming_ != Naming::None) return;
  if (panning) {
    panTo(static_cast<float>(event.x), static_cast<float>(event.y));
    return;
  }
  const Vector2 world = pointerToWorld(event.x, event.y);
  if (banding_)
    bandEnd_ = world;
  else if (resizing_)
    resizeTo(world);
  else if (dragTarget && groupDrag_) {
    const Vector2 delta = dragDelta(world);
    if (delta.x != 0.0f || delta.y != 0.0f) groupMoved_ = true;
    moveEntries(selectedEntries(), delta, grabGesture_);
  } else if (dragTarget)
    moveGrabbed(dragTarget->position + dragDelta(world));
  else if (stretching)
    stretchTo(world);
  lastPointerWorld = world;
}

std::vector<std::string> LevelEditor::helpLines() {
  static const char *const lines[] = {
      // TRANSLATORS: the editor's list of keys (F1); fits 770 px in hudSmall.
      Zeni::tr_noop("Left button: add on empty space, or grab and move (all the selection)"),
      // TRANSLATORS: the editor's list of keys (F1); fits 770 px in hudSmall.
      Zeni::tr_noop("Ctrl + left button: grab a copy (of all the selection)"),
      // TRANSLATORS: the editor's list of keys (F1); fits 770 px in hudSmall.
      Zeni::tr_noop("Right button: delete    Middle button: pan"),
      // TRANSLATORS: the editor's list of keys (F1); fits 770 px in hudSmall.
      Zeni::tr_noop("Wheel: zoom    Arrow keys: scroll"),
      // TRANSLATORS: the editor's list of keys (F1); fits 770 px in hudSmall.
      Zeni::tr_noop("P C E B H: add platforms, civilians, enemies, bosses, health packs"),
      // TRANSLATORS: the editor's list of keys (F1); fits 770 px in hudSmall.
      Zeni::tr_noop("S: select with a band    Shift + click: add or remove    Shift + drag: add a band"),
      // TRANSLATORS: the editor's list of keys (F1); fits 770 px in hudSmall.
      Zeni::tr_noop("Ctrl+A: select all    Ctrl+Shift+A: select none    Delete: delete the selection"),
      // TRANSLATORS: the editor's list of keys (F1); fits 770 px in hudSmall.
      Zeni::tr_noop("Ctrl+C, Ctrl+X, Ctrl+V, Ctrl+D: copy, cut, paste at the pointer, duplicate"),
      // TRANSLATORS: the editor's list of keys (F1); fits 770 px in hudSmall.
      Zeni::tr_noop("G: grid and snapping    [ and ]: grid size    Shift + arrow keys: nudge the selection"),
      // TRANSLATORS: the editor's list of keys (F1); fits 770 px in hudSmall.
      Zeni::tr_noop("A platform selected alone: drag its handles to resize it"),
      // TRANSLATORS: the editor's list of keys (F1); fits 770 px in hudSmall.
      Zeni::tr_noop("T: textures (a click gives one to the selected platforms and to new ones)"),
      // TRANSLATORS: the editor's list of keys (F1); fits 770 px in hudSmall.
      Zeni::tr_noop("1 2 3 4: shirts of selected civilians (Uzi, laser gun, shuriken, big gun)  0: random"),
      // TRANSLATORS: the editor's list of keys (F1); fits 770 px in hudSmall.
      Zeni::tr_noop("Ctrl+Z: undo    Ctrl+Y or Ctrl+Shift+Z: redo"),
      // TRANSLATORS: the editor's list of keys (F1); fits 770 px in hudSmall.
      Zeni::tr_noop("F5: save    F9: play this level (Escape comes back)"),
      // TRANSLATORS: the editor's list of keys (F1); fits 770 px in hudSmall.
      Zeni::tr_noop("Page Up / Page Down: save and edit the previous / next level (of the pack)"),
      // TRANSLATORS: the editor's list of keys (F1); fits 770 px in hudSmall.
      Zeni::tr_noop("Ctrl+R: rename the level    Ctrl+N: new level    Ctrl+O: open another level"),
      // TRANSLATORS: the editor's list of keys (F1); fits 770 px in hudSmall.
      Zeni::tr_noop("F1: show or hide these keys    Escape: save and leave"),
  };
  std::vector<std::string> shown;
  for (const char *line : lines) shown.push_back(Zeni::tr(line));
  return shown;
}
