#include "play/OptionsState.h"

#include "engine/Databases.h"
#include "engine/Preferences.h"
#include "engine/Translate.h"
#include "engine/Video.h"

#include <algorithm>

using Zeni::Action;
using Zeni::Point2f;

namespace {

constexpr float rowLeft = 110.0f, rowRight = 690.0f;
constexpr float rowTop = 125.0f, rowHeight = 42.0f, rowGap = 8.0f;
// The binding pages: a label, then the key's cell, then the button's.
constexpr float cellTop = 150.0f, cellHeight = 36.0f, cellGap = 6.0f;
constexpr float keyLeft = 370.0f, keyRight = 520.0f, padLeft = 530.0f, padRight = 690.0f;
constexpr float resetTop = 455.0f, resetBottom = 495.0f;
constexpr float messageY = 505.0f;

Point2f rowCorner(int row, bool bottom) {
  const float y = rowTop + static_cast<float>(row) * (rowHeight + rowGap);
  return bottom ? Point2f(rowRight, y + rowHeight) : Point2f(rowLeft, y);
}

std::vector<Action> actionsOf(Zeni::Input_Scope scope) {
  std::vector<Action> out;
  for (const Zeni::Action_Info &info : Zeni::all_actions())
    if (info.scope == scope) out.push_back(info.action);
  return out;
}

// The row an action has on its page.
int rowOf(Action action) {
  const std::vector<Action> same = actionsOf(Zeni::action_info(action).scope);
  return static_cast<int>(std::find(same.begin(), same.end(), action) - same.begin());
}

std::string sizeText(const Zeni::Point2i &size) {
  return std::to_string(size.x) + " \u00d7 " + std::to_string(size.y);
}

std::string actionLabel(Action action) {
  return Zeni::tr(Zeni::action_info(action).label);
}

// Nothing but the buttons' own events: while a button is awaited.
const Zeni::Gamepad_Keys noKeys{};

} // namespace

