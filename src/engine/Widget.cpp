/*
 * Turns pointer motion and button 1 events into hover, press, accept and reject hooks, and draws a
 * flat rectangle with centred text over it. Motion and button handlers share three states: idle,
 * held after a press inside, and pressed outside, which mutes the button until release. The hooks
 * are empty here, so derived classes supply the behaviour.
 */
#include "engine/Widget.h"

#include "engine/Databases.h"
#include "engine/Video.h"

namespace Zeni {

Widget_Rectangle_Color::Widget_Rectangle_Color(const Point2f &ul, const Point2f &lr, const Color &c)
    : upper_left(ul), lower_right(lr), color(c) {}

void Widget_Rectangle_Color::render() const {
  get_Video().render_rectangle(upper_left, lower_right, color);
}

Widget_Button::Widget_Button(const Point2f &ul, const Point2f &lr) : upper_left(ul), lower_right(lr) {}
Widget_Button::~Widget_Button() = default;

// Edges count as outside: with x from 10 to 50, 10 and 50 miss while 11 and 49 hit.
bool Widget_Button::is_inside(const Point2i &pos) const {
  return upper_left.x < pos.x && pos.x < lower_right.x && upper_left.y < pos.y && pos.y < lower_right.y;
}

void Widget_Button::on_key(int, bool) {}

void Widget_Button::on_mouse_motion(const Point2i &pos) {
  if (pressed_outside_) return;
  const bool inside = is_inside(pos);
  if (held_) {
    if (held_inside_ && !inside)
      on_leave_held();
    else if (!held_inside_ && inside)
      on_reenter_held();
    // Remembering the last side makes each crossing fire one hook, not one per motion event.
    held_inside_ = inside;
    return;
  }
  if (!hovered_ && inside) {
    hovered_ = true;
    on_hover();
  } else if (hovered_ && !inside) {
    hovered_ = false;
    on_unhover();
  }
}

void Widget_Button::on_mouse_button(const Point2i &pos, bool down, int button) {
  if (button != 1) return;
  const bool inside = is_inside(pos);
  if (down) {
    if (held_ || pressed_outside_) return;
    if (inside) {
      held_ = true;
      held_inside_ = true;
      on_press();
    } else {
      pressed_outside_ = true;
    }
    return;
  }
  if (pressed_outside_) {
    pressed_outside_ = false;
    return;
  }
  if (!held_) return;
  // Cleared before the hooks, or the motion call below would take the held branch and never reach
  // on_hover.
  held_ = false;
  held_inside_ = false;
  if (inside) {
    // Members are used after this hook, so it must not destroy the button.
    on_accept();
    // Hover again at the release point: the button under the pointer lights up.
    hovered_ = false;
    on_mouse_motion(pos);
  } else {
    // Hover ends without on_unhover; on_reject alone must restore the idle look.
    hovered_ = false;
    on_reject();
  }
}

void Widget_Button::render() const {}
void Widget_Button::on_hover() {}
void Widget_Button::on_unhover() {}
void Widget_Button::on_press() {}
void Widget_Button::on_leave_held() {}
void Widget_Button::on_reenter_held() {}
void Widget_Button::on_accept() {}
void Widget_Button::on_reject() {}

Text_Button::Text_Button(const Point2f &ul, const Point2f &lr, const Color &bg, const std::string &font_name,
                         const std::string &label, const Color &text_colour)
    : Widget_Button(ul, lr), background(ul, lr, bg), font(font_name), text(label), text_color(text_colour) {}

Text_Button::~Text_Button() = default;

void Text_Button::set_bg_color(const Color &color) {
  // The background keeps its own corners, so it is rebuilt from the button's current ones.
  background = Widget_Rectangle_Color(upper_left, lower_right, color);
}

void Text_Button::render() const {
  background.render();
  const Font &f = get_Fonts()[font];
  const Point2f centre((upper_left.x + lower_right.x) / 2.0f, (upper_left.y + lower_right.y) / 2.0f);
  // Half the text height is subtracted: centre 120 and height 20 give y 110.
  f.render_text(text, Point2f(centre.x, centre.y - f.get_text_height() / 2.0f), text_color, Justify::Center);
}

} // namespace Zeni
