// The title menu: a full-window picture with four text buttons on its left
// (Play, Instructions, Level Editor, Quit) and the looping background music.
// Stays at the bottom of the state stack for the whole run. Window pixels,
// y down.
#pragma once

#include "engine/Events.h"
#include "engine/Gamestate.h"
#include "engine/Sound.h"
#include "engine/Widget.h"

#include <memory>
#include <string>

class EditorHistories;
class EditorNotices;
class FrameClock;
struct PlayClock;

class TitleState : public Zeni::Menu_Gamestate {
public:
  // A title button: white, font "titleButton", black label; red while the
  // pointer is over it.
  class Menu_Button : public Zeni::Text_Button {
  public:
    Menu_Button(const Zeni::Point2f &upper_left, const Zeni::Point2f &lower_right, const std::string &label);
    void on_hover() override;
    void on_unhover() override;
    // A click is heard as the button is pressed, before it acts.
    void on_press() override;

  private:
    Zeni::Sound_Source clickSound;
  };

  class Play_Button : public Menu_Button {
  public:
    Play_Button();
    void on_accept() override;
  };

  class Instructions_Button : public Menu_Button {
  public:
    Instructions_Button();
    void on_accept() override;
  };

  class Editor_Button : public Menu_Button {
  public:
    Editor_Button();
    void on_accept() override;
  };

  class Quit_Button : public Menu_Button {
  public:
    Quit_Button();
    void on_accept() override;
  };

  // Beside the four: above Play, the highest level reached (shown once it
  // is beyond level 1); top right, the level choice, the records and the
  // options.
  class Continue_Button : public Menu_Button {
  public:
    Continue_Button();
    void on_accept() override;
    int level = 1;
  };

  class Levels_Button : public Menu_Button {
  public:
    Levels_Button();
    void on_accept() override;
  };

  class Records_Button : public Menu_Button {
  public:
    Records_Button();
    void on_accept() override;
  };

  class Options_Button : public Menu_Button {
  public:
    Options_Button();
    void on_accept() override;
  };

  TitleState();
  ~TitleState() override;

  // Back on top after a boss fight, the menu's own music plays again.
  void perform_logic() override;
  void render() override;
  void on_key(const Zeni::Key_Event &event) override;
  void on_mouse_motion(const Zeni::Mouse_Motion_Event &event) override;
  void on_mouse_button(const Zeni::Mouse_Button_Event &event) override;
  std::string trace_label() const override { return "TitleState"; }
  // Lends what is kept for the whole run to the play state or editor pushed
  // over the menu: their frame clocks, and where an editor tells how leaving
  // it went.
  void on_covered() override;
  // The same for a state pushed over a screen of the menu's (the level
  // choice), and the level choice for an editor's Ctrl+O.
  void lendTo(const Zeni::Gamestate &cover);
  // A level file dropped on the window opens in the level choice.
  void on_drop_file(const std::string &path) override;
  // Back on top: the progress may have grown.
  void on_uncovered() override;

  // Constructed in this order, destroyed in the reverse.
  Play_Button playButton;
  Instructions_Button instructionsButton;
  Editor_Button editorButton;
  Quit_Button quitButton;
  // Clear of the four and of the title picture's moon, lettering and figures.
  Continue_Button continueButton;
  Levels_Button levelsButton;
  Records_Button recordsButton;
  Options_Button optionsButton;
  // Continue is there once a level beyond the first is reached.
  bool continueShown() const { return continueShown_; }
  // The keyboard's and gamepad's way through the buttons.
  Zeni::Widget_Focus focus;

private:
  // Reads the progress: whether Continue shows, and the focus's buttons.
  void refreshProgress();
  // Under Continue: the picture's panel of the four, carried up to it.
  void renderContinueBacking() const;
  bool continueShown_ = false;
  std::shared_ptr<PlayClock> playClock_;
  std::shared_ptr<FrameClock> editorClock_;
  // What the last editor left ended with ("Saved", or where the edits went).
  std::shared_ptr<EditorNotices> editorLeft_;
  // Each level's undo history, for every visit to the editor.
  std::shared_ptr<EditorHistories> editorHistories_;
};
