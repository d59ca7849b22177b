// Text drawn the way the game's pictures letter it: placed by its baseline,
// with an optional drop shadow, outline, vertical gradient and spacing
// between letters. Used for the texts laid over text-free pictures
// (instructions, end screens, the title's tag line). Window pixels, y down.
#pragma once

#include "engine/Color.h"
#include "engine/Coordinate.h"
#include "engine/Databases.h"

#include <optional>
#include <string>

namespace Zeni {

struct Text_Style {
  std::string font;                 // a name in config/fonts.xml
  Color color;                      // the fill (the middle of a gradient)
  std::optional<Color> top, bottom; // a gradient from top over color to bottom
  float outline_width = 0.0f;       // pixels of outline around the letters
  Color outline = Color(1.0f, 0.0f, 0.0f, 0.0f);
  std::optional<Point2f> shadow; // the shadow's offset from the text
  Color shadow_color = Color(0.5f, 0.0f, 0.0f, 0.0f);
  float letter_spacing = 0.0f; // pixels after every letter
};

// The advance of the text, letter spacing included.
float styled_text_width(const std::string &text, const Text_Style &style);
// Draws text with its baseline at baseline.y and baseline.x its left edge,
// centre or right edge.
void draw_styled_text(const std::string &text, const Point2f &baseline, Justify justify,
                      const Text_Style &style);

} // namespace Zeni
