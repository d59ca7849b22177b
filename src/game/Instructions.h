// The instructions screen: one full-window picture. Escape or Return (press
// or release) returns to the title menu. Owned by the state stack.
#pragma once

#include "engine/Gamestate.h"
#include "engine/Widget.h"

#include <string>

class Instructions : public Zeni::Menu_Gamestate {
public:
  Instructions();
  ~Instructions() override;

  void render() override;
  void on_key(const Zeni::Key_Event &event) override;
  std::string trace_label() const override { return "Instructions"; }
};
