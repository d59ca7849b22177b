// Civilians' shirts: choosing one for the selected civilians, and showing
// over each civilian the weapon it gives.
#include "editor/LevelEditor.h"

#include "characters/Civilian.h"
#include "engine/Databases.h"
#include "world/WeaponKind.h"

bool LevelEditor::giveShirt(int shirt) {
  return changeSelected(
      [this](const Entry &entry) {
        return entry.group == Group::Characters && characters[entry.index]->kind == Player::CivilianKind;
      },
      [shirt](LevelRecord &record) { record.shirt = shirt; });
}

void LevelEditor::renderWeaponOf(const Player &character) const {
  const auto *civilian = dynamic_cast<const Civilian *>(&character);
  if (!civilian || !civilian->body) return;
  const Box body = Box::around(civilian->body->shape);
  if (!body.finite()) return;
  const float x = (body.left + body.right) / 2.0f;
  // Above the health bar, which lies just above the head.
  const float bottom = body.top - 12.0f;
  if (civilian->levelShirt < 0) {
    // Left to chance: the weapon is drawn when the level starts.
    Zeni::get_Fonts()["titleButton"].render_text("?", Zeni::Point2f(x, bottom - 24.0f), Zeni::Color(),
                                                 Zeni::Justify::Center);
    return;
  }
  const char *weapon = WeaponKind::name(civilian->levelShirt);
  if (!weapon || !*weapon) return;
  Zeni::get_Video().render_image(weapon, Zeni::Point2f(x - 16.0f, bottom - 32.0f),
                                 Zeni::Point2f(x + 16.0f, bottom), 0.0f, 1.0f, Zeni::Point2f(x, bottom),
                                 false, Zeni::Color());
}