OptionsState::OptionsState() : MenuScreen(Zeni::tr("Options")) {
  const char *const tabNames[pageCount] = {
      // TRANSLATORS: a tab of the options; fits 140 px in titleButton.
      Zeni::tr_noop("Video"),
      // TRANSLATORS: a tab of the options; fits 140 px in titleButton.
      Zeni::tr_noop("Audio"),
      // TRANSLATORS: a tab of the options (the game's keys); fits 140 px in titleButton.
      Zeni::tr_noop("Controls"),
      // TRANSLATORS: a tab of the options (the menus' keys); fits 140 px in titleButton.
      Zeni::tr_noop("Menu keys"),
      // TRANSLATORS: a tab of the options (help to finish the game); fits 140 px in titleButton.
      Zeni::tr_noop("Assists"),
  };
  for (std::size_t i = 0; i < pageCount; ++i) {
    const float left = 22.0f + static_cast<float>(i) * 152.0f;
    tabs[i] = std::make_unique<Button>(Point2f(left, 62.0f), Point2f(left + 148.0f, 100.0f),
                                       Zeni::tr(tabNames[i]), [this, i] { showPage(static_cast<Page>(i)); });
  }

  const Zeni::Settings &s = Zeni::get_settings();
  // TRANSLATORS: a setting that is off or on.
  const std::vector<std::string> offOn = {Zeni::tr("Off"), Zeni::tr("On")};
  // TRANSLATORS: an option, its value at the right; fits 280 px in titleButton.
  fullscreen = std::make_unique<Zeni::Widget_Choice>(
      rowCorner(0, false), rowCorner(0, true), Zeni::tr("Fullscreen"), offOn, Zeni::is_fullscreen() ? 1 : 0,
      [](std::size_t i) { Zeni::set_fullscreen(i == 1); });
  scaling = std::make_unique<Zeni::Widget_Choice>(
      // TRANSLATORS: an option, its value at the right; fits 280 px in titleButton.
      rowCorner(1, false), rowCorner(1, true), Zeni::tr("Scaling"),
      // TRANSLATORS: how the picture is scaled; fits 250 px in titleButton.
      std::vector<std::string>{Zeni::tr("Smooth"), Zeni::tr("Sharp (whole multiples)")},
      s.integer_scaling ? 1 : 0, [](std::size_t i) { Zeni::set_integer_scaling(i == 1); });
  sizes_ = Zeni::window_size_presets();
  const Zeni::Point2i now = Zeni::windowed_size();
  if (std::find(sizes_.begin(), sizes_.end(), now) == sizes_.end()) sizes_.insert(sizes_.begin(), now);
  std::vector<std::string> sizeTexts;
  for (const Zeni::Point2i &size : sizes_) sizeTexts.push_back(sizeText(size));
  windowSize = std::make_unique<Zeni::Widget_Choice>(
      // TRANSLATORS: an option, its value at the right; fits 280 px in titleButton.
      rowCorner(2, false), rowCorner(2, true), Zeni::tr("Window size"), sizeTexts,
      static_cast<std::size_t>(std::find(sizes_.begin(), sizes_.end(), now) - sizes_.begin()),
      [this](std::size_t i) { Zeni::set_window_size(sizes_[i].x, sizes_[i].y); });

  // TRANSLATORS: an option, its value at the right; fits 280 px in titleButton.
  music = std::make_unique<Zeni::Widget_Slider>(rowCorner(0, false), rowCorner(0, true), Zeni::tr("Music"),
                                                s.music_volume, [this](int) { setSound(); });
  // TRANSLATORS: an option, its value at the right; fits 280 px in titleButton.
  effects = std::make_unique<Zeni::Widget_Slider>(rowCorner(1, false), rowCorner(1, true),
                                                  Zeni::tr("Effects"), s.effects_volume, [this](int) {
                                                    setSound();
                                                    playTestSound();
                                                  });
  // TRANSLATORS: an option, its value at the right; fits 280 px in titleButton.
  sound = std::make_unique<Zeni::Widget_Choice>(rowCorner(2, false), rowCorner(2, true), Zeni::tr("Sound"),
                                                std::vector<std::string>{Zeni::tr("On"), Zeni::tr("Muted")},
                                                s.muted ? 1 : 0, [this](std::size_t) { setSound(); });
  testSound =
      std::make_unique<Button>(Point2f(290.0f, rowCorner(3, false).y), Point2f(510.0f, rowCorner(3, true).y),
                               // TRANSLATORS: a button; fits 210 px in titleButton.
                               Zeni::tr("Play a test sound"), [this] { playTestSound(); });

  for (const Zeni::Action_Info &info : Zeni::all_actions()) {
    const float top = cellTop + static_cast<float>(rowOf(info.action)) * (cellHeight + cellGap);
    auto &cells = cells_[static_cast<std::size_t>(info.action)];
    const Action action = info.action;
    cells[0] = std::make_unique<Button>(Point2f(keyLeft, top), Point2f(keyRight, top + cellHeight), "",
                                        [this, action] { startCapture(action, false); });
    cells[1] = std::make_unique<Button>(Point2f(padLeft, top), Point2f(padRight, top + cellHeight), "",
                                        [this, action] { startCapture(action, true); });
  }
  resetControls = std::make_unique<Button>(Point2f(290.0f, resetTop), Point2f(510.0f, resetBottom),
                                           // TRANSLATORS: a button; fits 210 px in titleButton.
                                           Zeni::tr("Reset to defaults"),
                                           [this] { resetBindings(Zeni::Input_Scope::Play); });
  resetMenuKeys = std::make_unique<Button>(Point2f(290.0f, resetTop), Point2f(510.0f, resetBottom),
                                           Zeni::tr("Reset to defaults"),
                                           [this] { resetBindings(Zeni::Input_Scope::Menu); });
  // TRANSLATORS: give the key to the action chosen and the other action its old key; fits 130 px in
  // titleButton.
  swapButton = std::make_unique<Button>(Point2f(250.0f, resetTop), Point2f(390.0f, resetBottom),
                                        Zeni::tr("Swap"), [this] { resolveConflict(true); });
  // TRANSLATORS: leave both actions' keys as they were; fits 130 px in titleButton.
  keepButton = std::make_unique<Button>(Point2f(410.0f, resetTop), Point2f(550.0f, resetBottom),
                                        Zeni::tr("Keep"), [this] { resolveConflict(false); });

  const std::vector<std::string> speeds = {"100 %", "75 %", "50 %"};
  const int speedIndex = s.assists.game_speed == 50 ? 2 : s.assists.game_speed == 75 ? 1 : 0;
  // TRANSLATORS: an option, its value at the right; fits 280 px in titleButton.
  gameSpeed =
      std::make_unique<Zeni::Widget_Choice>(rowCorner(0, false), rowCorner(0, true), Zeni::tr("Game speed"),
                                            speeds, static_cast<std::size_t>(speedIndex), [](std::size_t i) {
                                              Zeni::Assists a = Zeni::get_settings().assists;
                                              a.game_speed = i == 2 ? 50 : i == 1 ? 75 : 100;
                                              Zeni::set_assists(a);
                                            });
  invulnerable = std::make_unique<Zeni::Widget_Choice>(
      rowCorner(1, false), rowCorner(1, true),
      // TRANSLATORS: an option, its value at the right; fits 280 px in titleButton.
      Zeni::tr("Invulnerable"), offOn, s.assists.invulnerable ? 1 : 0, [](std::size_t i) {
        Zeni::Assists a = Zeni::get_settings().assists;
        a.invulnerable = i == 1;
        Zeni::set_assists(a);
      });
  wideLeap = std::make_unique<Zeni::Widget_Choice>(
      // TRANSLATORS: an option, its value at the right; fits 280 px in titleButton.
      rowCorner(2, false), rowCorner(2, true), Zeni::tr("Leap reach"),
      std::vector<std::string>{Zeni::tr("Normal"), Zeni::tr("Wide")}, s.assists.wide_leap ? 1 : 0,
      [](std::size_t i) {
        Zeni::Assists a = Zeni::get_settings().assists;
        a.wide_leap = i == 1;
        Zeni::set_assists(a);
      });

  refreshBindings();
  showPage(Page::Video);
}

