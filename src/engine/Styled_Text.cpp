/*
 * Draws a text as layered passes of the same letters. draw_styled_text turns the justified
 * baseline point into a rounded top-left corner, then calls pass for shadow, outline and fill.
 * With letter spacing, pass and styled_text_width both go letter by letter, and their advances
 * have to agree or justified text shifts.
 */
#include "engine/Styled_Text.h"

#include <cmath>
#include <vector>

namespace Zeni {

namespace {

constexpr float pi = 3.14159265f;

// The text's letters, each a whole UTF-8 sequence.
std::vector<std::string> letters(const std::string &text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte alone decides the length (0xC3 gives 2); a sequence cut off by the end is then
    // shortened to what is left.
    std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
    if (i + length > text.size()) length = text.size() - i;
    out.push_back(text.substr(i, length));
    i += length;
  }
  return out;
}

// One pass of the text in one colour (or the style's gradient) with its left
// edge at x and its top at y.
void pass(const Font &font, const std::string &text, float x, float y, const Text_Style &style,
          const Color *flat) {
  const auto one = [&](const std::string &piece, float at) {
    if (flat)
      font.render_text(piece, Point2f(at, y), *flat);
    else
      font.render_text(piece, Point2f(at, y), style.top.value_or(style.color), style.color,
                       style.bottom.value_or(style.color));
  };
  if (style.letter_spacing == 0.0f) {
    one(text, x);
    return;
  }
  for (const std::string &letter : letters(text)) {
    one(letter, x);
    x += font.get_text_width(letter) + style.letter_spacing;
  }
}

} // namespace

// The spacing after the last letter counts too: three letters 10 wide with spacing 2 measure 36,
// so centring on x = 100 starts them at 82.
float styled_text_width(const std::string &text, const Text_Style &style) {
  const Font &font = get_Fonts()[style.font];
  if (style.letter_spacing == 0.0f) return font.get_text_width(text);
  float width = 0.0f;
  for (const std::string &letter : letters(text)) width += font.get_text_width(letter) + style.letter_spacing;
  return width;
}

void draw_styled_text(const std::string &text, const Point2f &baseline, Justify justify,
                      const Text_Style &style) {
  const Font &font = get_Fonts()[style.font];
  float x = baseline.x;
  if (justify != Justify::Left) {
    const float width = styled_text_width(text, style);
    x -= justify == Justify::Center ? width / 2.0f : width;
  }
  // Whole pixels: letters drawn between pixels lose thin strokes.
  x = std::round(x);
  const float y = std::round(baseline.y - font.get_ascent());
  if (style.shadow) pass(font, text, x + style.shadow->x, y + style.shadow->y, style, &style.shadow_color);
  if (style.outline_width > 0.0f) {
    constexpr int around = 16;
    for (int i = 0; i < around; ++i) {
      // The copies stand 22.5 degrees apart on a circle of radius outline_width; i = 4 lies
      // straight below the text.
      const float angle = 2.0f * pi * static_cast<float>(i) / around;
      pass(font, text, x + style.outline_width * std::cos(angle), y + style.outline_width * std::sin(angle),
           style, &style.outline);
    }
  }
  // Last, so that the fill lies over shadow and outline; without a flat colour pass uses the
  // style's own.
  pass(font, text, x, y, style, nullptr);
}

} // namespace Zeni
