// The Options screen, from the title menu or from a paused game (which stays
// paused under it): pages for Video (fullscreen, scaling, window size), Audio
// (music and effects volumes, a test sound, mute), Controls and Menu keys
// (every action with its key and gamepad button; choose one and press the new
// key or button; a key another action has is offered to swap or kept; a reset
// to the defaults) and Assists (game speed, invulnerability, a wider leap).
// Every change applies at once and is saved (engine/Preferences.h). Owned by
// the state stack; window pixels, y down.
#pragma once

#include "engine/Bindings.h"
#include "engine/Widget_Values.h"
#include "play/MenuScreen.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class OptionsState : public MenuScreen {
public:
  enum class Page { Video, Audio, Controls, Menu_Keys, Assists };
  static constexpr std::size_t pageCount = 5;

  OptionsState();
  ~OptionsState() override;

  void showPage(Page page);
  Page page() const { return page_; }

  void on_key(const Zeni::Key_Event &event) override;
  void on_pad_button(int which, int button, bool pressed) override;
  void on_mouse_button(const Zeni::Mouse_Button_Event &event) override;
  // While a key is awaited the keys come as they are, and a gamepad's
  // buttons only by their place.
  Zeni::Input_Scope input_scope() const override;
  const Zeni::Gamepad_Keys *gamepad_keys() const override;
  std::string trace_label() const override { return "OptionsState"; }

  // The binding cell of an action: its key (0) or its gamepad button (1).
  Button &bindingCell(Zeni::Action action, int column);
  // What the screen now says below the page (a prompt, a conflict, what changed).
  const std::string &message() const { return message_; }
  bool awaiting() const { return capture_ != Capture::None; }

  std::array<std::unique_ptr<Button>, pageCount> tabs;
  // Video
  std::unique_ptr<Zeni::Widget_Choice> fullscreen, scaling, windowSize;
  // Audio
  std::unique_ptr<Zeni::Widget_Slider> music, effects;
  std::unique_ptr<Zeni::Widget_Choice> sound;
  std::unique_ptr<Button> testSound;
  // Controls, Menu keys
  std::unique_ptr<Button> resetControls, resetMenuKeys;
  std::unique_ptr<Button> swapButton, keepButton;
  // Assists
  std::unique_ptr<Zeni::Widget_Choice> gameSpeed, invulnerable, wideLeap;

private:
  enum class Capture { None, Key, Button, Conflict };

  void renderContent() override;
  void refresh();
  void refreshBindings();
  void startCapture(Zeni::Action action, bool button);
  void endCapture(const std::string &message);
  void offer(int value);
  void resolveConflict(bool swap);
  void resetBindings(Zeni::Input_Scope scope);
  void setSound();
  void playTestSound();
  std::vector<Zeni::Widget_Button *> pageWidgets(Page page);

  Page page_ = Page::Video;
  std::vector<Zeni::Point2i> sizes_;
  // Per action: the key cell and the button cell.
  std::array<std::array<std::unique_ptr<Button>, 2>, Zeni::action_count> cells_;
  Capture capture_ = Capture::None;
  Zeni::Action capturing_ = Zeni::Action::Jump;
  bool capturingButton_ = false;
  int offered_ = 0;
  std::string message_;
  Zeni::Sound_Source testSource_;
};