OptionsState::~OptionsState() = default;

OptionsState::Button &OptionsState::bindingCell(Action action, int column) {
  return *cells_[static_cast<std::size_t>(action)][column == 0 ? 0 : 1];
}

std::vector<Zeni::Widget_Button *> OptionsState::pageWidgets(Page page) {
  switch (page) {
  case Page::Video:
    return {fullscreen.get(), scaling.get(), windowSize.get()};
  case Page::Audio:
    return {music.get(), effects.get(), sound.get(), testSound.get()};
  case Page::Controls:
  case Page::Menu_Keys: {
    std::vector<Zeni::Widget_Button *> out;
    for (const Action action :
         actionsOf(page == Page::Controls ? Zeni::Input_Scope::Play : Zeni::Input_Scope::Menu)) {
      out.push_back(&bindingCell(action, 0));
      out.push_back(&bindingCell(action, 1));
    }
    out.push_back(page == Page::Controls ? resetControls.get() : resetMenuKeys.get());
    return out;
  }
  case Page::Assists:
    return {gameSpeed.get(), invulnerable.get(), wideLeap.get()};
  }
  return {};
}

void OptionsState::showPage(Page page) {
  if (capture_ != Capture::None) endCapture("");
  page_ = page;
  message_.clear();
  refresh();
}

void OptionsState::refresh() {
  Zeni::Widget_Button *was = focus.focused();
  std::vector<Zeni::Widget_Button *> widgets;
  for (std::size_t i = 0; i < pageCount; ++i) {
    tabs[i]->selected = static_cast<std::size_t>(page_) == i;
    widgets.push_back(tabs[i].get());
  }
  for (Zeni::Widget_Button *w : pageWidgets(page_))
    if (capture_ != Capture::Conflict || (w != resetControls.get() && w != resetMenuKeys.get()))
      widgets.push_back(w);
  if (capture_ == Capture::Conflict) {
    widgets.push_back(swapButton.get());
    widgets.push_back(keepButton.get());
  }
  setWidgets(widgets, static_cast<std::size_t>(page_));
  if (capture_ == Capture::Conflict) {
    // Only the answer can be chosen until it is given.
    focus.set_items({swapButton.get(), keepButton.get()});
    focus.focus(swapButton.get());
  } else if (was) {
    focus.focus(was);
  }
}

void OptionsState::refreshBindings() {
  const Zeni::Bindings &b = Zeni::get_settings().bindings;
  for (const Zeni::Action_Info &info : Zeni::all_actions()) {
    for (int column : {0, 1})
      if (!bindingCell(info.action, column).is_hovered())
        bindingCell(info.action, column).set_bg_color(Zeni::get_Colors()["white"]);
    bindingCell(info.action, 0).text = Zeni::key_label(Zeni::binding_of(b, info.action).key);
    bindingCell(info.action, 1).text = Zeni::button_label(Zeni::binding_of(b, info.action).button);
  }
}

void OptionsState::setSound() {
  Zeni::set_sound(music->value(), effects->value(), sound->index() == 1);
}

void OptionsState::playTestSound() {
  testSource_.set_buffer(Zeni::get_Sounds().contains("HealthPack") ? "HealthPack" : "Click");
  testSource_.play();
}

void OptionsState::startCapture(Action action, bool button) {
  capture_ = button ? Capture::Button : Capture::Key;
  capturing_ = action;
  capturingButton_ = button;
  Button &cell = bindingCell(action, button ? 1 : 0);
  cell.text = "...";
  // TRANSLATORS: {0} is an action; {0} as "Leap / leave host"; fits 780 px in titleButton.
  const std::string forButton = Zeni::tr("Press the gamepad button for {0} (Back: cancel)");
  // TRANSLATORS: {0} is an action; {0} as "Leap / leave host"; fits 780 px in titleButton.
  const std::string forKey = Zeni::tr("Press the key for {0} (Escape: cancel)");
  message_ = Zeni::fill(button ? forButton : forKey, {actionLabel(action)});
}

