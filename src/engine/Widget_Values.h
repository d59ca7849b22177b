// Widgets that hold a value, for option screens: a row with a label and a
// value chosen from a list, and a row with a slider. Both are buttons of the
// focus (engine/Widget.h): Left and Right change the value while focused, a
// click or choosing changes it too. Window pixels, y down.
#pragma once

#include "engine/Color.h"
#include "engine/Widget.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace Zeni {

// How a value row looks: its label left in label_color, its value right in
// value_color, over background (hover_background under the pointer).
struct Row_Style {
  std::string font = "titleButton";
  Color label_color{1.0f, 1.0f, 1.0f, 1.0f};
  Color value_color{1.0f, 1.0f, 0.94f, 0.29f};
  Color background{0.85f, 0.17f, 0.17f, 0.2f};
  Color hover_background{0.9f, 0.3f, 0.3f, 0.36f};
};

class Widget_Row : public Widget_Button {
public:
  Widget_Row(const Point2f &upper_left, const Point2f &lower_right, std::string label, Row_Style style);
  void render() const override;

  std::string label;
  Row_Style style;

protected:
  // Draws the background and the label; the value is the subclass's.
  void render_row() const;
};

// A value from a list; Left and Right step through it (round the ends), a
// click or choosing takes the next one. changed is called with the new index.
class Widget_Choice : public Widget_Row {
public:
  Widget_Choice(const Point2f &upper_left, const Point2f &lower_right, std::string label,
                std::vector<std::string> values, std::size_t index, std::function<void(std::size_t)> changed,
                Row_Style style = {});

  bool on_step(int direction) override;
  void on_accept() override;
  void render() const override;

  void set_index(std::size_t index) { index_ = index < values.size() ? index : 0; }
  std::size_t index() const { return index_; }

  std::vector<std::string> values;

private:
  std::function<void(std::size_t)> changed_;
  std::size_t index_;
};

// A whole number from low to high, shown as a bar with the number and a unit
// after it; Left and Right move it by step; a press on the bar, or a drag
// along it, sets it where the pointer is.
class Widget_Slider : public Widget_Row {
public:
  Widget_Slider(const Point2f &upper_left, const Point2f &lower_right, std::string label, int value,
                std::function<void(int)> changed, Row_Style style = {});

  bool on_step(int direction) override;
  void on_mouse_button(const Point2i &pos, bool down, int button) override;
  void on_mouse_motion(const Point2i &pos) override;
  void render() const override;

  void set_value(int value);
  int value() const { return value_; }
  // The bar's ends in window pixels.
  float bar_left() const;
  float bar_right() const;

  int low = 0;
  int high = 100;
  int step = 10;
  std::string unit = " %";

private:
  void take(int value);
  void follow(int x);

  std::function<void(int)> changed_;
  int value_;
  bool dragging_ = false;
};

} // namespace Zeni
