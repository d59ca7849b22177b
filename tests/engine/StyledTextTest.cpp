// Text laid over pictures: placed by its baseline on whole pixels, spaced
// letter by letter, and drawn shadow first, outline next, fill last.
#include "engine/Styled_Text.h"
#include "engine/Video.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Only the font is set, so each test changes just the fields it is about and the rest keep their
// defaults.
Zeni::Text_Style plain() {
  Zeni::Text_Style style;
  style.font = "gameInfo";
  return style;
}

} // namespace

TEST(StyledTextTest, TheBaselineAndTheJustificationPlaceTheTextOnWholePixels) {
  velquor_test::HeadlessEngine engine;
  const Zeni::Font &font = Zeni::get_Fonts()["gameInfo"];
  const float width = font.get_text_width("Points");
  // The recorded position is the text's top, not its baseline: the ascent is taken from 50 and the
  // result rounded, so an ascent of 13.4 would give 36.6 and then 37.
  const float top = std::round(50.0f - font.get_ascent());
  // Rounding comes after the width is taken off. With a width of 40.9, Right gives 100.4 - 40.9 =
  // 59.5 and so 60, where rounding 100.4 first would end at 59.
  const struct {
    Zeni::Justify justify;
    float left;
  } cases[] = {
      {Zeni::Justify::Left, std::round(100.4f)},
      {Zeni::Justify::Center, std::round(100.4f - width / 2.0f)},
      {Zeni::Justify::Right, std::round(100.4f - width)},
  };
  for (const auto &c : cases) {
    // Drops the previous case's text, so that the count of one and texts[0] belong to this draw.
    engine.clearRecords();
    Zeni::draw_styled_text("Points", Zeni::Point2f(100.4f, 50.0f), c.justify, plain());
    ASSERT_EQ(engine.video().texts.size(), 1u);
    EXPECT_EQ(engine.video().texts[0].position, Zeni::Point2f(c.left, top)) << static_cast<int>(c.justify);
  }
}

TEST(StyledTextTest, SpacedTextGoesLetterByLetterAndLayersGoShadowOutlineFill) {
  velquor_test::HeadlessEngine engine;
  const Zeni::Font &font = Zeni::get_Fonts()["gameInfo"];
  Zeni::Text_Style spaced = plain();
  spaced.letter_spacing = 6.0f;
  const std::string word = "\xc3\x89T\xc3\x89"; // ÉTÉ: letters of two bytes stay whole
  // Three letters bring three gaps of 6, which makes the 18: the width counts the spacing after
  // the last letter too.
  EXPECT_FLOAT_EQ(Zeni::styled_text_width(word, spaced),
                  2.0f * font.get_text_width("\xc3\x89") + font.get_text_width("T") + 18.0f);
  Zeni::draw_styled_text(word, Zeni::Point2f(10.0f, 40.0f), Zeni::Justify::Left, spaced);
  const auto &letters = engine.video().texts;
  ASSERT_EQ(letters.size(), 3u);
  EXPECT_EQ(letters[0].text + letters[1].text + letters[2].text, word);
  EXPECT_FLOAT_EQ(letters[1].position.x, 10.0f + font.get_text_width("\xc3\x89") + 6.0f);
  EXPECT_FLOAT_EQ(letters[2].position.x, letters[1].position.x + font.get_text_width("T") + 6.0f);

  engine.clearRecords();
  Zeni::Text_Style layered = plain();
  layered.color = Zeni::Color(1.0f, 0.0f, 1.0f, 0.0f);
  layered.top = Zeni::Color(1.0f, 1.0f, 1.0f, 1.0f);
  layered.shadow = Zeni::Point2f(4.0f, 5.0f);
  layered.outline_width = 1.5f;
  Zeni::draw_styled_text("Go", Zeni::Point2f(10.0f, 40.0f), Zeni::Justify::Left, layered);
  const auto &passes = engine.video().texts;
  // One shadow, at least one outline pass and one fill; the exact number of outline passes is left
  // open.
  ASSERT_GE(passes.size(), 3u);
  // The fill is drawn last and unshifted, so its position is what the shadow and outline offsets
  // are measured from.
  const Zeni::Point2f at = passes.back().position;
  EXPECT_EQ(passes.front().position, Zeni::Point2f(at.x + 4.0f, at.y + 5.0f));
  EXPECT_EQ(passes.front().color, layered.shadow_color);
  // Skips the shadow at the front and the fill at the back. Each pass between them lies 1.5 from
  // the fill in some direction, such as (1.5, 0) or about (1.06, 1.06).
  for (std::size_t i = 1; i + 1 < passes.size(); ++i) {
    EXPECT_EQ(passes[i].color, layered.outline) << i;
    EXPECT_NEAR(std::hypot(passes[i].position.x - at.x, passes[i].position.y - at.y), 1.5f, 1e-4f) << i;
  }
  // A gradient is recorded by its middle colour, the fill.
  EXPECT_EQ(passes.back().color, layered.color);
}
