/*
 * Turns mouse, keyboard and gamepad input into reactions of on-screen buttons, and draws the
 * buttons and their focus frame. The mouse path is a small state machine in Widget_Button: motion
 * and left-button events change its hover and hold flags and call virtual hooks that subclasses
 * override. The keyboard path runs through Widget_Focus, which picks a button from a screen's list
 * and calls activate() on it; gamepads join that path through a mapping to keys. The list holds
 * plain pointers it does not own, so the buttons must stay alive while key, motion or draw calls
 * can reach them.
 */
#include "engine/Widget.h"

#include "engine/Databases.h"
#include "engine/Video.h"

#include <cmath>
#include <utility>

namespace Zeni {

Widget_Rectangle_Color::Widget_Rectangle_Color(const Point2f &ul, const Point2f &lr, const Color &c)
    : upper_left(ul), lower_right(lr), color(c) {}

void Widget_Rectangle_Color::render() const {
  get_Video().render_rectangle(upper_left, lower_right, color);
}

Widget_Button::Widget_Button(const Point2f &ul, const Point2f &lr) : upper_left(ul), lower_right(lr) {}
Widget_Button::~Widget_Button() = default;

// The edges are excluded, so two buttons that share an edge never both contain the same point.
bool Widget_Button::is_inside(const Point2i &pos) const {
  return upper_left.x < pos.x && pos.x < lower_right.x && upper_left.y < pos.y && pos.y < lower_right.y;
}

void Widget_Button::on_key(int, bool) {}

// While the button is held, crossing its edge leaves hovered_ alone and calls the held hooks
// instead. A press begun outside mutes motion until its release, so dragging across a button does
// not light it up.
void Widget_Button::on_mouse_motion(const Point2i &pos) {
  if (pressed_outside_) return;
  const bool inside = is_inside(pos);
  if (held_) {
    if (held_inside_ && !inside)
      on_leave_held();
    else if (!held_inside_ && inside)
      on_reenter_held();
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
    // A repeated down event before the release must not call on_press twice.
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
  // This release ends a press begun elsewhere, so it does not accept even if the pointer is inside
  // by now.
  if (pressed_outside_) {
    pressed_outside_ = false;
    return;
  }
  if (!held_) return;
  held_ = false;
  held_inside_ = false;
  if (inside) {
    // Members are still used after this hook, so an override of on_accept must not destroy the
    // button.
    on_accept();
    // Hover again at the release point: the button under the pointer lights up.
    hovered_ = false;
    on_mouse_motion(pos);
  } else {
    // on_unhover is not called here; a subclass that changes its look on hover has to restore it
    // in on_reject.
    hovered_ = false;
    on_reject();
  }
}

void Widget_Button::forget_press() {
  held_ = false;
  held_inside_ = false;
  pressed_outside_ = false;
}

void Widget_Button::render() const {}
void Widget_Button::on_hover() {}
void Widget_Button::on_unhover() {}
void Widget_Button::on_press() {}
void Widget_Button::on_leave_held() {}
void Widget_Button::on_reenter_held() {}
void Widget_Button::on_accept() {}
void Widget_Button::on_reject() {}

// The hold and hover flags stay as they are, so a mouse press under way keeps its own course.
void Widget_Button::activate() {
  on_press();
  on_accept();
}

bool Widget_Button::on_step(int) {
  return false;
}

Text_Button::Text_Button(const Point2f &ul, const Point2f &lr, const Color &bg, const std::string &font_name,
                         const std::string &label, const Color &text_colour)
    : Widget_Button(ul, lr), background(ul, lr, bg), font(font_name), text(label), text_color(text_colour) {}

Text_Button::~Text_Button() = default;

// The background has its own copy of the corners, so after moving the button this call is also
// what brings the rectangle along.
void Text_Button::set_bg_color(const Color &color) {
  background = Widget_Rectangle_Color(upper_left, lower_right, color);
}

void Text_Button::render() const {
  background.render();
  const Font &f = get_Fonts()[font];
  const Point2f centre((upper_left.x + lower_right.x) / 2.0f, (upper_left.y + lower_right.y) / 2.0f);
  // The text is placed by its top: on a button from y 100 to 140, text 20 high starts at y 110.
  f.render_text(text, Point2f(centre.x, centre.y - f.get_text_height() / 2.0f), text_color, Justify::Center);
}

void Widget_Focus::set_items(std::vector<Widget_Button *> items, std::size_t initial) {
  // The old pointer is compared below but not dereferenced, so the button it names may already be
  // gone.
  Widget_Button *was = shown_ && index_ < items_.size() ? items_[index_] : nullptr;
  items_ = std::move(items);
  initial_ = initial < items_.size() ? initial : 0;
  index_ = initial_;
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i] == was) index_ = i;
  // When the focused button has left the list, the focus hides instead of jumping to another; the
  // next move key shows it at initial_.
  if (items_.empty() || (was && items_[index_] != was)) shown_ = false;
}

