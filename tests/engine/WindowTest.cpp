// The engine in a real window (SDL's dummy video driver), driven through
// SDL's own event queue: the picture scaled to the window with the pointer
// mapped back, fullscreen, the sounds and the engine-wide sound keys
// reaching the mixer, the player's settings file and key bindings, gamepads,
// and the window events reaching the states.
#include "engine/Error.h"
#include "engine/Gamestate.h"
#include "engine/Preferences.h"
#include "engine/Settings.h"
#include "engine/Sound.h"
#include "engine/Video.h"
#include "support/WindowedEngine.h"

#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

using namespace Zeni;
using velquor_test::TempWorkDir;
using velquor_test::VirtualPad;
using velquor_test::WindowedEngine;

namespace {

// Writes down every event a state receives, as text.
class Recorder : public Gamestate_Base {
public:
  explicit Recorder(const Gamepad_Keys *keys = nullptr, std::string picture = {},
                    Input_Scope scope = Input_Scope::Raw)
      : keys_(keys), picture_(std::move(picture)), scope_(scope) {}
  std::vector<std::string> seen;

  void on_key(const Key_Event &e) override {
    seen.push_back((e.pressed ? "down " : "up ") + std::to_string(e.sym));
  }
  void on_mouse_motion(const Mouse_Motion_Event &e) override {
    seen.push_back("move " + std::to_string(e.x) + " " + std::to_string(e.y));
  }
  void on_mouse_button(const Mouse_Button_Event &e) override {
    seen.push_back(std::string(e.pressed ? "press " : "release ") + std::to_string(e.button) + " " +
                   std::to_string(e.x) + " " + std::to_string(e.y));
  }
  void on_joy_button(int, int button, bool pressed) override {
    seen.push_back("joy-button " + std::to_string(button) + (pressed ? " down" : " up"));
  }
  void on_joy_axis(int, int, int) override { ++axis_events; }
  void on_active(bool gained) override { seen.push_back(gained ? "focus-gained" : "focus-lost"); }
  void on_video_resize(int w, int h) override {
    seen.push_back("resize " + std::to_string(w) + " " + std::to_string(h));
  }
  void on_video_expose() override { seen.push_back("expose"); }
  const Gamepad_Keys *gamepad_keys() const override { return keys_; }
  Input_Scope input_scope() const override { return scope_; }
  void render() override {
    if (!picture_.empty())
      get_Video().render_image(picture_, Point2f(0, 0), Point2f(800, 600), 0.0f, 1.0f, Point2f(0, 0), false,
                               Color());
  }

  bool saw(const std::string &what) const {
    for (const std::string &s : seen)
      if (s == what) return true;
    return false;
  }
  std::string all() const {
    std::string out;
    for (const std::string &s : seen) out += s + "; ";
    return out;
  }
  int axis_events = 0;

private:
  const Gamepad_Keys *keys_;
  std::string picture_;
  Input_Scope scope_;
};

std::shared_ptr<Recorder> pushRecorder(const Gamepad_Keys *keys = nullptr, std::string picture = {},
                                       Input_Scope scope = Input_Scope::Raw) {
  auto state = std::make_shared<Recorder>(keys, std::move(picture), scope);
  get_Game().push_state(state);
  return state;
}

// Collects standard error while it lives.
class CaptureErr {
public:
  CaptureErr() : old_(std::cerr.rdbuf(text_.rdbuf())) {}
  ~CaptureErr() { std::cerr.rdbuf(old_); }
  std::string text() const { return text_.str(); }

private:
  std::ostringstream text_;
  std::streambuf *old_;
};

SDL_Event motion(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}

SDL_Event click(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.state = SDL_PRESSED;
  e.button.x = x;
  e.button.y = y;
  return e;
}

} // namespace

