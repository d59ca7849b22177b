#include "game/Instructions.h"

#include "engine/Video.h"
#include "engine/Widget.h"

Instructions::Instructions() = default;

Instructions::~Instructions() = default;

void Instructions::render() {
  Zeni::get_Video().render_image("Instructions", Zeni::Point2f(0.0f, 0.0f), Zeni::Point2f(800.0f, 600.0f),
                                 0.0f, 1.0f, Zeni::Point2f(0.0f, 0.0f), false, Zeni::Color());
}

void Instructions::on_key(const Zeni::Key_Event &event) {
  if (event.sym == Zeni::Key::Escape || event.sym == Zeni::Key::Return) Zeni::get_Game().pop_state();
}

const Zeni::Gamepad_Keys *Instructions::gamepad_keys() const {
  return &Zeni::menu_gamepad_keys();
}
