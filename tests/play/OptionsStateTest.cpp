// The options screen driven as a player drives it, through the engine's
// event queue: the keyboard's focus through the tabs and rows, the values
// that change at once (the mixer's volumes, the settings file), remapping a
// key and a gamepad button with a conflict swapped or kept, keys that cannot
// be bound, a reset, the mouse on rows and sliders, and the screen over a
// paused game, which stays paused under it.
#include "play/OptionsState.h"
#include "engine/Databases.h"
#include "engine/Preferences.h"
#include "engine/Video.h"
#include "play/LevelFile.h"
#include "play/PlayState.h"
#include "support/TestEnvironment.h"
#include "support/TinyAssets.h"
#include "support/WindowedEngine.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

using Zeni::Action;
using Zeni::Event;
namespace Key = Zeni::Key;

namespace {

const char *const quietLevel = "Test Player 100 500 Platform 400 600 2000 40 Platform Boss 5000 400 End";

// Presses and lets go of a key in one frame, headless or in a window.
struct Keys {
  std::function<void(const Event &)> send;
  std::function<void()> step;
  void press(int sym, int mod = 0) {
    send(Event::key_down(sym, mod));
    send(Event::key_up(sym, mod));
    step();
  }
};

// The options over a bare screen in a window, and a key pressed and let go.
struct OptionsWindow {
  velquor_test::WindowedEngine w;
  std::shared_ptr<OptionsState> state;
  explicit OptionsWindow(const std::function<void()> &before = {}) {
    if (before) before();
    Zeni::get_Game().push_state(std::make_shared<Zeni::Gamestate_Base>());
    state = std::make_shared<OptionsState>();
    Zeni::get_Game().push_state(state);
    w.step();
  }
  ~OptionsWindow() { Zeni::get_Game().clear(); }
  void press(SDL_Keycode key) {
    w.pushKey(key, true);
    w.pushKey(key, false);
    w.step();
  }
};

class OptionsHeadless : public ::testing::Test {
protected:
  OptionsHeadless() : engine(velquor_test::headlessOptions(), false, velquor_test::writeTinyAssets) {
    engine.push(std::make_shared<Zeni::Gamestate_Base>());
    auto state = std::make_shared<OptionsState>();
    options = state.get();
    engine.push(state);
    engine.step();
    keys = {[this](const Event &e) { engine.send(e); }, [this] { engine.step(); }};
  }
  ~OptionsHeadless() override { Zeni::get_Game().clear(); }

  velquor_test::HeadlessEngine engine;
  OptionsState *options = nullptr;
  Keys keys;
};

} // namespace

TEST_F(OptionsHeadless, TheFocusGoesThroughTheTabsAndRowsAndEachChangeAppliesAtOnce) {
  keys.press(Key::Down); // shows the focus on the Video tab
  EXPECT_EQ(options->focus.focused(), options->tabs[0].get());
  keys.press(Key::Right); // a tab shows its page when the focus reaches it
  EXPECT_EQ(options->page(), OptionsState::Page::Audio);
  keys.press(Key::Down);
  EXPECT_EQ(options->focus.focused(), options->music.get());
  keys.press(Key::Left);
  EXPECT_EQ(Zeni::get_settings().music_volume, 40);
  keys.press(Key::Right);
  keys.press(Key::Right);
  EXPECT_EQ(Zeni::get_settings().music_volume, 60);
  keys.press(Key::Down);
  keys.press(Key::Left);
  EXPECT_EQ(Zeni::get_settings().effects_volume, 90);
  keys.press(Key::Down);
  keys.press(Key::Return);
  EXPECT_TRUE(Zeni::get_settings().muted);

  // Assists, by the keyboard: the last tab.
  for (int i = 0; i < 3; ++i) keys.press(Key::Up);
  // The tab straight above.
  ASSERT_EQ(options->focus.focused(), options->tabs[2].get());
  keys.press(Key::Right);
  keys.press(Key::Right);
  ASSERT_EQ(options->page(), OptionsState::Page::Assists);
  keys.press(Key::Down);
  keys.press(Key::Right); // 75 %
  keys.press(Key::Right); // 50 %
  keys.press(Key::Down);
  keys.press(Key::Space);
  keys.press(Key::Down);
  keys.press(Key::Left);
  const Zeni::Assists &a = Zeni::get_settings().assists;
  EXPECT_EQ(a.game_speed, 50);
  EXPECT_TRUE(a.invulnerable);
  EXPECT_TRUE(a.wide_leap);

  // Escape goes back, on its release, to the screen below.
  engine.send(Event::key_down(Key::Escape));
  engine.step();
  EXPECT_EQ(Zeni::get_Game().size(), 2u);
  engine.send(Event::key_up(Key::Escape));
  engine.step();
  EXPECT_EQ(Zeni::get_Game().size(), 1u);
}

