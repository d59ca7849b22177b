#include "game/Instructions.h"

#include "engine/Bindings.h"
#include "engine/Events.h"
#include "engine/Preferences.h"
#include "engine/Styled_Text.h"
#include "engine/Translate.h"
#include "engine/Video.h"
#include "engine/Widget.h"

#include <sstream>
#include <string>

using Zeni::Justify;
using Zeni::Point2f;
using Zeni::Text_Style;

namespace {

Zeni::Color hex(unsigned rgb, float alpha = 1.0f) {
  return Zeni::Color(alpha, static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
                     static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f);
}

Text_Style style(const char *font, unsigned rgb) {
  Text_Style s;
  s.font = font;
  s.color = hex(rgb);
  return s;
}

// Lines of a text, each drawn step pixels under the one before.
void lines(const std::string &text, Point2f baseline, float step, Justify justify, const Text_Style &s) {
  std::istringstream in(text);
  for (std::string line; std::getline(in, line); baseline.y += step)
    Zeni::draw_styled_text(line, baseline, justify, s);
}

// A label centred on a key cap of the picture, in a smaller font when the
// key's name is long.
void keyCap(const std::string &label, float left, float width, float baseline, const char *font) {
  Text_Style s = style(font, 0xffffff);
  if (Zeni::styled_text_width(label, s) > width - 6.0f) s.font = "instructionsKeySmall";
  Zeni::draw_styled_text(label, Point2f(left + width / 2.0f, baseline), Justify::Center, s);
}

void playRow(const std::string &key, const std::string &what, float baseline) {
  keyCap(key, 56.0f, 78.0f, baseline, "instructionsKey");
  lines(what, Point2f(146.0f, baseline), 21.0f, Justify::Left, style("instructionsRow", 0xe8e8f0));
}

void editorRow(const std::string &key, const std::string &what, float baseline) {
  keyCap(key, 420.0f, 112.0f, baseline, "instructionsMouse");
  Zeni::draw_styled_text(what, Point2f(544.0f, baseline), Justify::Left, style("instructionsText", 0xe8e8f0));
}

// The gamepad's walking controls: the stick and the d-pad unless the player
// bound others.
std::string padWalk() {
  const Zeni::Bindings &bindings = Zeni::get_settings().bindings;
  const int left = Zeni::binding_of(bindings, Zeni::Action::Walk_Left).button;
  const int right = Zeni::binding_of(bindings, Zeni::Action::Walk_Right).button;
  if (left == Zeni::Pad::Dpad_Left && right == Zeni::Pad::Dpad_Right)
    // TRANSLATORS: gamepad controls that walk; {0} of the instructions' gamepad line.
    return Zeni::tr("stick or d-pad");
  return Zeni::button_label(left) + " / " + Zeni::button_label(right);
}

void tool(const char *key, const std::string &name, float left, float baseline) {
  keyCap(key, left, 26.0f, baseline, "instructionsKey");
  Zeni::draw_styled_text(name, Point2f(left + 32.0f, baseline), Justify::Left,
                         style("instructionsLabel", 0xe8e8f0));
}

} // namespace

Instructions::Instructions() = default;

Instructions::~Instructions() = default;

