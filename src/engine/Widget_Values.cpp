/*
 * Implements option rows that hold a value, changed by key steps, clicks or dragging. Input
 * arrives through the hooks of Widget_Button; a new value is stored first and then passed to the
 * changed callback, if one is set. Constructors and the plain setters do not call it, so a screen
 * can load settings without echoing them. Drawing starts with the shared row background and label,
 * then adds the value.
 */
#include "engine/Widget_Values.h"

#include "engine/Databases.h"
#include "engine/Video.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Zeni {

namespace {

constexpr float margin = 14.0f;

float middle(const Widget_Button &b) {
  return (b.upper_left.y + b.lower_right.y) / 2.0f;
}

} // namespace

Widget_Row::Widget_Row(const Point2f &ul, const Point2f &lr, std::string label_, Row_Style style_)
    : Widget_Button(ul, lr), label(std::move(label_)), style(std::move(style_)) {}

void Widget_Row::render_row() const {
  get_Video().render_rectangle(upper_left, lower_right,
                               is_hovered() ? style.hover_background : style.background);
  const Font &font = get_Fonts()[style.font];
  font.render_text(label, Point2f(upper_left.x + margin, middle(*this) - font.get_text_height() / 2.0f),
                   style.label_color);
}

void Widget_Row::render() const {
  render_row();
}

// The index is checked against the member values, already filled because it is declared before
// index_; keep that order.
Widget_Choice::Widget_Choice(const Point2f &ul, const Point2f &lr, std::string label_,
                             std::vector<std::string> values_, std::size_t index,
                             std::function<void(std::size_t)> changed, Row_Style style_)
    : Widget_Row(ul, lr, std::move(label_), std::move(style_)), values(std::move(values_)),
      changed_(std::move(changed)), index_(index < values.size() ? index : 0) {}

// Wraps round the ends: with three values, right from index 2 gives 0 and left from 0 gives 2. An
// empty list still takes the key, so the focus stays on the row.
bool Widget_Choice::on_step(int direction) {
  if (values.empty()) return true;
  const std::size_t n = values.size();
  index_ = (index_ + (direction > 0 ? 1 : n - 1)) % n;
  if (changed_) changed_(index_);
  return true;
}

void Widget_Choice::on_accept() {
  on_step(1);
}

// Code that shortens values must call set_index() too, as the index is used unchecked here.
void Widget_Choice::render() const {
  render_row();
  if (values.empty()) return;
  const Font &font = get_Fonts()[style.font];
  font.render_text("<  " + values[index_] + "  >",
                   Point2f(lower_right.x - margin, middle(*this) - font.get_text_height() / 2.0f),
                   style.value_color, Justify::Right);
}

Widget_Slider::Widget_Slider(const Point2f &ul, const Point2f &lr, std::string label_, int value,
                             std::function<void(int)> changed, Row_Style style_)
    : Widget_Row(ul, lr, std::move(label_), std::move(style_)), changed_(std::move(changed)),
      value_(std::clamp(value, low, high)) {}

float Widget_Slider::bar_left() const {
  return std::max(upper_left.x + margin, lower_right.x - 300.0f);
}

// The 90 pixels to the right hold the number. A row from x 0 to 600 has its bar from 300 to 510.
float Widget_Slider::bar_right() const {
  return lower_right.x - 90.0f;
}

void Widget_Slider::set_value(int value) {
  value_ = std::clamp(value, low, high);
}

// The callback runs just for a real change, so a drag within one step or a key at the end of the
// range stays silent.
void Widget_Slider::take(int value) {
  value = std::clamp(value, low, high);
  if (value == value_) return;
  value_ = value;
  if (changed_) changed_(value_);
}

// Left rounds up before stepping down, so a value already on a step moves a full one: 50 gives 59
// / 10 - 1 = 4, hence 40. Past either end take() clamps, and the key is still consumed.
bool Widget_Slider::on_step(int direction) {
  // To the next whole step, so a dragged 45 goes to 50 or 40.
  const int base = direction > 0 ? (value_ / step + 1) * step : ((value_ + step - 1) / step - 1) * step;
  take(base);
  return true;
}

// With the bar from 300 to 510, x = 370 is a third of the way: 33.3 rounds to 35. The row must be
// wider than 104 pixels for the bar to have a length to divide by.
void Widget_Slider::follow(int x) {
  const float fraction = (static_cast<float>(x) - bar_left()) / (bar_right() - bar_left());
  const float exact =
      static_cast<float>(low) + std::clamp(fraction, 0.0f, 1.0f) * static_cast<float>(high - low);
  // In fives: a pointer cannot aim at single per cents.
  take(static_cast<int>(std::lround(exact / 5.0f)) * 5);
}

void Widget_Slider::on_mouse_button(const Point2i &pos, bool down, int button) {
  // On a release inside a held row the base calls on_mouse_motion, which reaches the override
  // below while dragging_ is still set, so the value follows the release point once more.
  Widget_Button::on_mouse_button(pos, down, button);
  if (button != 1) return;
  if (!down) {
    dragging_ = false;
    return;
  }
  // The 12 pixels of slack let the handle be caught at the bar's ends. Once begun, a drag goes on
  // outside the row until the left button is released.
  if (is_inside(pos) && pos.x >= bar_left() - 12.0f && pos.x <= bar_right() + 12.0f) {
    dragging_ = true;
    follow(pos.x);
  }
}

void Widget_Slider::on_mouse_motion(const Point2i &pos) {
  Widget_Button::on_mouse_motion(pos);
  if (dragging_) follow(pos.x);
}

void Widget_Slider::render() const {
  render_row();
  Video &video = get_Video();
  const float y = middle(*this), left = bar_left(), right = bar_right();
  // The inverse of follow(): value 30 on a bar from 300 to 510 ends the fill at 363. high must
  // differ from low.
  const float filled =
      left + (right - left) * static_cast<float>(value_ - low) / static_cast<float>(high - low);
  video.render_rectangle(Point2f(left, y - 4.0f), Point2f(right, y + 4.0f), Color(1.0f, 0.35f, 0.35f, 0.4f));
  video.render_rectangle(Point2f(left, y - 4.0f), Point2f(filled, y + 4.0f), style.value_color);
  video.render_rectangle(Point2f(filled - 5.0f, y - 11.0f), Point2f(filled + 5.0f, y + 11.0f),
                         style.label_color);
  const Font &font = get_Fonts()[style.font];
  font.render_text(std::to_string(value_) + unit,
                   Point2f(lower_right.x - margin, y - font.get_text_height() / 2.0f), style.value_color,
                   Justify::Right);
}

} // namespace Zeni