// A point of the 800 x 600 picture, placed where the player sees it in
// windows of several shapes, comes back as that point: the picture is as
// large as fits with its aspect kept, centred between bars, and with integer
// scaling only whole multiples are used.
TEST(Window, PointerPositionsMapBackToThePictureAtEverySizeAndAspect) {
  struct Case {
    int width, height;
    bool integer;
    double scale, left, top; // where the picture lies in the window
  };
  const Case cases[] = {
      {800, 600, false, 1.0, 0, 0},    {1600, 1200, false, 2.0, 0, 0},
      {1600, 900, false, 1.5, 200, 0}, {1000, 1000, false, 1.25, 0, 125},
      {640, 480, false, 0.8, 0, 0},    {1600, 900, true, 1.0, 400, 150},
      {1700, 1300, true, 2.0, 50, 50}, {2400, 1000, false, 5.0 / 3.0, 533.3, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + (c.integer ? " integer" : ""));
    WindowedEngine w([&](TempWorkDir &dir) {
      if (c.integer) dir.writeFile("settings.xml", "<settings><video scaling=\"integer\"/></settings>");
    });
    auto state = pushRecorder();
    w.resize(c.width, c.height);
    state->seen.clear();
    const int points[][2] = {{0, 0}, {400, 300}, {799, 599}, {123, 456}};
    for (const auto &p : points) {
      const int wx = static_cast<int>(std::lround(c.left + (p[0] + 0.5) * c.scale - 0.5));
      const int wy = static_cast<int>(std::lround(c.top + (p[1] + 0.5) * c.scale - 0.5));
      w.push(motion(wx, wy));
      w.push(click(wx, wy));
      w.step();
      ASSERT_EQ(state->seen.size(), 2u) << state->all();
      int x = 0, y = 0, bx = 0, by = 0, button = 0;
      ASSERT_EQ(std::sscanf(state->seen[0].c_str(), "move %d %d", &x, &y), 2);
      ASSERT_EQ(std::sscanf(state->seen[1].c_str(), "press %d %d %d", &button, &bx, &by), 3);
      EXPECT_NEAR(x, p[0], 1) << state->all();
      EXPECT_NEAR(y, p[1], 1) << state->all();
      EXPECT_EQ(bx, x);
      EXPECT_EQ(by, y);
      state->seen.clear();
    }
    // The game's own coordinates do not change with the window.
    EXPECT_EQ(get_Video().get_render_target_size().x, 800);
    EXPECT_EQ(get_Video().get_render_target_size().y, 600);
  }
}

// A wheel notch in the same frame as a pointer motion, but with the pointer
// somewhere else when it turned, carries the wheel's own position.
TEST(Window, AWheelNotchCarriesItsOwnPositionNotTheLastMotions) {
  WindowedEngine w;
  auto state = pushRecorder();
  w.resize(1600, 1200);
  state->seen.clear();
  w.push(motion(100, 100));
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = -1;
  wheel.wheel.mouseX = 1000;
  wheel.wheel.mouseY = 600;
  w.push(wheel);
  w.step();
  EXPECT_TRUE(state->saw("press 5 500 300")) << state->all();
  EXPECT_TRUE(state->saw("release 5 500 300")) << state->all();
}