TEST_F(OptionsHeadless, TheMouseChoosesTabsRowsAndDragsASlider) {
  const auto click = [&](int x, int y) {
    engine.send(Event::mouse_move(x, y));
    engine.send(Event::mouse_down(1, x, y));
    engine.send(Event::mouse_up(1, x, y));
    engine.step();
  };
  const auto centre = [](const Zeni::Widget_Button &b) {
    return std::pair<int, int>((b.upper_left.x + b.lower_right.x) / 2,
                               (b.upper_left.y + b.lower_right.y) / 2);
  };
  // One tab after another: the release of a click that changed the page
  // reached only some buttons, and none may wait for it.
  auto [tx, ty] = centre(*options->tabs[1]);
  click(tx, ty);
  std::tie(tx, ty) = centre(*options->tabs[2]);
  click(tx, ty);
  EXPECT_EQ(options->page(), OptionsState::Page::Controls);
  std::tie(tx, ty) = centre(*options->tabs[4]);
  click(tx, ty);
  ASSERT_EQ(options->page(), OptionsState::Page::Assists);
  auto [rx, ry] = centre(*options->invulnerable);
  click(rx, ry);
  EXPECT_TRUE(Zeni::get_settings().assists.invulnerable);

  std::tie(tx, ty) = centre(*options->tabs[1]);
  click(tx, ty);
  const Zeni::Widget_Slider &music = *options->music;
  const int y = static_cast<int>((music.upper_left.y + music.lower_right.y) / 2);
  const int quarter = static_cast<int>(music.bar_left() + (music.bar_right() - music.bar_left()) / 4);
  engine.send(Event::mouse_move(quarter, y));
  engine.send(Event::mouse_down(1, quarter, y));
  engine.step();
  EXPECT_EQ(Zeni::get_settings().music_volume, 25);
  engine.send(Event::mouse_move(static_cast<int>(music.bar_right()) + 40, y)); // past the end
  engine.send(Event::mouse_up(1, static_cast<int>(music.bar_right()) + 40, y));
  engine.step();
  EXPECT_EQ(Zeni::get_settings().music_volume, 100);
  // The row's edge, left of the bar, is no place on it.
  click(static_cast<int>(music.upper_left.x) + 20, y);
  EXPECT_EQ(Zeni::get_settings().music_volume, 100);
}

