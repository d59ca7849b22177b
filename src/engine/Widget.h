// Mouse widgets in window pixels (y down): a coloured rectangle and buttons.
// A point is inside a button only strictly within its rectangle; only the
// left mouse button (1) counts. Owned by the screen that shows them.
#pragma once

#include "engine/Color.h"
#include "engine/Coordinate.h"

#include <string>

namespace Zeni {

class Widget_Rectangle_Color {
public:
  Widget_Rectangle_Color(const Point2f &upper_left, const Point2f &lower_right, const Color &color = Color());
  void render() const;

  Point2f upper_left;
  Point2f lower_right;
  Color color;
};

class Widget_Button {
public:
  Widget_Button(const Point2f &upper_left, const Point2f &lower_right);
  virtual ~Widget_Button();

  virtual void on_key(int sym, bool down);
  virtual void on_mouse_button(const Point2i &pos, bool down, int button);
  virtual void on_mouse_motion(const Point2i &pos);
  virtual void render() const;

  // Reactions, none by default.
  virtual void on_hover();        // pointer entered while not held
  virtual void on_unhover();      // pointer left while not held
  virtual void on_press();        // left press inside
  virtual void on_leave_held();   // pointer left while held
  virtual void on_reenter_held(); // pointer came back while held
  virtual void on_accept();       // left release inside while held
  virtual void on_reject();       // left release outside while held

  bool is_inside(const Point2i &pos) const;
  bool is_hovered() const { return hovered_; }
  bool is_held() const { return held_; }

  Point2f upper_left;
  Point2f lower_right;

private:
  bool hovered_ = false;
  bool held_ = false;
  bool held_inside_ = false;
  bool pressed_outside_ = false; // a left press began outside; motion ignored until release
};

// A button drawn as its background rectangle with its label centred on it.
class Text_Button : public Widget_Button {
public:
  Text_Button(const Point2f &upper_left, const Point2f &lower_right, const Color &background,
              const std::string &font, const std::string &text, const Color &text_color);
  ~Text_Button() override;

  void render() const override;

  // Replaces the background rectangle by one of the same corners in color.
  void set_bg_color(const Color &color);
  const Color &get_bg_color() const { return background.color; }

  Widget_Rectangle_Color background;
  std::string font;
  std::string text;
  Color text_color;
};

} // namespace Zeni
