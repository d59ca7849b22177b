// The instructions screen: one full-window picture. Escape or Return (press
// or release) returns to the title menu. Owned by the state stack.
#pragma once

#include "engine/Gamestate.h"

#include <string>

class Instructions : public Zeni::Gamestate_Base {
public:
  Instructions();
  ~Instructions() override;

  void render() override;
  void on_key(const Zeni::Key_Event &event) override;
  // A gamepad's south button or Start is Return, east and Back Escape.
  const Zeni::Gamepad_Keys *gamepad_keys() const override;
  Zeni::Input_Scope input_scope() const override { return Zeni::Input_Scope::Menu; }
  std::string trace_label() const override { return "Instructions"; }
};