TEST(Window, TheTitlePictureFillsAWindowOf1600By1200AndKeepsItsAspectWithBars) {
  SDL_Surface *picture = IMG_Load((std::string(VELQUOR_DATA_DIR) + "/textures/TitleScreen.png").c_str());
  ASSERT_NE(picture, nullptr);
  SDL_Surface *source = SDL_ConvertSurfaceFormat(picture, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(picture);
  ASSERT_NE(source, nullptr);
  const auto pixel = [](SDL_Surface *s, int x, int y) {
    const Uint32 p = static_cast<const Uint32 *>(s->pixels)[y * (s->pitch / 4) + x];
    return std::array<int, 3>{static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255),
                              static_cast<int>(p & 255)};
  };
  struct Case {
    int width, height;
    double scale, left, top;
  };
  for (const Case c : {Case{1600, 1200, 2.0, 0, 0}, Case{1600, 900, 1.5, 200, 0}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    WindowedEngine w;
    pushRecorder(nullptr, "TitleScreen");
    w.resize(c.width, c.height);
    w.step();
    const std::string file = (w.dir().path() / "shot.png").string();
    w.engine().save_screenshot(file);
    SDL_Surface *loaded = IMG_Load(file.c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface *shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(shot->w, c.width);
    ASSERT_EQ(shot->h, c.height);
    // Away from sharp edges, the shown pixel is the picture's pixel.
    int compared = 0, close = 0;
    for (int y = 4; y < source->h - 4; y += 37)
      for (int x = 4; x < source->w - 4; x += 41) {
        const auto want = pixel(source, x, y);
        const auto got = pixel(shot, static_cast<int>(c.left + (x + 0.5) * c.scale),
                               static_cast<int>(c.top + (y + 0.5) * c.scale));
        ++compared;
        if (std::abs(want[0] - got[0]) + std::abs(want[1] - got[1]) + std::abs(want[2] - got[2]) <= 24)
          ++close;
      }
    EXPECT_GE(close, compared * 9 / 10) << close << " of " << compared;
    // The bars are black; the picture reaches the window's edges elsewhere.
    if (c.left > 0) {
      EXPECT_EQ(pixel(shot, 0, c.height / 2), (std::array<int, 3>{0, 0, 0}));
      EXPECT_EQ(pixel(shot, c.width - 1, c.height / 2), (std::array<int, 3>{0, 0, 0}));
    }
    SDL_FreeSurface(shot);
  }
  SDL_FreeSurface(source);
}

TEST(Window, F11AndAltReturnSwitchDesktopFullscreenKeepItAndNoScreenSeesTheKeys) {
  std::string saved;
  {
    WindowedEngine w;
    auto state = pushRecorder();
    EXPECT_FALSE(SDL_GetWindowFlags(w.window()) & SDL_WINDOW_FULLSCREEN);
    w.pushKey(SDLK_F11, true);
    w.pushKey(SDLK_F11, false);
    w.step();
    EXPECT_EQ(SDL_GetWindowFlags(w.window()) & SDL_WINDOW_FULLSCREEN_DESKTOP, SDL_WINDOW_FULLSCREEN_DESKTOP);
    EXPECT_NE(w.dir().readFile("settings.xml").find("fullscreen=\"true\""), std::string::npos);
    w.pushKey(SDLK_RETURN, true, KMOD_LALT);
    w.pushKey(SDLK_RETURN, false);
    w.step();
    EXPECT_FALSE(SDL_GetWindowFlags(w.window()) & SDL_WINDOW_FULLSCREEN);
    // The Return of Alt+Return must not reach a screen that leaves on
    // Return, press or release.
    EXPECT_TRUE(state->seen.empty() || state->all().find("13") == std::string::npos) << state->all();
    EXPECT_EQ(state->all().find("down 296"), std::string::npos);
    w.pushKey(SDLK_F11, true);
    w.pushKey(SDLK_F11, false);
    w.step();
    saved = w.dir().readFile("settings.xml");
  }
  // Kept between runs.
  WindowedEngine again([&](TempWorkDir &dir) { dir.writeFile("settings.xml", saved); });
  EXPECT_EQ(SDL_GetWindowFlags(again.window()) & SDL_WINDOW_FULLSCREEN_DESKTOP,
            SDL_WINDOW_FULLSCREEN_DESKTOP);
}

// A window never opens larger than the display's usable area, whatever the
// file says or the options screen asks; leaving fullscreen gives back the
// windowed size, and the desktop's size (what a window without a window
// manager keeps after fullscreen) is never kept as the window's.
TEST(Window, TheWindowFitsTheDisplayAndTheDesktopSizeIsNeverKept) {
  SDL_Rect usable{};
  const auto fits = [&](SDL_Window *window) {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return w > 0 && h > 0 && w <= usable.w && h <= usable.h;
  };
  {
    WindowedEngine w([](TempWorkDir &dir) {
      dir.writeFile("settings.xml", "<settings><video width=\"5000\" height=\"4000\"/></settings>");
    });
    ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
    EXPECT_TRUE(fits(w.window()));
    set_window_size(9000, 9000);
    EXPECT_TRUE(fits(w.window()));
    EXPECT_LE(windowed_size().x, usable.w);
    for (const Point2i &size : window_size_presets()) {
      EXPECT_LE(size.x, usable.w);
      EXPECT_LE(size.y, usable.h);
    }
    EXPECT_EQ(window_size_presets().front(), Point2i(800, 600));
  }
  std::string saved;
  {
    WindowedEngine w;
    set_window_size(800, 600);
    w.step();
    w.pushKey(SDLK_F11, true);
    w.pushKey(SDLK_F11, false);
    w.step();
    w.pushKey(SDLK_F11, true);
    w.pushKey(SDLK_F11, false);
    w.step();
    int width = 0, height = 0;
    SDL_GetWindowSize(w.window(), &width, &height);
    EXPECT_EQ(width, 800);
    EXPECT_EQ(height, 600);
    // As a window manager that is not there would leave it.
    SDL_Rect desktop{};
    SDL_GetDisplayBounds(0, &desktop);
    w.setSize(desktop.w, desktop.h);
    w.step();
    EXPECT_EQ(windowed_size(), Point2i(800, 600));
    saved = w.dir().readFile("settings.xml");
  }
  EXPECT_NE(saved.find("width=\"800\""), std::string::npos) << saved;
}

// The engine configuration's fullscreen attribute still holds until the
// player chooses.
TEST(Window, TheConfigurationsFullscreenAttributeIsTheDefault) {
  WindowedEngine w([](TempWorkDir &dir) {
    std::filesystem::remove(dir.path() / "config");
    std::filesystem::create_directory(dir.path() / "config");
    for (const char *name : {"textures.xml", "fonts.xml", "sounds.xml", "colors.xml"})
      std::filesystem::create_symlink(std::filesystem::path(VELQUOR_DATA_DIR) / "config" / name,
                                      dir.path() / "config" / name);
    dir.writeFile("config/zenilib.xml",
                  "<zenilib><video width=\"800\" height=\"600\" fullscreen=\"true\"/></zenilib>");
  });
  EXPECT_EQ(SDL_GetWindowFlags(w.window()) & SDL_WINDOW_FULLSCREEN_DESKTOP, SDL_WINDOW_FULLSCREEN_DESKTOP);
  EXPECT_FALSE(w.dir().exists("settings.xml")); // nothing changed, nothing written
  w.pushKey(SDLK_F11, true);
  w.step();
  EXPECT_FALSE(SDL_GetWindowFlags(w.window()) & SDL_WINDOW_FULLSCREEN);
  EXPECT_NE(w.dir().readFile("settings.xml").find("fullscreen=\"false\""), std::string::npos);
}

TEST(Window, VolumeAndMuteKeysReachTheMixerShowTheLevelAndAreKept) {
  std::string saved;
  {
    WindowedEngine w;
    auto state = pushRecorder();
    w.step();
    // The music sits under the effects by default.
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 2);
    EXPECT_EQ(Mix_Volume(-1, -1), MIX_MAX_VOLUME);
    struct Press {
      SDL_Keycode key;
      Uint16 mod;
      int music, effects; // what the mixer then has
      const char *notice;
    };
    const Press presses[] = {
        {SDLK_m, KMOD_LCTRL, 0, 0, "Sound off (Ctrl+M)"},
        {SDLK_m, KMOD_RCTRL, 64, 128, "Sound on"},
        {SDLK_F3, KMOD_NONE, 76, 128, "Music 60 %"},
        {SDLK_F2, KMOD_NONE, 64, 128, "Music 50 %"},
        {SDLK_F6, KMOD_NONE, 64, 115, "Effects 90 %"},
        {SDLK_F7, KMOD_NONE, 64, 128, "Effects 100 %"},
        {SDLK_F7, KMOD_NONE, 64, 128, "Effects 100 %"}, // stays at the top
        {SDLK_m, KMOD_LCTRL, 0, 0, "Sound off (Ctrl+M)"},
        {SDLK_F6, KMOD_NONE, 64, 115, "Effects 90 %"}, // a volume key turns the sound on
    };
    for (const Press &p : presses) {
      SCOPED_TRACE(p.notice);
      get_Video().record_draws = true;
      w.pushKey(p.key, true, p.mod);
      w.pushKey(p.key, false, p.mod);
      w.step();
      EXPECT_EQ(Mix_VolumeMusic(-1), p.music);
      EXPECT_EQ(Mix_Volume(-1, -1), p.effects);
      bool shown = false;
      for (const Text_Record &t : get_Video().texts) shown = shown || t.text == p.notice;
      EXPECT_TRUE(shown);
    }
    // No screen sees the keys (a real display may send window events).
    EXPECT_EQ(state->all().find("down"), std::string::npos) << state->all();
    EXPECT_EQ(state->all().find("up "), std::string::npos) << state->all();
    saved = w.dir().readFile("settings.xml");
  }
  WindowedEngine again([&](TempWorkDir &dir) { dir.writeFile("settings.xml", saved); });
  EXPECT_EQ(Mix_VolumeMusic(-1), 64);
  EXPECT_EQ(Mix_Volume(-1, -1), 115);
}

// With a sound device each sound reaches the mixer, decoded when first
// played and kept for the next time.
TEST(Window, SoundsPlayThroughTheMixerFirstTimeAndAgain) {
  WindowedEngine w;
  Sound_Source first, second;
  first.set_buffer("Explosion");
  second.set_buffer("Explosion");
  first.play();
  EXPECT_EQ(Mix_Playing(-1), 1);
  second.play();
  EXPECT_EQ(Mix_Playing(-1), 2);
  first.stop();
  second.stop();
  EXPECT_EQ(Mix_Playing(-1), 0);
}

// The player's bindings change what a screen receives only on the screens
// they are for: the game actions during play (the action's own key then
// stands for nothing), the menu moves on menus (beside the arrows), and
// nothing anywhere else, so the editor's arrows and Ctrl+Z stay as they are.
TEST(Window, BindingsApplyOnlyOnTheScreensTheyAreFor) {
  WindowedEngine w([](TempWorkDir &dir) {
    dir.writeFile("settings.xml", "<settings><controls><bind action=\"walk-left\" key=\"q\"/>"
                                  "<bind action=\"jump\" key=\"Up\"/><bind action=\"menu-up\" key=\"w\"/>"
                                  "</controls></settings>");
  });
  const struct {
    Input_Scope scope;
    const char *seen;
  } cases[] = {
      {Input_Scope::Play,
       "down 97; up 97; down 32; up 32; down 100; up 100; down 119; up 119; down 276; up 276; "},
      {Input_Scope::Menu,
       "down 113; up 113; down 97; up 97; down 273; up 273; down 100; up 100; down 273; up 273; "
       "down 32; up 32; down 276; up 276; "},
      {Input_Scope::Raw,
       "down 113; up 113; down 97; up 97; down 273; up 273; down 100; up 100; down 119; up 119; "
       "down 32; up 32; down 276; up 276; "},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(static_cast<int>(c.scope));
    auto state = pushRecorder(nullptr, {}, c.scope);
    w.step();
    state->seen.clear();
    for (const SDL_Keycode key : {SDLK_q, SDLK_a, SDLK_UP, SDLK_d, SDLK_w, SDLK_SPACE, SDLK_LEFT}) {
      w.pushKey(key, true);
      w.pushKey(key, false);
    }
    w.step();
    EXPECT_EQ(state->all(), c.seen);
    get_Game().pop_state();
  }
  // Nothing changed: the file stays as the player wrote it.
  EXPECT_EQ(w.dir().readFile("settings.xml").find("<!--"), std::string::npos);
}

// A gamepad's buttons during play are the player's bindings only: a button
// bound elsewhere no longer does what it did.
TEST(Window, GamepadBindingsDuringPlay) {
  WindowedEngine w([](TempWorkDir &dir) {
    dir.writeFile("settings.xml",
                  "<settings><controls><bind action=\"fire\" button=\"rightshoulder\"/>"
                  "<bind action=\"walk-left\" button=\"leftshoulder\"/></controls></settings>");
  });
  Gamepad_Keys walk;
  walk.left = 'a';
  walk.right = 'd';
  walk.back = Key::Escape;
  auto state = pushRecorder(&walk, {}, Input_Scope::Play);
  VirtualPad pad;
  ASSERT_TRUE(pad.ok()) << SDL_GetError();
  w.step(2);
  const struct {
    SDL_GameControllerButton button;
    const char *seen; // keys only, press and release
  } cases[] = {
      {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "down 106; up 106; "},
      {SDL_CONTROLLER_BUTTON_X, ""},
      {SDL_CONTROLLER_BUTTON_A, "down 32; up 32; "},
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "down 97; up 97; "},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "down 97; up 97; "}, // the d-pad still walks
      {SDL_CONTROLLER_BUTTON_BACK, "down 27; up 27; "},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.button);
    state->seen.clear();
    pad.button(c.button, true);
    w.step();
    pad.button(c.button, false);
    w.step();
    std::string keys;
    for (const std::string &e : state->seen)
      if (e.rfind("down ", 0) == 0 || e.rfind("up ", 0) == 0) keys += e + "; ";
    EXPECT_EQ(keys, c.seen) << state->all();
  }
}

