/*
 * Shows the name at full strength, then fades it out together with its band, all from the elapsed
 * time passed in, so nothing is kept between calls.
 */
#include "play/LevelTitle.h"

#include "engine/Color.h"
#include "engine/Coordinate.h"
#include "engine/Databases.h"
#include "engine/Video.h"

#include <algorithm>

void drawLevelTitle(const std::string &name, float elapsedTime) {
  if (name.empty() || elapsedTime >= levelTitleSeconds) return;
  // Above 1 until the fade begins, hence the clamp: 1 up to 2 s, 0.5 at 2.5 s.
  const float alpha = std::clamp((levelTitleSeconds - elapsedTime) / levelTitleFade, 0.0f, 1.0f);
  const Zeni::Fonts &fonts = Zeni::get_Fonts();
  // Falls back to "gameInfo" where no "levelTitle" font is loaded.
  const Zeni::Font &font = fonts[fonts.contains("levelTitle") ? "levelTitle" : "gameInfo"];
  const float h = font.get_text_height();
  const float top = 110.0f;
  // A band under the name, so that it reads over any backdrop.
  Zeni::get_Video().render_rectangle(Zeni::Point2f(0.0f, top - 10.0f), Zeni::Point2f(800.0f, top + h + 10.0f),
                                     Zeni::Color(0.55f * alpha, 0.0f, 0.0f, 0.0f));
  font.render_text(name, Zeni::Point2f(400.0f, top), Zeni::Color(alpha, 1.0f, 1.0f, 1.0f),
                   Zeni::Justify::Center);
}
