#include "play/GameOver.h"

#include "engine/Video.h"
#include "engine/Widget.h"

GameOver::GameOver(std::string textureName_) : textureName(std::move(textureName_)) {
  if (textureName == "Lose")
    cue.set_buffer("GameLost");
  else
    cue.set_buffer("LevelWon");
  cue.play();
}

GameOver::~GameOver() = default;

void GameOver::render() {
  Zeni::get_Video().render_image(textureName, Zeni::Point2f(0.0f, 0.0f), Zeni::Point2f(800.0f, 600.0f), 0.0f,
                                 1.0f, Zeni::Point2f(0.0f, 0.0f), false, Zeni::Color());
}

// Press and release are not told apart: whichever comes first removes the
// picture.
void GameOver::on_key(const Zeni::Key_Event &event) {
  if (event.sym == Zeni::Key::Return) Zeni::get_Game().pop_state();
}

const Zeni::Gamepad_Keys *GameOver::gamepad_keys() const {
  return &Zeni::menu_gamepad_keys();
}