// Remapping in a window, where every change reaches the settings file at once.
TEST(OptionsRemapping, AKeyIsBoundAConflictIsSwappedOrKeptAndResetRestoresTheDefaults) {
  OptionsWindow o;
  velquor_test::WindowedEngine &w = o.w;
  const std::shared_ptr<OptionsState> &state = o.state;
  const auto press = [&](SDL_Keycode key) { o.press(key); };
  const auto bindings = [] { return Zeni::get_settings().bindings; };
  state->showPage(OptionsState::Page::Controls);
  state->focus.focus(&state->bindingCell(Action::Walk_Left, 0));

  press(SDLK_RETURN);
  ASSERT_TRUE(state->awaiting());
  EXPECT_NE(state->message().find("Walk left"), std::string::npos) << state->message();
  press(SDLK_q);
  EXPECT_FALSE(state->awaiting());
  EXPECT_EQ(Zeni::binding_of(bindings(), Action::Walk_Left).key, 'q');
  EXPECT_NE(w.dir().readFile("settings.xml").find("action=\"walk-left\" key=\"q\""), std::string::npos);

  // A key another action has: shown, then swapped.
  state->focus.focus(&state->bindingCell(Action::Jump, 0));
  press(SDLK_RETURN);
  press(SDLK_j);
  EXPECT_NE(state->message().find("already Fire"), std::string::npos) << state->message();
  EXPECT_EQ(state->focus.focused(), state->swapButton.get());
  EXPECT_EQ(Zeni::binding_of(bindings(), Action::Jump).key, ' ') << "nothing changes before the answer";
  press(SDLK_RETURN);
  EXPECT_EQ(Zeni::binding_of(bindings(), Action::Jump).key, 'j');
  EXPECT_EQ(Zeni::binding_of(bindings(), Action::Fire).key, ' ');

  // And kept: Escape answers "keep".
  press(SDLK_RETURN); // the focus is back on Jump's key
  press(SDLK_k);
  press(SDLK_ESCAPE);
  EXPECT_EQ(Zeni::binding_of(bindings(), Action::Jump).key, 'j');
  EXPECT_EQ(Zeni::binding_of(bindings(), Action::Leap).key, 'k');

  // Refused and given up: Escape cannot be bound, it cancels.
  press(SDLK_RETURN);
  press(SDLK_ESCAPE);
  EXPECT_FALSE(state->awaiting());
  EXPECT_EQ(Zeni::binding_of(bindings(), Action::Jump).key, 'j');
  EXPECT_EQ(Zeni::get_Game().size(), 2u) << "that Escape did not leave the screen";

  // The new keys play: the play state sees Q as its walk-left key.
  {
    w.dir().writeFile(levelFileName(1), quietLevel);
    auto play = std::make_shared<PlayState>(1, 0);
    Zeni::get_Game().push_state(play);
    w.pushKey(SDLK_a, true);
    w.step();
    EXPECT_FALSE(play->player->controls[Player::Left]) << "A no longer walks left";
    w.pushKey(SDLK_q, true);
    w.step();
    EXPECT_TRUE(play->player->controls[Player::Left]);
    w.pushKey(SDLK_q, false);
    w.pushKey(SDLK_a, false);
    w.step();
    EXPECT_FALSE(play->player->controls[Player::Left]);
    Zeni::get_Game().pop_state();
  }

  state->focus.focus(state->resetControls.get());
  press(SDLK_RETURN);
  EXPECT_EQ(bindings(), Zeni::default_bindings());
  EXPECT_EQ(Zeni::read_settings("settings.xml").settings.bindings, Zeni::default_bindings());
  Zeni::get_Game().clear();
}

