// Widgets in window pixels (y down): a coloured rectangle, buttons, and the
// keyboard and gamepad focus over a screen's buttons. A point is inside a
// button only strictly within its rectangle; only the left mouse button (1)
// counts. Owned by the screen that shows them.
#pragma once

#include "engine/Color.h"
#include "engine/Coordinate.h"
#include "engine/Events.h"
#include "engine/Gamestate.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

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

  // Chosen from the keyboard or a gamepad: a press and an accept, as a
  // click would give.
  virtual void activate();
  // Left (-1) or right (+1) while focused: true when the button takes it (a
  // slider, a choice); otherwise the focus moves.
  virtual bool on_step(int direction);

  bool is_inside(const Point2i &pos) const;
  bool is_hovered() const { return hovered_; }
  bool is_held() const { return held_; }
  // Forgets a left press under way (held, or begun outside): a button shown
  // anew must not wait for the release of a press it was not shown for.
  void forget_press();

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

// The keyboard and gamepad focus over a screen's buttons, in a fixed order.
// The arrows move it to the nearest button that way (round the list's ends
// when there is none), Tab and Shift+Tab on and back in the list; Return, Space and the keypad's Enter choose
// the focused button, Escape goes back. Nothing is focused until a move key is first pressed, so a screen
// used only with the mouse looks as it always did; the button the pointer enters takes the focus. Choosing
// and going back happen on the key's release, after a press this focus saw, so that neither the press nor the
// release of that key reaches the screen it opens or uncovers.
class Widget_Focus {
public:
  enum class Action { None, Moved, Chosen, Back };

  // The buttons in focus order; initial is focused first. The focus stays on
  // the same button when it is still there.
  void set_items(std::vector<Widget_Button *> items, std::size_t initial = 0);
  const std::vector<Widget_Button *> &items() const { return items_; }

  Action on_key(const Key_Event &event);
  void on_mouse_motion(const Point2i &pos);

  // The focused button; null while nothing is focused.
  Widget_Button *focused() const;
  void focus(Widget_Button *button); // shows the focus on it
  void hide();

  // A frame around the focused button, in the colour "yellow".
  void render() const;

private:
  // The nearest button wholly beyond the focused one's side (dx, dy).
  std::optional<std::size_t> nearest(int dx, int dy) const;

  std::vector<Widget_Button *> items_;
  std::size_t index_ = 0;
  std::size_t initial_ = 0;
  bool shown_ = false;
  int armed_ = 0; // the key whose release chooses or goes back
};

// What a gamepad stands for on a menu: the stick and the d-pad the arrows,
// south and Start Return, east and Back Escape.
const Gamepad_Keys &menu_gamepad_keys();

// A state used as a menu: the player's menu-move bindings apply to its keys,
// and a gamepad gives it the menu keys above.
class Menu_Gamestate : public Gamestate_Base {
public:
  const Gamepad_Keys *gamepad_keys() const override;
  Input_Scope input_scope() const override;
};

} // namespace Zeni
