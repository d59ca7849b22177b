// A menu screen over the screen that opened it: that screen's picture,
// dimmed, under a heading and the screen's buttons and value rows. The
// keyboard and a gamepad move a focus through them (engine/Widget.h), the
// mouse works as on the title menu, and Escape, the east button or the
// screen's "Back" button go back to the screen below. Subclasses add their
// widgets. Owned by the state stack; window pixels, y down.
#pragma once

#include "engine/Events.h"
#include "engine/Gamestate.h"
#include "engine/Sound.h"
#include "engine/Widget.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class MenuScreen : public Zeni::Menu_Gamestate {
public:
  // A button of the title menu's kind (white, "titleButton", black label,
  // red under the pointer) that runs its action when chosen.
  class Button : public Zeni::Text_Button {
  public:
    Button(const Zeni::Point2f &upper_left, const Zeni::Point2f &lower_right, const std::string &label,
           std::function<void()> action);
    void on_hover() override;
    void on_unhover() override;
    void on_press() override;
    void on_accept() override;
    // Drawn green, as the page or entry now shown.
    bool selected = false;
    void render() const override;

  private:
    std::function<void()> action_;
    Zeni::Sound_Source click_;
  };

  explicit MenuScreen(std::string heading);
  ~MenuScreen() override;

  void render() override;
  void on_key(const Zeni::Key_Event &event) override;
  void on_mouse_motion(const Zeni::Mouse_Motion_Event &event) override;
  void on_mouse_button(const Zeni::Mouse_Button_Event &event) override;

  // Leaves the screen: the one below is on top again.
  virtual void back();

  std::string heading;
  Zeni::Widget_Focus focus;
  // At the bottom middle.
  Button backButton;

protected:
  // The widgets that get the input and are drawn, in this order (the focus
  // order too); the back button is always last.
  void setWidgets(std::vector<Zeni::Widget_Button *> widgets, std::size_t initial = 0);
  // Drawn over the panel, before the widgets.
  virtual void renderContent();
  // Text centred from y down in "titleButton", white unless told, broken
  // into lines at spaces to fit 760 pixels.
  static void drawLine(const std::string &text, float y, const Zeni::Color &colour = Zeni::Color());

private:
  std::vector<Zeni::Widget_Button *> widgets_;
  std::weak_ptr<Zeni::Gamestate_Base> below_;
};