Widget_Focus::Action Widget_Focus::on_key(const Key_Event &event) {
  const int sym = event.sym;
  const bool choose = sym == Key::Return || sym == Key::Space || sym == Key::KPEnter;
  if (!event.pressed) {
    // Just the key armed by the latest press counts: with Return down and then Escape down,
    // releasing Return does nothing.
    if (sym != armed_ || sym == 0) return Action::None;
    // Disarmed before activate(), so hooks that call back into this object find no key pending.
    armed_ = 0;
    if (sym == Key::Escape) return Action::Back;
    Widget_Button *button = focused();
    if (!button) return Action::None;
    button->activate();
    return Action::Chosen;
  }
  if (sym == Key::Escape) {
    armed_ = sym;
    return Action::None;
  }
  if (choose) {
    // With no focus showing nothing is armed, so Return cannot choose a button that is not marked.
    armed_ = focused() ? sym : 0;
    return Action::None;
  }
  // Tab goes in the list's order; the arrows to the nearest button that way,
  // else round the list.
  int step = 0, dx = 0, dy = 0;
  // Tab leaves dx and dy at zero, which makes nearest() return nothing and the list order apply.
  if (sym == Key::Tab)
    step = event.mod & Mod::Shift ? -1 : 1;
  else if (sym == Key::Down || sym == Key::Up)
    dy = step = sym == Key::Down ? 1 : -1;
  else if (sym == Key::Right || sym == Key::Left) {
    dx = step = sym == Key::Right ? 1 : -1;
    // focused() is null while the focus is hidden, so a first arrow shows the focus before it can
    // change a value.
    if (Widget_Button *button = focused(); button && button->on_step(dx)) return Action::Moved;
  }
  if (step == 0 || items_.empty()) return Action::None;
  if (!shown_) {
    // The first move only shows where the focus is.
    shown_ = true;
    return Action::Moved;
  }
  if (const std::optional<std::size_t> next = nearest(dx, dy)) {
    index_ = *next;
    return Action::Moved;
  }
  const std::size_t n = items_.size();
  // Adding n - 1 steps back without going below zero in unsigned arithmetic: with n = 4, index 0
  // goes to (0 + 3) % 4 = 3.
  index_ = (index_ + (step > 0 ? 1 : n - 1)) % n;
  return Action::Moved;
}

std::optional<std::size_t> Widget_Focus::nearest(int dx, int dy) const {
  if ((dx == 0 && dy == 0) || index_ >= items_.size()) return std::nullopt;
  const auto centre = [](const Widget_Button &b) {
    return Point2f((b.upper_left.x + b.lower_right.x) / 2.0f, (b.upper_left.y + b.lower_right.y) / 2.0f);
  };
  const Widget_Button &from = *items_[index_];
  const Point2f c = centre(from);
  std::optional<std::size_t> best;
  float best_score = 0.0f;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (i == index_) continue;
    const Widget_Button &to = *items_[i];
    // Wholly beyond the focused button's edge on that side.
    const bool beyond = dx > 0   ? to.upper_left.x >= from.lower_right.x - 1.0f
                        : dx < 0 ? to.lower_right.x <= from.upper_left.x + 1.0f
                        : dy > 0 ? to.upper_left.y >= from.lower_right.y - 1.0f
                                 : to.lower_right.y <= from.upper_left.y + 1.0f;
    if (!beyond) continue;
    const Point2f t = centre(to);
    const float along = std::fabs(dx != 0 ? t.x - c.x : t.y - c.y);
    const float across = std::fabs(dx != 0 ? t.y - c.y : t.x - c.x);
    // Sideways distance counts double, favouring buttons in line: one 100 away and level scores
    // 100, one 60 away but 30 off scores 120 and loses. On a tie the earlier in the list stays.
    const float score = along + 2.0f * across;
    if (!best || score < best_score) {
      best = i;
      best_score = score;
    }
  }
  return best;
}

// Moves the index without showing the focus, so a later move key reveals it at the button last
// under the pointer.
void Widget_Focus::on_mouse_motion(const Point2i &pos) {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i]->is_inside(pos)) index_ = i;
}

Widget_Button *Widget_Focus::focused() const {
  return shown_ && index_ < items_.size() ? items_[index_] : nullptr;
}

void Widget_Focus::focus(Widget_Button *button) {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i] == button) {
      index_ = i;
      shown_ = true;
    }
}

// Dropping armed_ makes the release of a key pressed before hiding do nothing.
void Widget_Focus::hide() {
  shown_ = false;
  index_ = initial_;
  armed_ = 0;
}

void Widget_Focus::render() const {
  const Widget_Button *button = focused();
  if (!button) return;
  const Color colour =
      get_Colors().contains("yellow") ? get_Colors()["yellow"] : Color(1.0f, 1.0f, 0.9f, 0.3f);
  constexpr float gap = 2.0f, width = 3.0f;
  // The frame grows outward: for a button from x 100 to 200 its outer edges are at 95 and 205, its
  // inner ones at 98 and 202.
  const Point2f a(button->upper_left.x - gap - width, button->upper_left.y - gap - width);
  const Point2f b(button->lower_right.x + gap + width, button->lower_right.y + gap + width);
  Video &video = get_Video();
  video.render_rectangle(a, Point2f(b.x, a.y + width), colour);
  video.render_rectangle(Point2f(a.x, b.y - width), b, colour);
  // The side strips stop short of the top and bottom ones, so a translucent colour is not drawn
  // twice at the corners.
  video.render_rectangle(Point2f(a.x, a.y + width), Point2f(a.x + width, b.y - width), colour);
  video.render_rectangle(Point2f(b.x - width, a.y + width), Point2f(b.x, b.y - width), colour);
}

const Gamepad_Keys &menu_gamepad_keys() {
  // Built on first use and kept for the program's life, so the pointer gamepad_keys() hands out
  // stays valid.
  static const Gamepad_Keys keys = [] {
    Gamepad_Keys k;
    k.left = Key::Left;
    k.right = Key::Right;
    k.up = Key::Up;
    k.down = Key::Down;
    k.south = Key::Return;
    k.start = Key::Return;
    k.east = Key::Escape;
    k.back = Key::Escape;
    return k;
  }();
  return keys;
}

const Gamepad_Keys *Menu_Gamestate::gamepad_keys() const {
  return &menu_gamepad_keys();
}

Input_Scope Menu_Gamestate::input_scope() const {
  return Input_Scope::Menu;
}

} // namespace Zeni