// A settings file that cannot be used falls back to the defaults with one
// line naming it; a missing one is silent; what can be read of a file with
// one bad value is kept.
TEST(Window, ABrokenSettingsFileSaysSoInOneLineAndFallsBack) {
  struct Case {
    const char *name;
    std::string contents; // empty: no file
    const char *message;  // empty: no line at all
    int music;            // the music volume that results
  };
  const Case cases[] = {
      {"missing", "", "", 50},
      {"not XML", "<settings><sound music=\"20\"", "are unreadable", 50},
      {"wrong root", "<zenilib/>", "no <settings> element", 50},
      {"bad volume", "<settings><sound music=\"20\" effects=\"loud\"/></settings>", "effects is not a whole",
       20},
      {"bad key", "<settings><sound music=\"30\"/><keys><bind key=\"nokey\" to=\"a\"/></keys></settings>",
       "unknown key \"nokey\"", 30},
      {"too high", "<settings><sound music=\"101\"/></settings>", "music is not a whole", 50},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    CaptureErr err;
    {
      WindowedEngine w([&](TempWorkDir &dir) {
        if (!c.contents.empty()) dir.writeFile("settings.xml", c.contents);
      });
      EXPECT_EQ(Mix_VolumeMusic(-1), c.music * MIX_MAX_VOLUME / 100);
    }
    const std::string text = err.text();
    if (*c.message) {
      EXPECT_NE(text.find(c.message), std::string::npos) << text;
      EXPECT_NE(text.find("\"settings.xml\""), std::string::npos) << text;
      EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
    } else {
      EXPECT_EQ(text, "");
    }
  }
}