void OptionsState::endCapture(const std::string &message) {
  const bool wasConflict = capture_ == Capture::Conflict;
  Button &cell = bindingCell(capturing_, capturingButton_ ? 1 : 0);
  capture_ = Capture::None;
  message_ = message;
  refreshBindings();
  if (wasConflict) {
    refresh();
    focus.focus(&cell);
  }
}

void OptionsState::offer(int value) {
  Zeni::Bindings b = Zeni::get_settings().bindings;
  const Action action = capturing_;
  const std::string refused = capturingButton_ ? Zeni::unbindable_button(value) : Zeni::unbindable_key(value);
  if (!refused.empty()) {
    // TRANSLATORS: {0} is why the key or button cannot be bound; {0} as "the Guide button belongs to the
    // system"; fits 780 px in titleButton.
    endCapture(Zeni::fill(Zeni::tr("Not bound: {0}."), {refused}));
    return;
  }
  const std::optional<Action> other =
      capturingButton_ ? Zeni::button_taken(b, action, value) : Zeni::key_taken(b, action, value);
  const std::string name = capturingButton_ ? Zeni::button_label(value) : Zeni::key_label(value);
  if (other) {
    offered_ = value;
    capture_ = Capture::Conflict;
    bindingCell(action, capturingButton_ ? 1 : 0).text = name;
    bindingCell(action, capturingButton_ ? 1 : 0).set_bg_color(Zeni::get_Colors()["red"]);
    bindingCell(*other, capturingButton_ ? 1 : 0).set_bg_color(Zeni::get_Colors()["red"]);
    // TRANSLATORS: {0} is a key or button, {1} the action that has it; {0} as "Right Shift"; {1} as
    // "Leap / leave host"; fits 780 px in titleButton.
    message_ =
        Zeni::fill(Zeni::tr("{0} is already {1}. Swap them, or keep both?"), {name, actionLabel(*other)});
    refresh();
    return;
  }
  if (capturingButton_)
    Zeni::bind_button(b, action, value);
  else
    Zeni::bind_key(b, action, value);
  Zeni::set_bindings(b);
  // TRANSLATORS: {0} is an action, {1} the key or button it now has.
  endCapture(Zeni::fill(Zeni::tr("{0}: {1}"), {actionLabel(action), name}));
}

void OptionsState::resolveConflict(bool swap) {
  if (capture_ != Capture::Conflict) return;
  Zeni::Bindings b = Zeni::get_settings().bindings;
  const Action action = capturing_;
  const std::optional<Action> other =
      capturingButton_ ? Zeni::button_taken(b, action, offered_) : Zeni::key_taken(b, action, offered_);
  if (!swap || !other) {
    // TRANSLATORS: fits 780 px in titleButton.
    endCapture(Zeni::tr("Kept as they were."));
    return;
  }
  if (capturingButton_)
    Zeni::bind_button(b, action, offered_);
  else
    Zeni::bind_key(b, action, offered_);
  Zeni::set_bindings(b);
  const Zeni::Binding &moved = Zeni::binding_of(b, *other);
  // TRANSLATORS: {0} and {2} are actions, {1} and {3} the keys or buttons they now have; {0} as "Walk
  // right"; {2} as "Walk left"; {1} as "Right Shift"; {3} as "Left Shift"; fits 780 px in titleButton.
  endCapture(Zeni::fill(Zeni::tr("Swapped: {0} {1}, {2} {3}"),
                        {actionLabel(action),
                         capturingButton_ ? Zeni::button_label(offered_) : Zeni::key_label(offered_),
                         actionLabel(*other),
                         capturingButton_ ? Zeni::button_label(moved.button) : Zeni::key_label(moved.key)}));
}

void OptionsState::resetBindings(Zeni::Input_Scope scope) {
  Zeni::Bindings b = Zeni::get_settings().bindings;
  const Zeni::Bindings defaults = Zeni::default_bindings();
  for (const Zeni::Action_Info &info : Zeni::all_actions())
    if (info.scope == scope) Zeni::binding_of(b, info.action) = Zeni::binding_of(defaults, info.action);
  Zeni::set_bindings(b);
  refreshBindings();
  // TRANSLATORS: fits 780 px in titleButton.
  message_ = Zeni::tr("Back to the defaults.");
}

