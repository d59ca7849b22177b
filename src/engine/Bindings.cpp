#include "engine/Bindings.h"

#include "engine/Events.h"
#include "engine/Input.h"
#include "engine/Translate.h"

#include <cctype>

namespace Zeni {

namespace {

constexpr std::array<Action_Info, action_count> table{{
    // TRANSLATORS: an action the player binds a key to; fits 240 px in titleButton.
    {Action::Walk_Left, "walk-left", tr_noop("Walk left"), Input_Scope::Play, Key::A, Pad::Dpad_Left},
    // TRANSLATORS: an action the player binds a key to; fits 240 px in titleButton.
    {Action::Walk_Right, "walk-right", tr_noop("Walk right"), Input_Scope::Play, Key::D, Pad::Dpad_Right},
    // TRANSLATORS: an action the player binds a key to; fits 240 px in titleButton.
    {Action::Jump, "jump", tr_noop("Jump"), Input_Scope::Play, Key::Space, Pad::A},
    // TRANSLATORS: an action the player binds a key to; fits 240 px in titleButton.
    {Action::Fire, "fire", tr_noop("Fire"), Input_Scope::Play, Key::J, Pad::X},
    // TRANSLATORS: an action the player binds a key to; fits 240 px in titleButton.
    {Action::Leap, "leap", tr_noop("Leap / leave host"), Input_Scope::Play, Key::K, Pad::B},
    // TRANSLATORS: an action the player binds a key to; fits 240 px in titleButton.
    {Action::Pause, "pause", tr_noop("Pause"), Input_Scope::Play, Key::P, Pad::Start},
    // TRANSLATORS: an action the player binds a key to; fits 240 px in titleButton.
    {Action::Options, "options", tr_noop("Options (paused)"), Input_Scope::Play, 'o', Pad::Y},
    // TRANSLATORS: an action the player binds a key to; fits 240 px in titleButton.
    {Action::Menu_Up, "menu-up", tr_noop("Menu up"), Input_Scope::Menu, Key::Up, Pad::Dpad_Up},
    // TRANSLATORS: an action the player binds a key to; fits 240 px in titleButton.
    {Action::Menu_Down, "menu-down", tr_noop("Menu down"), Input_Scope::Menu, Key::Down, Pad::Dpad_Down},
    // TRANSLATORS: an action the player binds a key to; fits 240 px in titleButton.
    {Action::Menu_Left, "menu-left", tr_noop("Menu left"), Input_Scope::Menu, Key::Left, Pad::Dpad_Left},
    // TRANSLATORS: an action the player binds a key to; fits 240 px in titleButton.
    {Action::Menu_Right, "menu-right", tr_noop("Menu right"), Input_Scope::Menu, Key::Right, Pad::Dpad_Right},
    // TRANSLATORS: an action the player binds a key to; fits 240 px in titleButton.
    {Action::Menu_Choose, "menu-choose", tr_noop("Menu choose"), Input_Scope::Menu, Key::Return, Pad::A},
    // TRANSLATORS: an action the player binds a key to; fits 240 px in titleButton.
    {Action::Menu_Back, "menu-back", tr_noop("Menu back"), Input_Scope::Menu, Key::Escape, Pad::B},
}};

// SDL's own names of the game-controller buttons, in its order.
constexpr const char *button_names[Pad::count] = {"a",
                                                  "b",
                                                  "x",
                                                  "y",
                                                  "back",
                                                  "guide",
                                                  "start",
                                                  "leftstick",
                                                  "rightstick",
                                                  "leftshoulder",
                                                  "rightshoulder",
                                                  "dpup",
                                                  "dpdown",
                                                  "dpleft",
                                                  "dpright"};
// The gamepad's buttons as the player sees them.
constexpr const char *button_labels[Pad::count] = {
    "A", "B", "X", "Y",
    // TRANSLATORS: a gamepad's button as the player sees it; fits 150 px in titleButton.
    tr_noop("Back"),
    // TRANSLATORS: a gamepad's button as the player sees it; fits 150 px in titleButton.
    tr_noop("Guide"),
    // TRANSLATORS: a gamepad's button as the player sees it; fits 150 px in titleButton.
    tr_noop("Start"),
    // TRANSLATORS: a gamepad's button as the player sees it; fits 150 px in titleButton.
    tr_noop("Left stick"),
    // TRANSLATORS: a gamepad's button as the player sees it; fits 150 px in titleButton.
    tr_noop("Right stick"), "LB", "RB",
    // TRANSLATORS: a gamepad's button as the player sees it; fits 150 px in titleButton.
    tr_noop("D-pad up"),
    // TRANSLATORS: a gamepad's button as the player sees it; fits 150 px in titleButton.
    tr_noop("D-pad down"),
    // TRANSLATORS: a gamepad's button as the player sees it; fits 150 px in titleButton.
    tr_noop("D-pad left"),
    // TRANSLATORS: a gamepad's button as the player sees it; fits 150 px in titleButton.
    tr_noop("D-pad right")};

// Keys with a longer name for the player than in the script format.
struct Key_Label {
  int key;
  const char *label;
};
constexpr Key_Label key_labels[] = {
    // TRANSLATORS: a key as the player sees it; fits 140 px in titleButton.
    {Key::Space, tr_noop("Space")},
    // TRANSLATORS: a key as the player sees it; fits 140 px in titleButton.
    {Key::Return, tr_noop("Return")},
    // TRANSLATORS: a key as the player sees it; fits 140 px in titleButton.
    {Key::Tab, tr_noop("Tab")},
    // TRANSLATORS: a key as the player sees it; fits 140 px in titleButton.
    {Key::Backspace, tr_noop("Backspace")},
    // TRANSLATORS: a key as the player sees it; fits 140 px in titleButton.
    {Key::Up, tr_noop("Up")},
    // TRANSLATORS: a key as the player sees it; fits 140 px in titleButton.
    {Key::Down, tr_noop("Down")},
    // TRANSLATORS: a key as the player sees it; fits 140 px in titleButton.
    {Key::Left, tr_noop("Left")},
    // TRANSLATORS: a key as the player sees it; fits 140 px in titleButton.
    {Key::Right, tr_noop("Right")},
    // TRANSLATORS: a key as the player sees it; fits 140 px in titleButton.
    {Key::Insert, tr_noop("Insert")},
    // TRANSLATORS: a key as the player sees it; fits 140 px in titleButton.
    {Key::Delete, tr_noop("Delete")},
    // TRANSLATORS: a key as the player sees it; fits 140 px in titleButton.
    {Key::Home, tr_noop("Home")},
    // TRANSLATORS: a key as the player sees it; fits 140 px in titleButton.
    {Key::End, tr_noop("End")},
    // TRANSLATORS: a key as the player sees it; fits 140 px in titleButton.
    {Key::PageUp, tr_noop("Page Up")},
    // TRANSLATORS: a key as the player sees it; fits 140 px in titleButton.
    {Key::PageDown, tr_noop("Page Down")},
    // TRANSLATORS: a key as the player sees it; fits 140 px in titleButton.
    {Key::LCtrl, tr_noop("Left Ctrl")},
    // TRANSLATORS: a key as the player sees it; fits 140 px in titleButton.
    {Key::RCtrl, tr_noop("Right Ctrl")},
    // TRANSLATORS: a key as the player sees it; fits 140 px in titleButton.
    {Key::LShift, tr_noop("Left Shift")},
    // TRANSLATORS: a key as the player sees it; fits 140 px in titleButton.
    {Key::RShift, tr_noop("Right Shift")},
    // TRANSLATORS: a key as the player sees it; fits 140 px in titleButton.
    {Key::LAlt, tr_noop("Left Alt")},
    // TRANSLATORS: a key as the player sees it; fits 140 px in titleButton.
    {Key::RAlt, tr_noop("Right Alt")},
    // TRANSLATORS: a key as the player sees it; fits 140 px in titleButton.
    {Key::Escape, tr_noop("Esc")},
    // TRANSLATORS: a key as the player sees it; fits 140 px in titleButton.
    {Key::KPEnter, tr_noop("Num Enter")},
    // TRANSLATORS: a key as the player sees it; fits 140 px in titleButton.
    {Key::CapsLock, tr_noop("Caps Lock")},
    // TRANSLATORS: a key as the player sees it; fits 140 px in titleButton.
    {Key::Menu, tr_noop("Menu")},
};

} // namespace

const std::array<Action_Info, action_count> &all_actions() {
  return table;
}

const Action_Info &action_info(Action action) {
  return table[static_cast<std::size_t>(action)];
}

std::optional<Action> action_from_id(const std::string &id) {
  for (const Action_Info &info : table)
    if (id == info.id) return info.action;
  return std::nullopt;
}

Bindings default_bindings() {
  Bindings b;
  for (const Action_Info &info : table)
    b[static_cast<std::size_t>(info.action)] = Binding{info.key, info.button};
  return b;
}

std::string unbindable_key(int key) {
  if (key <= 0) return tr("that key has no name");
  if (key == Key::Escape) return tr("Escape always leaves");
  if (key == Key::F1 + 10) return tr("F11 always switches fullscreen");
  // TRANSLATORS: {0} is a key (F2, F3).
  if (key == Key::F1 + 1 || key == Key::F1 + 2)
    return fill(tr("{0} always sets the music's volume"), {key_name(key)});
  // TRANSLATORS: {0} is a key (F6, F7).
  if (key == Key::F1 + 5 || key == Key::F1 + 6)
    return fill(tr("{0} always sets the effects' volume"), {key_name(key)});
  return "";
}

std::string unbindable_button(int button) {
  if (button < 0 || button >= Pad::count) return tr("that button has no name");
  if (button == Pad::Back) return tr("Back always leaves");
  if (button == Pad::Guide) return tr("the Guide button belongs to the system");
  return "";
}

std::optional<Action> key_taken(const Bindings &bindings, Action action, int key) {
  const Input_Scope scope = action_info(action).scope;
  for (const Action_Info &info : table)
    if (info.action != action && info.scope == scope && binding_of(bindings, info.action).key == key)
      return info.action;
  return std::nullopt;
}

std::optional<Action> button_taken(const Bindings &bindings, Action action, int button) {
  const Input_Scope scope = action_info(action).scope;
  for (const Action_Info &info : table)
    if (info.action != action && info.scope == scope && binding_of(bindings, info.action).button == button)
      return info.action;
  return std::nullopt;
}

void bind_key(Bindings &bindings, Action action, int key) {
  if (const std::optional<Action> other = key_taken(bindings, action, key))
    binding_of(bindings, *other).key = binding_of(bindings, action).key;
  binding_of(bindings, action).key = key;
}

void bind_button(Bindings &bindings, Action action, int button) {
  if (const std::optional<Action> other = button_taken(bindings, action, button))
    binding_of(bindings, *other).button = binding_of(bindings, action).button;
  binding_of(bindings, action).button = button;
}

int translate_bound_key(const Bindings &bindings, Input_Scope scope, int key) {
  if (scope == Input_Scope::Raw) return key;
  for (const Action_Info &info : table)
    if (info.scope == scope && binding_of(bindings, info.action).key == key) return info.key;
  // During play an action's own key stands for it only while bound to it.
  if (scope == Input_Scope::Play)
    for (const Action_Info &info : table)
      if (info.scope == scope && info.key == key) return 0;
  return key;
}

std::optional<Action> bound_action(const Bindings &bindings, Input_Scope scope, int button) {
  if (scope == Input_Scope::Raw || button < 0) return std::nullopt;
  for (const Action_Info &info : table)
    if (info.scope == scope && binding_of(bindings, info.action).button == button) return info.action;
  return std::nullopt;
}

std::string key_label(int key) {
  if (key >= 'a' && key <= 'z') return std::string(1, static_cast<char>(std::toupper(key)));
  for (const Key_Label &k : key_labels)
    if (k.key == key) return tr(k.label);
  // TRANSLATORS: {0} is the digit of a key on the keypad.
  if (key >= Key::KP0 && key <= Key::KP0 + 9) return fill(tr("Keypad {0}"), {std::to_string(key - Key::KP0)});
  return key_name(key);
}

std::string button_label(int button) {
  // TRANSLATORS: no gamepad button.
  return button >= 0 && button < Pad::count ? tr(button_labels[button]) : tr("none");
}

std::string button_name(int button) {
  return button >= 0 && button < Pad::count ? button_names[button] : "none";
}

int button_from_name(const std::string &name) {
  std::string lower;
  for (const char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (int i = 0; i < Pad::count; ++i)
    if (lower == button_names[i]) return i;
  return Pad::None;
}

} // namespace Zeni