TEST(OptionsRemapping, AGamepadButtonIsBoundWithTheGamepadAloneAndBackCancels) {
  velquor_test::WindowedEngine w;
  Zeni::get_Game().push_state(std::make_shared<Zeni::Gamestate_Base>());
  auto state = std::make_shared<OptionsState>();
  Zeni::get_Game().push_state(state);
  velquor_test::VirtualPad pad;
  ASSERT_TRUE(pad.ok()) << SDL_GetError();
  w.step(2);
  const auto tap = [&](SDL_GameControllerButton b) {
    pad.button(b, true);
    w.step();
    pad.button(b, false);
    w.step();
  };
  state->showPage(OptionsState::Page::Controls);
  state->focus.focus(&state->bindingCell(Action::Fire, 0));
  tap(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  ASSERT_EQ(state->focus.focused(), &state->bindingCell(Action::Fire, 1));
  tap(SDL_CONTROLLER_BUTTON_A);
  ASSERT_TRUE(state->awaiting());
  tap(SDL_CONTROLLER_BUTTON_GUIDE);
  EXPECT_NE(state->message().find("belongs to the system"), std::string::npos) << state->message();
  tap(SDL_CONTROLLER_BUTTON_A);
  tap(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
  EXPECT_EQ(Zeni::binding_of(Zeni::get_settings().bindings, Action::Fire).button, Zeni::Pad::Right_Shoulder);
  EXPECT_NE(w.dir().readFile("settings.xml").find("button=\"rightshoulder\""), std::string::npos);
  tap(SDL_CONTROLLER_BUTTON_A);
  tap(SDL_CONTROLLER_BUTTON_BACK);
  EXPECT_FALSE(state->awaiting());
  EXPECT_EQ(Zeni::get_Game().size(), 2u);
  // East goes back.
  tap(SDL_CONTROLLER_BUTTON_B);
  EXPECT_EQ(Zeni::get_Game().size(), 1u);
  Zeni::get_Game().clear();
}

TEST(OptionsInAWindow, VolumesReachTheMixerAndTheWindowSizeTheWindow) {
  // A size of no preset, so that there is another to choose on any display.
  OptionsWindow o([] { Zeni::set_window_size(640, 480); });
  velquor_test::WindowedEngine &w = o.w;
  const std::shared_ptr<OptionsState> &state = o.state;
  const auto press = [&](SDL_Keycode key) { o.press(key); };
  state->showPage(OptionsState::Page::Audio);
  state->focus.focus(state->music.get());
  press(SDLK_RIGHT);
  EXPECT_EQ(Mix_VolumeMusic(-1), 60 * MIX_MAX_VOLUME / 100);
  state->focus.focus(state->effects.get());
  press(SDLK_LEFT);
  EXPECT_EQ(Mix_Volume(-1, -1), 90 * MIX_MAX_VOLUME / 100);
  state->focus.focus(state->sound.get());
  press(SDLK_RIGHT);
  EXPECT_EQ(Mix_VolumeMusic(-1), 0);
  EXPECT_NE(w.dir().readFile("settings.xml").find("music=\"60\" effects=\"90\" mute=\"true\""),
            std::string::npos);

  state->showPage(OptionsState::Page::Video);
  state->focus.focus(state->windowSize.get());
  const std::size_t before = state->windowSize->index();
  press(SDLK_RIGHT);
  const std::size_t now = state->windowSize->index();
  ASSERT_NE(now, before);
  int width = 0, height = 0;
  SDL_GetWindowSize(w.window(), &width, &height);
  EXPECT_EQ(Zeni::Point2i(width, height), Zeni::windowed_size());
  Zeni::get_Game().clear();
}

// From a paused game: O (or the bound key) opens the options over it; the
// game stays paused under them and is there, still paused, when they close.
TEST(OptionsOverPlay, OpensFromThePauseAndTheGameStaysPausedUnderIt) {
  velquor_test::HeadlessEngine engine;
  engine.push(std::make_shared<Zeni::Gamestate_Base>());
  engine.dir().writeFile(levelFileName(1), quietLevel);
  auto play = std::make_shared<PlayState>(1, 0);
  engine.push(play);
  engine.video().record_draws = true;
  engine.step(2);
  const auto press = [&](int sym) {
    engine.send(Event::key_down(sym));
    engine.send(Event::key_up(sym));
    engine.step();
  };
  press('o');
  EXPECT_EQ(Zeni::get_Game().size(), 2u) << "not while the game runs";
  engine.send(Event::key_down(Key::D));
  press(Key::P);
  ASSERT_TRUE(play->paused);
  bool told = false;
  for (const Zeni::Text_Record &t : engine.video().texts)
    told = told || t.text == "P / Start: resume    O / Y: options    Esc / Back: leave";
  EXPECT_TRUE(told);
  press('o');
  ASSERT_EQ(Zeni::get_Game().top_state()->trace_label(), "OptionsState");
  EXPECT_FALSE(play->player->controls[Player::Right]) << "what was held is let go";
  const float clock = play->elapsedTime;
  engine.step(30);
  // The paused game is drawn under the options.
  bool paused = false;
  for (const Zeni::Text_Record &t : engine.video().texts) paused = paused || t.text == "Paused";
  EXPECT_TRUE(paused);
  press(Key::Escape);
  ASSERT_EQ(Zeni::get_Game().top_state().get(), play.get());
  EXPECT_TRUE(play->paused);
  EXPECT_EQ(play->elapsedTime, clock);
  press(Key::P);
  engine.step(2);
  EXPECT_GT(play->elapsedTime, clock);
  Zeni::get_Game().clear();
}