// The picture holds the panels and key caps; the words are laid over it
// here, in the places of assets/art/scenes.py's instructions().
void Instructions::render() {
  Zeni::get_Video().render_image("Instructions", Point2f(0.0f, 0.0f), Point2f(800.0f, 600.0f), 0.0f, 1.0f,
                                 Point2f(0.0f, 0.0f), false, Zeni::Color());

  Text_Style title = style("instructionsTitle", 0x6de04a);
  title.top = hex(0xd6ff7a);
  title.bottom = hex(0x2a8a3a);
  title.outline_width = 1.5f;
  title.outline = hex(0x1a0a26);
  title.shadow = Point2f(4.0f, 5.0f);
  title.letter_spacing = 6.0f;
  // TRANSLATORS: the instructions' headline, in capitals, between two slugs; fits 540 px in
  // instructionsTitle with 6 px between letters.
  Zeni::draw_styled_text(Zeni::tr("HOW TO PLAY"), Point2f(400.0f, 74.0f), Justify::Center, title);

  // TRANSLATORS: under the instructions' headline, in at most 3 lines; fits 730 px in instructionsIntro.
  lines(Zeni::tr("You are a brain slug. Leap onto civilians, ride them and turn their\n"
                 "weapons on the agents who hunt you, then bring down their boss."),
        Point2f(400.0f, 114.0f), 24.0f, Justify::Center, style("instructionsIntro", 0xe8e0ff));

  // TRANSLATORS: the heading of the keys of play; fits 330 px in instructionsHeading.
  Zeni::draw_styled_text(Zeni::tr("PLAY"), Point2f(56.0f, 196.0f), Justify::Left,
                         style("instructionsHeading", 0xb6ff6a));
  const std::string left = Zeni::bound_key_label(Zeni::Action::Walk_Left);
  const std::string right = Zeni::bound_key_label(Zeni::Action::Walk_Right);
  playRow(left + " / " + right,
          // TRANSLATORS: what the walk keys do; fits 240 px in instructionsRow.
          Zeni::tr("walk left / right"), 232.0f);
  // TRANSLATORS: what the jump key does; fits 240 px in instructionsRow.
  playRow(Zeni::bound_key_label(Zeni::Action::Jump), Zeni::tr("jump"), 268.0f);
  // TRANSLATORS: what the fire key does; fits 240 px in instructionsRow.
  playRow(Zeni::bound_key_label(Zeni::Action::Fire), Zeni::tr("fire"), 304.0f);
  playRow(Zeni::bound_key_label(Zeni::Action::Leap),
          // TRANSLATORS: what the latch key does, in at most 2 lines; fits 240 px in instructionsRow.
          Zeni::tr("leap onto a civilian,\nor leave the host"), 340.0f);
  // TRANSLATORS: what the pause key does; fits 240 px in instructionsRow.
  playRow(Zeni::bound_key_label(Zeni::Action::Pause), Zeni::tr("pause"), 397.0f);
  // TRANSLATORS: what the leave key does in play; fits 240 px in instructionsRow.
  playRow(Zeni::key_label(Zeni::Key::Escape), Zeni::tr("leave the level"), 433.0f);

  // TRANSLATORS: over the four weapons' boxes; fits 330 px in instructionsText.
  Zeni::draw_styled_text(Zeni::tr("A host's shirt picks your weapon:"), Point2f(56.0f, 460.0f), Justify::Left,
                         style("instructionsText", 0xe8e8f0));
  const struct {
    std::string name;
    unsigned colour;
  } weapons[] = {
      // TRANSLATORS: the red shirt's weapon, in capitals, in its box; fits 72 px in instructionsKeySmall.
      {Zeni::tr("UZI"), 0xff4a4a},
      // TRANSLATORS: the yellow shirt's weapon, in capitals, in its box; fits 72 px in instructionsKeySmall.
      {Zeni::tr("LASER GUN"), 0xfff04a},
      // TRANSLATORS: the black shirt's weapon, in capitals, in its box; fits 72 px in instructionsKeySmall.
      {Zeni::tr("SHURIKEN"), 0xc0c0c0},
      // TRANSLATORS: the orange shirt's weapon, in capitals, in its box; fits 72 px in instructionsKeySmall.
      {Zeni::tr("BIG GUN"), 0xffa63a},
  };
  for (int i = 0; i < 4; ++i)
    Zeni::draw_styled_text(weapons[i].name, Point2f(56.0f + static_cast<float>(i) * 84.0f + 38.0f, 520.0f),
                           Justify::Center, style("instructionsKeySmall", weapons[i].colour));

  // TRANSLATORS: the heading of the editor's keys; fits 340 px in instructionsHeading.
  Zeni::draw_styled_text(Zeni::tr("LEVEL EDITOR"), Point2f(420.0f, 196.0f), Justify::Left,
                         style("instructionsHeading", 0xb6ff6a));
  // TRANSLATORS: over the editor's tool keys; fits 340 px in instructionsText.
  Zeni::draw_styled_text(Zeni::tr("Choose what a click adds:"), Point2f(420.0f, 232.0f), Justify::Left,
                         style("instructionsText", 0xe8e8f0));
  // TRANSLATORS: an editor tool beside its key, first row; fits 82 px in instructionsLabel.
  tool("B", Zeni::trc("instructions", "Boss"), 420.0f, 262.0f);
  // TRANSLATORS: an editor tool beside its key, first row; fits 82 px in instructionsLabel.
  tool("C", Zeni::trc("instructions", "Civilian"), 540.0f, 262.0f);
  // TRANSLATORS: an editor tool beside its key, first row; fits 80 px in instructionsLabel.
  tool("E", Zeni::trc("instructions", "Enemy"), 660.0f, 262.0f);
  // TRANSLATORS: an editor tool beside its key, second row; fits 112 px in instructionsLabel.
  tool("H", Zeni::trc("instructions", "Health pack"), 420.0f, 294.0f);
  // TRANSLATORS: an editor tool beside its key, second row; fits 160 px in instructionsLabel.
  tool("P", Zeni::trc("instructions", "Platform"), 570.0f, 294.0f);

  const struct {
    std::string key, what;
  } editing[] = {
      // TRANSLATORS: on a wide key cap: the left mouse button; fits 104 px in instructionsMouse.
      {Zeni::tr("Left click"),
       // TRANSLATORS: what a left click does in the editor; fits 210 px in instructionsText.
       Zeni::tr("add, grab or stretch")},
      // TRANSLATORS: on a wide key cap: the left button with Ctrl held; fits 104 px in instructionsMouse.
      {Zeni::tr("Ctrl + left"),
       // TRANSLATORS: what Ctrl with the left button does in the editor; fits 210 px in instructionsText.
       Zeni::tr("copy")},
      // TRANSLATORS: on a wide key cap; fits 104 px in instructionsMouse.
      {Zeni::tr("Right click"),
       // TRANSLATORS: what a right click does in the editor; fits 210 px in instructionsText.
       Zeni::tr("delete")},
      // TRANSLATORS: on a wide key cap: dragging with the middle button; fits 104 px in instructionsMouse.
      {Zeni::tr("Middle drag"),
       // TRANSLATORS: what dragging with the middle button does in the editor; fits 210 px in
       // instructionsText.
       Zeni::tr("pan the view")},
      // TRANSLATORS: on a wide key cap: the mouse wheel; fits 104 px in instructionsMouse.
      {Zeni::tr("Wheel"),
       // TRANSLATORS: what the wheel does in the editor; fits 210 px in instructionsText.
       Zeni::tr("zoom")},
      // TRANSLATORS: on a wide key cap: the arrow keys; fits 104 px in instructionsMouse.
      {Zeni::tr("Arrows"),
       // TRANSLATORS: what the arrow keys do in the editor; fits 210 px in instructionsText.
       Zeni::tr("scroll")},
      // TRANSLATORS: what F5 does in the editor; fits 210 px in instructionsText.
      {"F5", Zeni::tr("save")},
      // TRANSLATORS: what Escape does in the editor; fits 210 px in instructionsText.
      {Zeni::key_label(Zeni::Key::Escape), Zeni::tr("save and leave")},
  };
  float y = 332.0f;
  for (const auto &row : editing) {
    editorRow(row.key, row.what, y);
    y += 27.0f;
  }

  const Text_Style footer = style("instructionsFooter", 0xc8d0ff);
  // TRANSLATORS: the gamepad's controls: {0} the walking controls ("stick or d-pad"), {1} to {5} buttons.
  // With {0} as "stick or d-pad" and {1} as "A" and {2} as "X" and {3} as "B" and {4} as "Start" and {5} as
  // "Back" it fits 740 px in instructionsFooter.
  Zeni::draw_styled_text(
      Zeni::fill(
          Zeni::tr("Gamepad: {0} walk \u00b7 {1} jump \u00b7 {2} fire \u00b7 {3} leap or leave \u00b7 {4} "
                   "pause \u00b7 {5} leave"),
          {padWalk(), Zeni::bound_button_label(Zeni::Action::Jump),
           Zeni::bound_button_label(Zeni::Action::Fire), Zeni::bound_button_label(Zeni::Action::Leap),
           Zeni::bound_button_label(Zeni::Action::Pause), Zeni::button_label(Zeni::Pad::Back)}),
      Point2f(400.0f, 547.0f), Justify::Center, footer);
  // TRANSLATORS: the keys that work everywhere; fits 740 px in instructionsFooter.
  Zeni::draw_styled_text(
      Zeni::tr("F11 fullscreen \u00b7 Ctrl+M mute \u00b7 F2 / F3 music \u00b7 F6 / F7 effects "
               "\u00b7 other keys: settings.xml (README)"),
      Point2f(400.0f, 562.0f), Justify::Center, footer);
  // TRANSLATORS: at the foot of the instructions; fits 740 px in instructionsBack.
  Zeni::draw_styled_text(Zeni::tr("Press Return or Esc to go back"), Point2f(400.0f, 579.0f), Justify::Center,
                         style("instructionsBack", 0xffd24a));
}

void Instructions::on_key(const Zeni::Key_Event &event) {
  if (event.sym == Zeni::Key::Escape || event.sym == Zeni::Key::Return) Zeni::get_Game().pop_state();
}
