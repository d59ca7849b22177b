// The player's bindings: the key and the gamepad button that stand for each
// game action during play and for each move through a menu. A state says
// which set applies to it (Gamestate_Base::input_scope()); every other state
// (the editor among them) and the engine's own keys see the keys as they
// are. Keys are SDL 1.2 symbols; buttons are SDL's game-controller buttons.
//
// During play a binding replaces: the states receive the action's own key
// (the one the play state reads, "a" for walking left) when its bound key is
// pressed, and that own key does nothing of itself once another key is bound
// in its place. In menus a binding adds: the arrows, Return and Escape keep
// working beside the bound keys. Every action keeps exactly one key and one
// button; binding one that another action of the same set has swaps the two.
#pragma once

#include "engine/Gamestate.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace Zeni {

enum class Action : int {
  Walk_Left,
  Walk_Right,
  Jump,
  Fire,
  Leap,
  Pause,
  Options, // while paused: open the options
  Menu_Up,
  Menu_Down,
  Menu_Left,
  Menu_Right,
  Menu_Choose,
  Menu_Back,
};
inline constexpr std::size_t action_count = 13;

// SDL's game-controller buttons, in SDL's order.
namespace Pad {
constexpr int None = -1;
constexpr int A = 0; // south
constexpr int B = 1; // east
constexpr int X = 2; // west
constexpr int Y = 3; // north
constexpr int Back = 4;
constexpr int Guide = 5;
constexpr int Start = 6;
constexpr int Left_Stick = 7;
constexpr int Right_Stick = 8;
constexpr int Left_Shoulder = 9;
constexpr int Right_Shoulder = 10;
constexpr int Dpad_Up = 11;
constexpr int Dpad_Down = 12;
constexpr int Dpad_Left = 13;
constexpr int Dpad_Right = 14;
constexpr int count = 15;
} // namespace Pad

struct Binding {
  int key = 0;
  int button = Pad::None;
  friend bool operator==(const Binding &, const Binding &) = default;
};

struct Action_Info {
  Action action;
  const char *id;    // its name in the settings file ("walk-left")
  const char *label; // shown to the player ("Walk left")
  Input_Scope scope;
  int key;    // what the states receive for it, and its default key
  int button; // its default button
};

const Action_Info &action_info(Action action);
const std::array<Action_Info, action_count> &all_actions();
std::optional<Action> action_from_id(const std::string &id);

using Bindings = std::array<Binding, action_count>;
Bindings default_bindings();
inline Binding &binding_of(Bindings &bindings, Action a) {
  return bindings[static_cast<std::size_t>(a)];
}
inline const Binding &binding_of(const Bindings &bindings, Action a) {
  return bindings[static_cast<std::size_t>(a)];
}

// Why a key or button cannot be bound (the engine's own keys, Escape, the
// system's button); "" when it can.
std::string unbindable_key(int key);
std::string unbindable_button(int button);
// The other action of the same set that already has this key or button.
std::optional<Action> key_taken(const Bindings &bindings, Action action, int key);
std::optional<Action> button_taken(const Bindings &bindings, Action action, int button);
// Gives the key (button) to the action; an action of its set that had it
// takes the action's old one.
void bind_key(Bindings &bindings, Action action, int key);
void bind_button(Bindings &bindings, Action action, int button);

// The key a state of this scope receives for a pressed key; 0: none.
int translate_bound_key(const Bindings &bindings, Input_Scope scope, int key);
// The action of this scope bound to the button.
std::optional<Action> bound_action(const Bindings &bindings, Input_Scope scope, int button);

// For the player: "A", "Space", "Left", "F5"; "A", "B", "Start", "D-pad left".
std::string key_label(int key);
std::string button_label(int button);
// The settings file's button names (SDL's: "a", "dpleft", "leftshoulder").
std::string button_name(int button);
int button_from_name(const std::string &name); // Pad::None when unknown

} // namespace Zeni
