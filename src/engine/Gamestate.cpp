/*
 * Sends events to the handlers of a game state and keeps the stack of states. on_event picks one
 * handler by event type; the defaults here ignore most events, so a state overrides just what it
 * needs. Escape and the close request are the exceptions: one pops the stack of the single Game
 * object, the other throws Quit_Event. push_state and pop_state change the stack first and then
 * tell the state that was covered or uncovered.
 */
#include "engine/Gamestate.h"

#include "engine/Error.h"

#include <ostream>

namespace Zeni {

Gamestate_Base::~Gamestate_Base() = default;

void Gamestate_Base::on_event(const Event &event) {
  switch (event.type) {
  case Event_Type::Key_Down:
    // Tested before on_key, so a state that overrides on_key cannot swallow Alt+F4.
    if (event.key.sym == Key::F4 && (event.key.mod & Mod::Alt)) throw Quit_Event();
    on_key(event.key);
    break;
  case Event_Type::Key_Up:
    on_key(event.key);
    break;
  case Event_Type::Mouse_Motion:
    on_mouse_motion(event.motion);
    break;
  case Event_Type::Mouse_Button_Down:
  case Event_Type::Mouse_Button_Up:
    on_mouse_button(event.button);
    break;
  case Event_Type::Quit:
    on_quit();
    break;
  case Event_Type::Joy_Axis:
    on_joy_axis(event.joy.which, event.joy.index, event.joy.value);
    break;
  case Event_Type::Joy_Ball:
    on_joy_ball(event.joy.which, event.joy.index, event.joy.xrel, event.joy.yrel);
    break;
  case Event_Type::Joy_Hat:
    on_joy_hat(event.joy.which, event.joy.index, event.joy.value);
    break;
  case Event_Type::Joy_Button:
    // Here the value is only a pressed flag: zero means released, anything else pressed.
    on_joy_button(event.joy.which, event.joy.index, event.joy.value != 0);
    break;
  case Event_Type::Pad_Button:
    on_pad_button(event.joy.which, event.joy.index, event.joy.value != 0);
    break;
  case Event_Type::Active:
    on_active(event.window.gained);
    break;
  case Event_Type::Resize:
    on_video_resize(event.window.width, event.window.height);
    break;
  case Event_Type::Expose:
    on_video_expose();
    break;
  case Event_Type::Text_Input:
    on_text_input(event.text);
    break;
  case Event_Type::Drop_File:
    on_drop_file(event.text);
    break;
  }
}

void Gamestate_Base::perform_logic() {}
void Gamestate_Base::render() {}

void Gamestate_Base::on_key(const Key_Event &event) {
  // Releases arrive here as well; without the pressed test one stroke of Escape would pop two
  // states. The popped handle is dropped, so the state lives on only while someone else holds it.
  if (event.pressed && event.sym == Key::Escape) get_Game().pop_state();
}

void Gamestate_Base::on_mouse_motion(const Mouse_Motion_Event &) {}
void Gamestate_Base::on_mouse_button(const Mouse_Button_Event &) {}
void Gamestate_Base::on_joy_axis(int, int, int) {}
void Gamestate_Base::on_joy_ball(int, int, int, int) {}
void Gamestate_Base::on_joy_hat(int, int, int) {}
void Gamestate_Base::on_joy_button(int, int, bool) {}
void Gamestate_Base::on_pad_button(int, int, bool) {}
void Gamestate_Base::on_quit() {
  throw Quit_Event();
}
void Gamestate_Base::on_system_wm_event() {}
void Gamestate_Base::on_active(bool) {}
void Gamestate_Base::on_video_resize(int, int) {}
void Gamestate_Base::on_video_expose() {}
void Gamestate_Base::on_user_event(int) {}
void Gamestate_Base::on_text_input(const std::string &) {}
void Gamestate_Base::on_drop_file(const std::string &) {}

void Gamestate_Base::on_covered() {}
void Gamestate_Base::on_uncovered() {}

const Gamepad_Keys *Gamestate_Base::gamepad_keys() const {
  return nullptr;
}

Input_Scope Gamestate_Base::input_scope() const {
  return Input_Scope::Raw;
}

std::string Gamestate_Base::trace_label() const {
  return "Gamestate";
}

void Game::push_state(Gamestate state) {
  // Refused here because the code below and pop_state call through the handles without a null
  // test.
  if (!state) throw Error("Zeni Gamestate: cannot push a null state");
  if (trace_out) *trace_out << "push " << state->trace_label() << '\n' << std::flush;
  stack_.push_back(std::move(state));
  if (stack_.size() > 1) {
    const Gamestate covered = stack_[stack_.size() - 2]; // alive through its handler
    covered->on_covered();
  }
}

Gamestate Game::pop_state() {
  if (stack_.empty()) throw Zero_Gamestate();
  Gamestate top = std::move(stack_.back());
  stack_.pop_back();
  // Written before on_uncovered runs, so whatever that handler traces comes after this line.
  if (trace_out) *trace_out << "pop " << top->trace_label() << '\n' << std::flush;
  if (!stack_.empty()) {
    const Gamestate uncovered = stack_.back(); // alive through its handler
    uncovered->on_uncovered();
  }
  // The caller now holds the stack's former reference; ignoring the result may destroy the state.
  return top;
}

Gamestate Game::top_state() const {
  return stack_.empty() ? nullptr : stack_.back();
}

void Game::clear() {
  // Top first; each state is destroyed as its last handle goes.
  while (!stack_.empty()) {
    // The entry leaves the stack before the state is released, so a destructor that looks at the
    // stack no longer finds its own state there.
    Gamestate top = std::move(stack_.back());
    stack_.pop_back();
    top.reset();
  }
}

Game &get_Game() {
  // Built on the first call and shared by all callers until the program exits.
  static Game game;
  return game;
}

} // namespace Zeni
