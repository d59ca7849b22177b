// Game states and the state stack. A state is held through reference-counted
// handles (Gamestate); the stack holds one reference per entry and the main
// loop holds its own reference while it runs one of a state's operations, so a
// state may pop itself and stay valid until that operation returns.
#pragma once

#include "engine/Events.h"

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace Zeni {

class Gamestate_Base;
using Gamestate = std::shared_ptr<Gamestate_Base>;

// The keys (SDL 1.2 symbols, 0 for none) a gamepad stands for on a state:
// the left stick and the d-pad give the four directions; the face buttons are
// named by where they sit.
struct Gamepad_Keys {
  int left = 0, right = 0, up = 0, down = 0;
  int south = 0, east = 0, west = 0, north = 0;
  int start = 0, back = 0;
};

// Which of the player's bindings (engine/Bindings.h) apply to the keys and
// gamepad buttons a state receives: none, the game actions, or the menu moves.
enum class Input_Scope { Raw, Play, Menu };

class Gamestate_Base {
public:
  Gamestate_Base() = default;
  Gamestate_Base(const Gamestate_Base &) = delete;
  Gamestate_Base &operator=(const Gamestate_Base &) = delete;

  virtual ~Gamestate_Base();

  // Event dispatch: raises Quit_Event itself on key-down F4 with Alt (before
  // the key handler), then hands the event to the matching handler.
  virtual void on_event(const Event &event);
  // Per-frame logic; does nothing by default.
  virtual void perform_logic();
  // Drawing; does nothing by default.
  virtual void render();
  // By default, Escape pressed pops the top state.
  virtual void on_key(const Key_Event &event);
  virtual void on_mouse_motion(const Mouse_Motion_Event &event);
  virtual void on_mouse_button(const Mouse_Button_Event &event);
  virtual void on_joy_axis(int which, int axis, int value);
  virtual void on_joy_ball(int which, int ball, int xrel, int yrel);
  virtual void on_joy_hat(int which, int hat, int value);
  virtual void on_joy_button(int which, int button, bool pressed);
  // A gamepad's button by its place (SDL's game-controller numbering,
  // engine/Bindings.h's Pad), whatever it stands for on this state.
  virtual void on_pad_button(int which, int button, bool pressed);
  // The window's close request; raises Quit_Event by default.
  virtual void on_quit();
  virtual void on_system_wm_event();
  virtual void on_active(bool gained);
  virtual void on_video_resize(int width, int height);
  virtual void on_video_expose();
  virtual void on_user_event(int code);
  // Text typed (UTF-8), delivered only while a text field has asked for it
  // (engine/Text_Field.h); the key events come as well. Ignored by default.
  virtual void on_text_input(const std::string &text);
  // A file or folder dropped on the window, by its path. Ignored by default.
  virtual void on_drop_file(const std::string &path);

  // Told by the state stack, not part of event dispatch: on_covered() when
  // another state is pushed over this one, on_uncovered() when the state over
  // it is popped and this one is on top again. Each runs once the stack has
  // changed (top_state() is the new top) and does nothing by default. In
  // on_covered a state lets go of held keys and buttons: their releases go to
  // the state on top. Neither may push or pop.
  virtual void on_covered();
  virtual void on_uncovered();

  // Null (the default): on this state the left stick moves the pointer, the
  // south button clicks and presses Return, Start presses Return and Back is
  // Escape.
  virtual const Gamepad_Keys *gamepad_keys() const;
  // Raw (the default): the keys as they are.
  virtual Input_Scope input_scope() const;

  // The line the harness prints for --trace on push and pop, for example
  // "TitleState" or "PlayState 1 420". Asked at the moment of the push or pop.
  virtual std::string trace_label() const;
};

// The engine's first state. The engine declares it; the game supplies its
// constructor, destructor and logic step (the bootstrap).
class Gamestate_One : public Gamestate_Base {
public:
  explicit Gamestate_One(const std::vector<std::string> &args = {});
  ~Gamestate_One() override;
  void perform_logic() override;
  std::string trace_label() const override { return "Gamestate_One"; }
};

// Owns the state stack and the argument list.
class Game {
public:
  // Covers the state on top, if any (on_covered).
  void push_state(Gamestate state);
  // Returns the popped handle and uncovers the state below, if any
  // (on_uncovered); throws Zero_Gamestate on an empty stack.
  Gamestate pop_state();
  Gamestate top_state() const; // null when empty
  std::size_t size() const { return stack_.size(); }
  bool empty() const { return stack_.empty(); }
  // Releases every state, top first, without trace lines or uncovering.
  void clear();

  std::vector<std::string> args;
  // Where push/pop trace lines go (--trace); none when null.
  std::ostream *trace_out = nullptr;

private:
  std::vector<Gamestate> stack_;
};

Game &get_Game();

} // namespace Zeni