TEST(Window, ASettingsFolderInTheFilesPlaceIsRefusedAndNotWrittenOver) {
  CaptureErr err;
  WindowedEngine w([](TempWorkDir &dir) { std::filesystem::create_directory(dir.path() / "settings.xml"); });
  EXPECT_NE(err.text().find("not a file"), std::string::npos) << err.text();
  w.pushKey(SDLK_F3, true);
  w.step();
  EXPECT_NE(err.text().find("Cannot save the settings"), std::string::npos) << err.text();
  EXPECT_TRUE(std::filesystem::is_directory(w.dir().path() / "settings.xml"));
}

TEST(Window, FocusResizeAndExposeReachTheState) {
  WindowedEngine w;
  auto state = pushRecorder();
  w.step();
  state->seen.clear();
  w.pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  w.pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  w.pushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
  w.step();
  w.setSize(1200, 900);
  w.step();
  EXPECT_TRUE(state->saw("focus-lost")) << state->all();
  EXPECT_TRUE(state->saw("focus-gained")) << state->all();
  EXPECT_TRUE(state->saw("expose")) << state->all();
  EXPECT_TRUE(state->saw("resize 1200 900")) << state->all();
}

namespace {

Gamepad_Keys playKeys() {
  Gamepad_Keys k;
  k.left = 'a';
  k.right = 'd';
  k.up = 'w';
  k.down = 's';
  k.south = ' ';
  k.west = 'j';
  k.east = 'k';
  k.start = 'p';
  k.back = Key::Escape;
  return k;
}

} // namespace

