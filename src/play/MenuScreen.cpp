/*
 * Draws a dimmed panel over the screen below and passes input to a list of widgets that it points
 * to but does not own. setWidgets alone changes that list and hands it to the focus as well; a
 * subclass calls it again when its page changes. Keys go through the focus, which reports when to
 * go back, while mouse events go to the widgets in turn. A button's action may replace the list or
 * leave the screen in the middle of an event.
 */
#include "play/MenuScreen.h"

#include "engine/Databases.h"
#include "engine/Translate.h"
#include "engine/Video.h"

#include <utility>

using Zeni::Point2f;

MenuScreen::Button::Button(const Point2f &upper_left, const Point2f &lower_right, const std::string &label,
                           std::function<void()> action)
    : Zeni::Text_Button(upper_left, lower_right, Zeni::Color(), "titleButton", label,
                        Zeni::Color(1.0f, 0.0f, 0.0f, 0.0f)),
      action_(std::move(action)) {}

void MenuScreen::Button::on_hover() {
  set_bg_color(Zeni::get_Colors()["red"]);
}

void MenuScreen::Button::on_unhover() {
  set_bg_color(Zeni::get_Colors()["white"]);
}

void MenuScreen::Button::on_press() {
  click_.set_buffer("Click");
  click_.play();
}

// A button made with an empty action can still be chosen; it then does nothing.
void MenuScreen::Button::on_accept() {
  if (action_) action_();
}

// The pointer wins over the selection: a selected button under it is drawn by the base class, in
// its hover colour.
void MenuScreen::Button::render() const {
  if (selected && !is_hovered()) {
    Zeni::get_Video().render_rectangle(upper_left, lower_right, Zeni::get_Colors()["green"]);
    const Zeni::Font &f = Zeni::get_Fonts()[font];
    f.render_text(text,
                  Point2f((upper_left.x + lower_right.x) / 2.0f,
                          (upper_left.y + lower_right.y) / 2.0f - f.get_text_height() / 2.0f),
                  text_color, Zeni::Justify::Center);
    return;
  }
  Zeni::Text_Button::render();
}

// The state on top at this moment is taken as the one to draw underneath, so construct the screen
// before pushing it.
MenuScreen::MenuScreen(std::string heading_)
    : heading(std::move(heading_)),
      // TRANSLATORS: leaves a menu screen; fits 140 px in titleButton.
      backButton(Point2f(325.0f, 540.0f), Point2f(475.0f, 585.0f), Zeni::tr("Back"), [this] { back(); }),
      below_(Zeni::get_Game().top_state()) {
  setWidgets({});
}

MenuScreen::~MenuScreen() = default;

// The pointers must stay valid until the next call. An empty list leaves just the back button.
void MenuScreen::setWidgets(std::vector<Zeni::Widget_Button *> widgets, std::size_t initial) {
  widgets_ = std::move(widgets);
  widgets_.push_back(&backButton);
  // The release of the click that changed the widgets reaches only some of
  // them: none may wait for it.
  for (Zeni::Widget_Button *widget : widgets_) widget->forget_press();
  focus.set_items(widgets_, initial);
}

void MenuScreen::back() {
  // Only from the top: a screen below must not be popped in its place.
  if (Zeni::get_Game().top_state().get() == this) Zeni::get_Game().pop_state();
}

void MenuScreen::drawLine(const std::string &text, float y, const Zeni::Color &colour) {
  const Zeni::Font &font = Zeni::get_Fonts()["titleButton"];
  std::string line, word;
  const auto flush = [&] {
    font.render_text(line, Point2f(400.0f, y), colour, Zeni::Justify::Center);
    y += font.get_text_height() + 2.0f;
    line.clear();
  };
  // Runs one step past the end, so that the last word is placed like the others.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != ' ') {
      word += text[i];
      continue;
    }
    const std::string longer = line.empty() ? word : line + " " + word;
    // A single word wider than 760 pixels is not broken: it gets a line of its own and runs over.
    if (!line.empty() && font.get_text_width(longer) > 760.0f) {
      flush();
      line = word;
    } else {
      line = longer;
    }
    word.clear();
  }
  if (!line.empty()) flush();
}

void MenuScreen::renderContent() {}

void MenuScreen::render() {
  Zeni::Video &video = Zeni::get_Video();
  // Held weakly, so the screen below may be gone; the panel is then drawn without a picture under
  // it.
  if (const Zeni::Gamestate below = below_.lock()) {
    below->render();
    // Back to window coordinates, whatever view the screen below drew with.
    video.set_2d();
  }
  video.render_rectangle(Point2f(0.0f, 0.0f), Point2f(800.0f, 600.0f),
                         Zeni::Color(0.93f, 0.04f, 0.04f, 0.07f));
  // The heading's own band: what the screen below has up there stays out of it.
  video.render_rectangle(Point2f(0.0f, 0.0f), Point2f(800.0f, 56.0f),
                         Zeni::Color(0.85f, 0.04f, 0.04f, 0.07f));
  const Zeni::Font &title = Zeni::get_Fonts()["gameInfo"];
  title.render_text(heading, Point2f(400.0f, 22.0f), Zeni::get_Colors()["green"], Zeni::Justify::Center);
  renderContent();
  for (const Zeni::Widget_Button *widget : widgets_) widget->render();
  focus.render();
}

void MenuScreen::on_key(const Zeni::Key_Event &event) {
  if (focus.on_key(event) == Zeni::Widget_Focus::Action::Back) back();
}

void MenuScreen::on_mouse_motion(const Zeni::Mouse_Motion_Event &event) {
  const Zeni::Point2i pos(event.x, event.y);
  // A copy: a widget may change the list (a new page).
  const std::vector<Zeni::Widget_Button *> widgets = widgets_;
  for (Zeni::Widget_Button *widget : widgets) widget->on_mouse_motion(pos);
  focus.on_mouse_motion(pos);
}

void MenuScreen::on_mouse_button(const Zeni::Mouse_Button_Event &event) {
  const Zeni::Point2i pos(event.x, event.y);
  // Also a copy, kept to compare against: once an action has called setWidgets, the rest of the
  // old list must not get this click.
  const std::vector<Zeni::Widget_Button *> widgets = widgets_;
  for (Zeni::Widget_Button *widget : widgets) {
    widget->on_mouse_button(pos, event.pressed, event.button);
    // Chosen: the screen may have gone or changed its widgets.
    if (widgets_ != widgets) break;
  }
}