Zeni::Input_Scope OptionsState::input_scope() const {
  return capture_ == Capture::Key || capture_ == Capture::Button ? Zeni::Input_Scope::Raw
                                                                 : Zeni::Input_Scope::Menu;
}

const Zeni::Gamepad_Keys *OptionsState::gamepad_keys() const {
  return capture_ == Capture::Key || capture_ == Capture::Button ? &noKeys
                                                                 : Zeni::Menu_Gamestate::gamepad_keys();
}

void OptionsState::on_key(const Zeni::Key_Event &event) {
  if (capture_ == Capture::Key || capture_ == Capture::Button) {
    if (!event.pressed) return;
    if (event.sym == Zeni::Key::Escape) {
      endCapture(Zeni::tr("Nothing changed."));
      return;
    }
    if (capture_ == Capture::Key) offer(event.sym);
    return;
  }
  if (capture_ == Capture::Conflict) {
    // Escape keeps, as the east button does.
    if (focus.on_key(event) == Zeni::Widget_Focus::Action::Back) resolveConflict(false);
    return;
  }
  MenuScreen::on_key(event);
  // A tab shows its page as soon as the focus reaches it.
  for (std::size_t i = 0; i < pageCount; ++i)
    if (focus.focused() == tabs[i].get() && page_ != static_cast<Page>(i)) showPage(static_cast<Page>(i));
}

void OptionsState::on_pad_button(int, int button, bool pressed) {
  if (!pressed || (capture_ != Capture::Key && capture_ != Capture::Button)) return;
  if (button == Zeni::Pad::Back) {
    endCapture(Zeni::tr("Nothing changed."));
    return;
  }
  if (capture_ == Capture::Button) offer(button);
}

void OptionsState::on_mouse_button(const Zeni::Mouse_Button_Event &event) {
  // A click anywhere gives up waiting for a key.
  if ((capture_ == Capture::Key || capture_ == Capture::Button) && event.pressed) {
    endCapture(Zeni::tr("Nothing changed."));
    return;
  }
  if (capture_ == Capture::Conflict) {
    const Zeni::Point2i pos(event.x, event.y);
    swapButton->on_mouse_button(pos, event.pressed, event.button);
    if (capture_ == Capture::Conflict) keepButton->on_mouse_button(pos, event.pressed, event.button);
    return;
  }
  MenuScreen::on_mouse_button(event);
}

void OptionsState::renderContent() {
  const Zeni::Color white, yellow = Zeni::get_Colors()["yellow"];
  const Zeni::Font &font = Zeni::get_Fonts()["titleButton"];
  if (page_ == Page::Controls || page_ == Page::Menu_Keys) {
    // TRANSLATORS: a column heading; fits 150 px in titleButton.
    font.render_text(Zeni::tr("Keyboard"), Point2f((keyLeft + keyRight) / 2.0f, cellTop - 28.0f), yellow,
                     Zeni::Justify::Center);
    // TRANSLATORS: a column heading; fits 150 px in titleButton.
    font.render_text(Zeni::tr("Gamepad"), Point2f((padLeft + padRight) / 2.0f, cellTop - 28.0f), yellow,
                     Zeni::Justify::Center);
    for (const Action action :
         actionsOf(page_ == Page::Controls ? Zeni::Input_Scope::Play : Zeni::Input_Scope::Menu)) {
      const float top = cellTop + static_cast<float>(rowOf(action)) * (cellHeight + cellGap);
      Zeni::get_Video().render_rectangle(Point2f(rowLeft, top), Point2f(keyLeft - 6.0f, top + cellHeight),
                                         Zeni::Color(0.85f, 0.17f, 0.17f, 0.2f));
      font.render_text(actionLabel(action),
                       Point2f(rowLeft + 14.0f, top + cellHeight / 2.0f - font.get_text_height() / 2.0f),
                       white);
    }
    if (page_ == Page::Menu_Keys && message_.empty())
      // TRANSLATORS: fits 780 px in titleButton.
      drawLine(Zeni::tr("The arrows, Tab, Return, Space and Escape always work too."), messageY, white);
  } else if (page_ == Page::Assists) {
    // TRANSLATORS: fits 780 px in titleButton.
    drawLine(Zeni::tr("A run with an assist on is marked in the records."), rowCorner(3, false).y + 10.0f,
             white);
  } else if (page_ == Page::Video && Zeni::is_fullscreen()) {
    // TRANSLATORS: fits 780 px in titleButton.
    drawLine(Zeni::tr("The window size applies when the game leaves fullscreen."),
             rowCorner(3, false).y + 10.0f, white);
  }
  if (!message_.empty()) drawLine(message_, messageY, yellow);
}