TEST(Window, GamepadButtonsAndStickBecomeTheStatesKeysAndReachTheJoystickHandlers) {
  WindowedEngine w;
  const Gamepad_Keys keys = playKeys();
  auto state = pushRecorder(&keys);
  VirtualPad pad;
  ASSERT_TRUE(pad.ok()) << SDL_GetError();
  w.step(2);
  state->seen.clear();
  struct Step {
    const char *what;
    std::function<void()> act;
    std::string expect; // what the state sees, keys only
  };
  const Step steps[] = {
      {"south", [&] { pad.button(SDL_CONTROLLER_BUTTON_A, true); }, "down 32"},
      {"south let go", [&] { pad.button(SDL_CONTROLLER_BUTTON_A, false); }, "up 32"},
      {"west", [&] { pad.button(SDL_CONTROLLER_BUTTON_X, true); }, "down 106"},
      {"east", [&] { pad.button(SDL_CONTROLLER_BUTTON_B, true); }, "down 107"},
      {"start", [&] { pad.button(SDL_CONTROLLER_BUTTON_START, true); }, "down 112"},
      {"back", [&] { pad.button(SDL_CONTROLLER_BUTTON_BACK, true); }, "down 27"},
      {"d-pad left", [&] { pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true); }, "down 97"},
      {"d-pad left let go", [&] { pad.button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false); }, "up 97"},
      {"stick a little right", [&] { pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 6000); }, ""},
      {"stick right", [&] { pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 30000); }, "down 100"},
      {"stick still right", [&] { pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 14000); }, ""},
      {"stick centred", [&] { pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0); }, "up 100"},
      {"stick right again", [&] { pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 32767); }, "down 100"},
      // Unplugged while held: everything it held is let go.
      {"unplugged", [&] { pad.unplug(); }, "up 100; up 106; up 107; up 112; up 27"},
  };
  for (const Step &s : steps) {
    SCOPED_TRACE(s.what);
    s.act();
    w.step();
    std::vector<std::string> keyEvents;
    for (const std::string &e : state->seen)
      if (e.rfind("down ", 0) == 0 || e.rfind("up ", 0) == 0) keyEvents.push_back(e);
    // The releases of an unplugged pad come in no particular order.
    if (std::string(s.what) == "unplugged") std::sort(keyEvents.begin(), keyEvents.end());
    std::string keysSeen;
    for (const std::string &e : keyEvents) keysSeen += (keysSeen.empty() ? "" : "; ") + e;
    EXPECT_EQ(keysSeen, s.expect) << state->all();
    if (std::string(s.what) == "south") {
      EXPECT_TRUE(state->saw("joy-button 0 down")) << state->all();
    }
    state->seen.clear();
  }
  EXPECT_GT(state->axis_events, 0);
}

