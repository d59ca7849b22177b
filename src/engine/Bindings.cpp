#include "engine/Bindings.h"

#include "engine/Events.h"
#include "engine/Input.h"

#include <cctype>

namespace Zeni {

namespace {

constexpr std::array<Action_Info, action_count> table{{
    {Action::Walk_Left, "walk-left", "Walk left", Input_Scope::Play, Key::A, Pad::Dpad_Left},
    {Action::Walk_Right, "walk-right", "Walk right", Input_Scope::Play, Key::D, Pad::Dpad_Right},
    {Action::Jump, "jump", "Jump", Input_Scope::Play, Key::Space, Pad::A},
    {Action::Fire, "fire", "Fire", Input_Scope::Play, Key::J, Pad::X},
    {Action::Leap, "leap", "Leap / leave host", Input_Scope::Play, Key::K, Pad::B},
    {Action::Pause, "pause", "Pause", Input_Scope::Play, Key::P, Pad::Start},
    {Action::Options, "options", "Options (paused)", Input_Scope::Play, 'o', Pad::Y},
    {Action::Menu_Up, "menu-up", "Menu up", Input_Scope::Menu, Key::Up, Pad::Dpad_Up},
    {Action::Menu_Down, "menu-down", "Menu down", Input_Scope::Menu, Key::Down, Pad::Dpad_Down},
    {Action::Menu_Left, "menu-left", "Menu left", Input_Scope::Menu, Key::Left, Pad::Dpad_Left},
    {Action::Menu_Right, "menu-right", "Menu right", Input_Scope::Menu, Key::Right, Pad::Dpad_Right},
    {Action::Menu_Choose, "menu-choose", "Menu choose", Input_Scope::Menu, Key::Return, Pad::A},
    {Action::Menu_Back, "menu-back", "Menu back", Input_Scope::Menu, Key::Escape, Pad::B},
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
constexpr const char *button_labels[Pad::count] = {
    "A",           "B",  "X",  "Y",        "Back",       "Guide",      "Start",      "Left stick",
    "Right stick", "LB", "RB", "D-pad up", "D-pad down", "D-pad left", "D-pad right"};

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
  if (key <= 0) return "that key has no name";
  if (key == Key::Escape) return "Escape always leaves";
  if (key == Key::F1 + 10) return "F11 always switches fullscreen";
  if (key == Key::F1 + 1 || key == Key::F1 + 2) return key_name(key) + " always sets the music's volume";
  if (key == Key::F1 + 5 || key == Key::F1 + 6) return key_name(key) + " always sets the effects' volume";
  return "";
}

std::string unbindable_button(int button) {
  if (button < 0 || button >= Pad::count) return "that button has no name";
  if (button == Pad::Back) return "Back always leaves";
  if (button == Pad::Guide) return "the Guide button belongs to the system";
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
  switch (key) {
  case Key::LCtrl:
    return "Left Ctrl";
  case Key::RCtrl:
    return "Right Ctrl";
  case Key::LShift:
    return "Left Shift";
  case Key::RShift:
    return "Right Shift";
  case Key::LAlt:
    return "Left Alt";
  case Key::RAlt:
    return "Right Alt";
  case Key::PageUp:
    return "Page Up";
  case Key::PageDown:
    return "Page Down";
  case Key::Escape:
    return "Esc";
  default:
    break;
  }
  if (key >= Key::KP0 && key <= Key::KP0 + 9) return "Keypad " + std::to_string(key - Key::KP0);
  return key_name(key);
}

std::string button_label(int button) {
  return button >= 0 && button < Pad::count ? button_labels[button] : "none";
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
