/*
 * Feeds made-up mouse events to a button and compares the order of its reactions with an expected
 * list. The helper button appends one word per reaction, and its move, down and up pass a point
 * straight to the mouse handlers, so these tests need no engine or window. A button carries hover
 * and held state from one event to the next, so the order of calls within a test matters. The last
 * test draws a text button and therefore starts an engine to have fonts and a record of texts.
 */
#include "engine/Widget.h"
#include "engine/Databases.h"
#include "support/TestEnvironment.h"
#include "support/TinyAssets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Zeni::Point2f;
using Zeni::Point2i;

namespace {

// The "Play" button's rectangle; logs every reaction.
class LoggingButton : public Zeni::Widget_Button {
public:
  LoggingButton() : Zeni::Widget_Button(Point2f(50.0f, 330.0f), Point2f(200.0f, 380.0f)) {}
  void on_hover() override { log.push_back("hover"); }
  void on_unhover() override { log.push_back("unhover"); }
  void on_press() override { log.push_back("press"); }
  void on_leave_held() override { log.push_back("leave"); }
  void on_reenter_held() override { log.push_back("reenter"); }
  void on_accept() override { log.push_back("accept"); }
  void on_reject() override { log.push_back("reject"); }
  void move(int x, int y) { on_mouse_motion(Point2i(x, y)); }
  // Button 1 is the one that presses; the others are tried in a test of their own.
  void down(int x, int y, int button = 1) { on_mouse_button(Point2i(x, y), true, button); }
  void up(int x, int y, int button = 1) { on_mouse_button(Point2i(x, y), false, button); }
  std::vector<std::string> log;
};

using Log = std::vector<std::string>;

} // namespace

TEST(WidgetButtonTest, OnlyPointsStrictlyInsideTheRectangleAreInside) {
  const struct {
    int x, y;
    bool inside;
  } cases[] = {
      {51, 331, true},   {199, 379, true},  {125, 355, true}, {50, 355, false},  {200, 355, false},
      {125, 330, false}, {125, 380, false}, {50, 330, false}, {200, 380, false}, {49, 355, false},
  };
  LoggingButton button;
  for (const auto &c : cases) {
    EXPECT_EQ(button.is_inside(Point2i(c.x, c.y)), c.inside) << c.x << "," << c.y;
    // A click on the border is no click.
    button.log.clear();
    button.down(c.x, c.y);
    button.up(c.x, c.y);
    // Searched for rather than compared whole, because a click inside also logs a press and a
    // hover.
    EXPECT_EQ(std::find(button.log.begin(), button.log.end(), "accept") != button.log.end(), c.inside);
    // An accepted click leaves the button hovered. Moving away resets it for the next case, and
    // the "unhover" this logs is cleared before the next click.
    button.move(0, 0);
  }
}

TEST(WidgetButtonTest, HoverOnEnteringAndUnhoverOnLeaving) {
  LoggingButton button;
  button.move(10, 10);
  button.move(60, 340);
  button.move(70, 350);
  // x = 50 is the left border, which already counts as outside. The second move inside logged
  // nothing, as the hover had begun.
  button.move(50, 350);
  EXPECT_EQ(button.log, (Log{"hover", "unhover"}));
}

TEST(WidgetButtonTest, ReleaseInsideAcceptsThenHoversAgain) {
  LoggingButton button;
  button.move(60, 340);
  button.down(60, 340);
  button.up(61, 341);
  // The pointer is still inside after the release, so a new hover follows the accept without any
  // motion.
  EXPECT_EQ(button.log, (Log{"hover", "press", "accept", "hover"}));
  EXPECT_TRUE(button.is_hovered());
  EXPECT_FALSE(button.is_held());
}

TEST(WidgetButtonTest, PressInsideReleaseOutsideRejectsAndForgetsTheHover) {
  LoggingButton button;
  button.move(60, 340);
  button.down(60, 340);
  button.move(300, 300);
  button.up(300, 300);
  // While the button is held, going out is logged as "leave", and the reject ends the hover
  // without an "unhover".
  EXPECT_EQ(button.log, (Log{"hover", "press", "leave", "reject"}));
  EXPECT_FALSE(button.is_hovered());
  // The next entry hovers again; the one after leaving unhovers.
  button.log.clear();
  button.move(60, 340);
  button.move(300, 300);
  EXPECT_EQ(button.log, (Log{"hover", "unhover"}));
}

TEST(WidgetButtonTest, WhileHeldLeavingAndComingBackDoNotHover) {
  LoggingButton button;
  // Pressed without a motion first, so no hover comes before the press. The hover appears only
  // after the release, which accepts because the pointer has come back.
  button.down(60, 340);
  button.move(300, 300);
  button.move(70, 350);
  button.up(70, 350);
  EXPECT_EQ(button.log, (Log{"press", "leave", "reenter", "accept", "hover"}));
}

TEST(WidgetButtonTest, PressOutsideNeverAcceptsAndIgnoresMotionWhileDown) {
  LoggingButton button;
  button.down(10, 10);
  button.move(60, 340);
  button.up(60, 340);
  // A press that began outside claims the pointer until its release: neither entering nor
  // releasing inside is logged, and the hover waits for the next motion.
  EXPECT_EQ(button.log, Log{});
  button.move(70, 350);
  EXPECT_EQ(button.log, Log{"hover"});
}

TEST(WidgetButtonTest, RightMiddleAndWheelButtonsDoNothing) {
  for (int b : {2, 3, 4, 5}) {
    // A fresh button per round, so no state passes from one mouse button to the next.
    LoggingButton button;
    button.down(60, 340, b);
    button.up(60, 340, b);
    EXPECT_EQ(button.log, Log{}) << "button " << b;
    EXPECT_FALSE(button.is_held());
  }
}

TEST(TextButtonTest, DrawsItsBackgroundThenItsLabelCentred) {
  velquor_test::HeadlessEngine engine(velquor_test::headlessOptions(), false, velquor_test::writeTinyAssets);
  const Zeni::Color black(1.0f, 0.0f, 0.0f, 0.0f);
  Zeni::Text_Button button(Point2f(50.0f, 330.0f), Point2f(200.0f, 380.0f), Zeni::Color(), "titleButton",
                           "Play", black);
  button.render();
  // A reference to the engine's own list, filled by the render call above.
  const auto &texts = engine.video().texts;
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].font, "titleButton");
  EXPECT_EQ(texts[0].text, "Play");
  EXPECT_EQ(texts[0].justify, 1);
  // The label is centred (justification 1) on x = (50 + 200) / 2 = 125. Its position is the top of
  // the text, so y is the middle, 355, less half the font's height.
  EXPECT_FLOAT_EQ(texts[0].position.x, 125.0f);
  EXPECT_FLOAT_EQ(texts[0].position.y, 355.0f - Zeni::get_Fonts()["titleButton"].get_text_height() / 2.0f);
  EXPECT_EQ(texts[0].color, black);
  const Zeni::Color red(1.0f, 1.0f, 0.0f, 0.0f);
  button.set_bg_color(red);
  EXPECT_EQ(button.get_bg_color(), red);
  // The colour change must leave the rectangle as it was given.
  EXPECT_EQ(button.background.upper_left, Point2f(50.0f, 330.0f));
  EXPECT_EQ(button.background.lower_right, Point2f(200.0f, 380.0f));
}