// On a screen with a pointer, the stick moves it and the south button
// clicks where it is and presses Return.
TEST(Window, OnPointerScreensTheStickMovesThePointerAndSouthClicks) {
  WindowedEngine w;
  auto state = pushRecorder();
  VirtualPad pad;
  ASSERT_TRUE(pad.ok()) << SDL_GetError();
  w.push(motion(100, 100));
  w.step(2);
  // Where the pointer is now (a real display may have moved it itself).
  int startX = -1, startY = -1;
  for (const std::string &e : state->seen) std::sscanf(e.c_str(), "move %d %d", &startX, &startY);
  ASSERT_GE(startX, 0) << state->all();
  state->seen.clear();
  pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
  w.step(10);
  pad.axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
  w.step();
  state->seen.clear();
  pad.button(SDL_CONTROLLER_BUTTON_A, true);
  w.step();
  pad.button(SDL_CONTROLLER_BUTTON_A, false);
  w.step();
  std::erase_if(state->seen, [](const std::string &e) {
    return e.rfind("joy-", 0) == 0 || e.rfind("focus", 0) == 0 || e == "expose";
  });
  ASSERT_EQ(state->seen.size(), 4u) << state->all();
  int x = 0, y = 0;
  ASSERT_EQ(std::sscanf(state->seen[0].c_str(), "press 1 %d %d", &x, &y), 2) << state->all();
  // Ten frames of 16 ms at full tilt: 900 pixels a second.
  EXPECT_NEAR(x, startX + 144, 2);
  EXPECT_NEAR(y, startY, 1);
  EXPECT_EQ(state->seen[1], "down 13");
  EXPECT_EQ(state->seen[2], "up 13");
  EXPECT_EQ(state->seen[3], "release 1 " + std::to_string(x) + " " + std::to_string(y));
}
