/*
 * Stands between SDL's input, window and sound and the game states. SDL events come in through
 * translate(), which turns window, joystick and gamepad events into the engine's own; keys go
 * through engine_key() for the engine's shortcuts and bound_key() for the player's bindings.
 * frame() adds what depends on time, the pointer moved by a stick. Each setter changes the
 * settings, applies them and saves them at once. What a press delivered is remembered, so that its
 * release matches even if another state has come on top meanwhile.
 */
#include "engine/Devices.h"

#include "engine/Clock.h"
#include "engine/Databases.h"
#include "engine/Error.h"
#include "engine/Gamestate.h"
#include "engine/Limits.h"
#include "engine/Mixer.h"
#include "engine/Presenter.h"
#include "engine/Translate.h"
#include "engine/Video.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>

namespace Zeni::detail {

namespace {

// Stick positions beyond which a direction counts as held, and back within
// which it counts as let go (apart, so a resting thumb does not chatter).
constexpr int press_zone = 16000;
constexpr int release_zone = 10000;
// Tilt up to this leaves the pointer still; speed is counted from here on, so it starts at nought
// without a jump.
constexpr int pointer_zone = 6000;
// Picture pixels a second at full tilt.
constexpr double pointer_speed = 900.0;
// In percent, for one press of a volume key.
constexpr int volume_step = 10;
constexpr std::uint64_t notice_ms = 1500;

int percent_to_mixer(int percent) {
  return std::clamp(percent, 0, 100) * MIX_MAX_VOLUME / 100;
}

} // namespace

// Holds a reference to the context, which must outlive this object. The settings are read here,
// before attach() needs them; a problem in the file is reported and the settings that came back
// are used.
Devices::Devices(Context &ctx, std::string settings_path) : ctx_(ctx), path_(std::move(settings_path)) {
  config_fullscreen_ = ctx_.config.fullscreen;
  Settings_Read read = read_settings(path_);
  if (!read.problem.empty()) std::cerr << read.problem << '\n';
  settings_ = read.settings;
  // A broken file is replaced only when the player changes a setting, and
  // kept beside it then.
  saved_ = settings_;
  // Makes the next save() ask for a copy of the old file first.
  keep_broken_ = !read.problem.empty();
}

Devices::~Devices() {
  for (Pad &pad : pads_)
    if (pad.controller) SDL_GameControllerClose(pad.controller);
  for (SDL_Joystick *joystick : joysticks_) SDL_JoystickClose(joystick);
  if (ctx_.window) {
    // The size out of fullscreen, never the desktop's; only a size the
    // player chose is kept.
    const int w = windowed_w_, h = windowed_h_;
    // The size the window would open with now; a window still at that size counts as not chosen,
    // so nothing is stored for it.
    int dw = 0, dh = 0;
    initial_size(dw, dh);
    if (w > 0 && h > 0 && (w != dw || h != dh) && !is_display_size(w, h)) {
      settings_.window_width = w;
      settings_.window_height = h;
    }
  }
  // Writes only when something differs from the last save, so a run without changes leaves the
  // file alone.
  if (!(settings_ == saved_)) save();
}

// The player's choice wins; until one is made, the configuration file's value holds.
bool Devices::fullscreen() const {
  return settings_.fullscreen.value_or(config_fullscreen_);
}

Uint32 Devices::window_flags() const {
  Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  // Desktop fullscreen keeps the screen's own mode: no mode change, no strip.
  if (fullscreen()) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  return flags;
}

// The room for a window's contents: the display's usable area less the window's borders. Before a
// window exists it is display 0 without borders; a failed display lookup also falls back to 0, and
// unknown borders count as none. On false, width and height are left as they were.
bool Devices::usable_area(int &width, int &height) const {
  const int display = ctx_.window ? std::max(0, SDL_GetWindowDisplayIndex(ctx_.window)) : 0;
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return false;
  int top = 0, left = 0, bottom = 0, right = 0;
  if (ctx_.window && SDL_GetWindowBordersSize(ctx_.window, &top, &left, &bottom, &right) != 0)
    top = left = bottom = right = 0;
  width = std::max(1, usable.w - left - right);
  height = std::max(1, usable.h - top - bottom);
  return true;
}

// True when the size covers the display in both directions, which marks it as a fullscreen size
// rather than one to come back to. An unknown display gives false.
bool Devices::is_display_size(int width, int height) const {
  const int display = ctx_.window ? std::max(0, SDL_GetWindowDisplayIndex(ctx_.window)) : 0;
  SDL_Rect bounds{0, 0, 0, 0};
  return SDL_GetDisplayBounds(display, &bounds) == 0 && bounds.w > 0 && width >= bounds.w &&
         height >= bounds.h;
}

// A stored size is used first, cut down to the usable area when that is known. Otherwise the
// picture's size is scaled, and never below 1, even on a screen smaller than the picture; attach()
// trims that case.
void Devices::initial_size(int &width, int &height) const {
  const int w = ctx_.config.width, h = ctx_.config.height;
  int usable_w = 0, usable_h = 0;
  const bool known = usable_area(usable_w, usable_h);
  if (settings_.window_width > 0 && settings_.window_height > 0) {
    width = settings_.window_width;
    height = settings_.window_height;
    if (known) {
      width = std::min(width, usable_w);
      height = std::min(height, usable_h);
    }
    return;
  }
  // The picture in quarter steps, as large as fits in most of the screen.
  double scale = 1.0;
  if (known) {
    // For an 800x600 picture and 1920x1040 usable, the fits are 2.16 and about 1.47; the smaller
    // one floors to 1.25, which gives a window of 1000x750.
    const double fit = std::min(usable_w * 0.9 / w, usable_h * 0.85 / h);
    scale = std::max(1.0, std::floor(fit * 4.0) / 4.0);
  }
  width = static_cast<int>(w * scale);
  height = static_cast<int>(h * scale);
}

// To be called once the window exists, and before the first frame(): it sets the window's limits,
// the pointer's start, the volumes and the time from which the first frame counts.
void Devices::attach() {
  const int w = ctx_.config.width, h = ctx_.config.height;
  // The picture keeps its size for the states; the presenter scales it to
  // the window with bars (filtered, or by whole multiples only) and maps the
  // pointer back.
  if (ctx_.presenter) ctx_.presenter->set_sharp(settings_.integer_scaling);
  SDL_SetWindowMinimumSize(ctx_.window, std::min(w, 320), std::min(h, 240));
  // Set even when starting in fullscreen, so that there is a size to return to on leaving it.
  initial_size(windowed_w_, windowed_h_);
  if (!fullscreen()) {
    // Now that the window's borders are known, it fits with them.
    int usable_w = 0, usable_h = 0, now_w = 0, now_h = 0;
    SDL_GetWindowSize(ctx_.window, &now_w, &now_h);
    if (usable_area(usable_w, usable_h) && (now_w > usable_w || now_h > usable_h)) {
      SDL_SetWindowSize(ctx_.window, std::min(now_w, usable_w), std::min(now_h, usable_h));
      SDL_SetWindowPosition(ctx_.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    // Read back, since the system may not have granted the size asked for.
    SDL_GetWindowSize(ctx_.window, &windowed_w_, &windowed_h_);
  }
  pointer_x_ = w / 2.0;
  pointer_y_ = h / 2.0;
  const char *driver = SDL_GetCurrentVideoDriver();
  // The dummy driver has no pointer to move.
  warp_ = !(driver && std::string(driver) == "dummy");
  apply_sound();
  last_frame_ms_ = now_ms();
}

// Puts the volumes into effect. Muting sends 0 but leaves the percentages in the settings, so
// unmuting brings the old volumes back. Channel -1 means all of SDL_mixer's channels.
void Devices::apply_sound() {
  if (!ctx_.audio_open) return;
  const Mixer &mix = mixer();
  mix.volume_music(settings_.muted ? 0 : percent_to_mixer(settings_.music_volume));
  mix.volume(-1, settings_.muted ? 0 : percent_to_mixer(settings_.effects_volume));
}

// With no path nothing is written. A failure is reported on the error stream and over the picture,
// and the values still count as saved, which keeps the destructor from trying them again.
void Devices::save() {
  if (path_.empty()) return;
  const Settings_Write written = save_settings(path_, settings_, keep_broken_);
  if (!written.backup.empty()) {
    // The old file now has its copy; a further save must not make one of the file just written.
    keep_broken_ = false;
    // TRANSLATORS: {0} is the settings file, {1} the copy of the old one.
    std::cerr << fill(tr("The settings {0} could not all be read; the old file is kept as {1}"),
                      {Zeni::quoted(path_), Zeni::quoted(written.backup)})
              << '\n';
  }
  const std::string &why = written.error;
  if (why.empty()) {
    saved_ = settings_;
    return;
  }
  // TRANSLATORS: {0} is the settings file, {1} the system's reason.
  std::cerr << fill(tr("Cannot save the settings {0}: {1}"), {Zeni::quoted(path_), why}) << '\n';
  // TRANSLATORS: over the picture for a moment; {0} is the system's reason.
  show(fill(tr("Settings not saved: {0}"), {why}));
  // Not again for the same values.
  saved_ = settings_;
}

// A new notice replaces the one showing and starts its time afresh. The time comes from the steady
// clock, so a virtual engine clock does not stretch or shorten it.
void Devices::show(const std::string &text) {
  notice_ = text;
  notice_until_ = raw_ms() + notice_ms;
}

void Devices::set_fullscreen(bool on) {
  if (ctx_.window) {
    finish_presenting(ctx_); // nothing is being shown while the window changes
    // Taken before the switch, because the size is put back only on a real change from fullscreen
    // to a window. The desktop fullscreen flag contains this bit, so the test covers both kinds.
    const bool was = SDL_GetWindowFlags(ctx_.window) & SDL_WINDOW_FULLSCREEN;
    SDL_SetWindowFullscreen(ctx_.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    // Without a window manager the window would keep the desktop's size.
    if (was && !on && windowed_w_ > 0 && windowed_h_ > 0) {
      SDL_SetWindowSize(ctx_.window, windowed_w_, windowed_h_);
      SDL_SetWindowPosition(ctx_.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
  }
  settings_.fullscreen = on;
  save();
}

void Devices::set_integer_scaling(bool on) {
  settings_.integer_scaling = on;
  // The next frame is shown the new way; the picture itself is the same.
  if (ctx_.presenter) ctx_.presenter->set_sharp(on);
  save();
}

// Stores the size as the player's choice. In fullscreen the window itself is left alone, and
// set_fullscreen(false) applies the size later.
void Devices::set_window_size(int width, int height) {
  int usable_w = 0, usable_h = 0;
  if (usable_area(usable_w, usable_h)) {
    width = std::min(width, usable_w);
    height = std::min(height, usable_h);
  }
  // After the cut to the usable area, so the minimum wins on a very small screen. The minimum is
  // 320x240, or the picture's own side where that is smaller, as in attach().
  width = std::clamp(width, std::min(ctx_.config.width, 320), max_window_side);
  height = std::clamp(height, std::min(ctx_.config.height, 240), max_window_side);
  windowed_w_ = width;
  windowed_h_ = height;
  settings_.window_width = width;
  settings_.window_height = height;
  if (ctx_.window && !(SDL_GetWindowFlags(ctx_.window) & SDL_WINDOW_FULLSCREEN)) {
    finish_presenting(ctx_);
    // A maximised or minimised window has to be restored first, or the new size would not take
    // hold.
    SDL_RestoreWindow(ctx_.window);
    SDL_SetWindowSize(ctx_.window, width, height);
    SDL_SetWindowPosition(ctx_.window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  save();
}

Point2i Devices::windowed_size() const {
  return Point2i(windowed_w_, windowed_h_);
}

std::vector<Point2i> Devices::size_presets() const {
  const int w = ctx_.config.width, h = ctx_.config.height;
  int usable_w = 0, usable_h = 0;
  const bool known = usable_area(usable_w, usable_h);
  std::vector<Point2i> presets;
  // Counted in halves to stay in whole numbers: 2 is the picture's own size, 3 is one and a half
  // times it, 16 is eight times. For 800x600 this gives 800x600, 1200x900, 1600x1200 and so on.
  for (int half_steps = 2; half_steps <= 16; ++half_steps) {
    const Point2i size(w * half_steps / 2, h * half_steps / 2);
    // The picture's own size is offered even where it does not fit. When the screen is unknown,
    // the list ends at double size.
    if (half_steps > 2 && (known ? size.x > usable_w || size.y > usable_h : half_steps > 4)) break;
    presets.push_back(size);
  }
  return presets;
}

void Devices::set_bindings(const Bindings &bindings) {
  settings_.bindings = bindings;
  save();
}

void Devices::set_assists(const Assists &assists) {
  settings_.assists = assists;
  save();
}

void Devices::set_sound(int music, int effects, bool muted) {
  settings_.music_volume = std::clamp(music, 0, 100);
  settings_.effects_volume = std::clamp(effects, 0, 100);
  settings_.muted = muted;
  apply_sound();
  save();
}

// Gives the symbol the top state should receive for a key, or nothing when the key has no meaning
// there. With walking left bound to "j", pressing "j" in play delivers "a" and records it under
// "j"; the release then delivers "a" too, even if a menu has opened in between.
std::optional<int> Devices::bound_key(int sym, bool pressed, const Gamestate_Base *top) {
  const Input_Scope scope = top ? top->input_scope() : Input_Scope::Raw;
  if (!pressed) {
    const auto held = delivered_.find(sym);
    if (held != delivered_.end()) {
      const int was = held->second;
      delivered_.erase(held);
      // The press was withheld, so its release is as well.
      if (was < 0) return std::nullopt;
      return was;
    }
  }
  // Reached by each press, and by a release whose press was not recorded here.
  const int to = translate_bound_key(settings_.bindings, scope, sym);
  // A key of no meaning on this screen is still a key (symbol 0 included).
  const int delivered = to == 0 && sym != 0 ? -1 : to;
  if (pressed) {
    delivered_[sym] = delivered;
    // The player is back at the keyboard.
    pad_in_use_ = false;
  }
  if (delivered < 0) return std::nullopt;
  return delivered;
}

// Takes the engine's own shortcuts and returns true when the event must not go further. A taken
// press is noted in swallowed_, so its release is taken too, whichever modifiers are still down by
// then: letting go of Alt before Return does not leak a lone Return release to the state.
bool Devices::engine_key(const Event &event) {
  if (event.type == Event_Type::Key_Up) {
    const auto found = swallowed_.find(event.key.sym);
    if (found == swallowed_.end()) return false;
    swallowed_.erase(found);
    return true;
  }
  if (event.type != Event_Type::Key_Down) return false;
  const int sym = event.key.sym, mod = event.key.mod;
  const bool ctrl = mod & Mod::Ctrl, alt = mod & Mod::Alt;
  Settings &s = settings_;
  if (sym == Key::F1 + 10 || (sym == Key::Return && alt)) {
    set_fullscreen(!fullscreen());
  } else if (sym == 'm' && ctrl && !alt) {
    set_sound(s.music_volume, s.effects_volume, !s.muted);
    // TRANSLATORS: over the picture for a moment; fits 700 px in gameInfo.
    show(s.muted ? tr("Sound off (Ctrl+M)")
                 // TRANSLATORS: over the picture for a moment; fits 700 px in gameInfo.
                 : tr("Sound on"));
  } else if ((sym == Key::F1 + 1 || sym == Key::F1 + 2) && !ctrl && !alt) {
    // Changing a volume also ends muting, as the last argument shows. set_sound() keeps the result
    // within 0 to 100, so the notice below reads the clamped value from the settings.
    set_sound(s.music_volume + (sym == Key::F1 + 1 ? -volume_step : volume_step), s.effects_volume, false);
    // TRANSLATORS: over the picture for a moment; {0} is a number; with {0} as "100" it fits 700 px in
    // gameInfo.
    show(fill(tr("Music {0} %"), {std::to_string(s.music_volume)}));
  } else if ((sym == Key::F1 + 5 || sym == Key::F1 + 6) && !ctrl && !alt) {
    set_sound(s.music_volume, s.effects_volume + (sym == Key::F1 + 5 ? -volume_step : volume_step), false);
    // TRANSLATORS: over the picture for a moment; {0} is a number; with {0} as "100" it fits 700 px in
    // gameInfo.
    show(fill(tr("Effects {0} %"), {std::to_string(s.effects_volume)}));
  } else {
    return false;
  }
  swallowed_.insert(sym);
  return true;
}

// Appends the engine's events for one SDL event to out and returns true when the event is dealt
// with, even if nothing was appended. False leaves it to the caller; mouse events do so after
// their position is noted here.
bool Devices::translate(const SDL_Event &e, const Gamestate_Base *top, std::vector<Event> &out) {
  switch (e.type) {
  case SDL_WINDOWEVENT:
    switch (e.window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      out.push_back(Event::active(true));
      break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      out.push_back(Event::active(false));
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      // Only an ordinary window's size is remembered as the one to return to; sizes from
      // fullscreen, maximising or minimising would overwrite it.
      if (ctx_.window &&
          !(SDL_GetWindowFlags(ctx_.window) &
            (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) &&
          !is_display_size(e.window.data1, e.window.data2)) {
        windowed_w_ = e.window.data1;
        windowed_h_ = e.window.data2;
      }
      out.push_back(Event::resize(e.window.data1, e.window.data2));
      break;
    case SDL_WINDOWEVENT_EXPOSED:
      out.push_back(Event::expose());
      break;
    default:
      break;
    }
    return true;
  case SDL_MOUSEMOTION:
    // The motion caused by frame()'s own warp, whose move was already sent. One pixel of slack
    // allows for rounding between picture and window. The mark is used up by the first match, so
    // later motion at that spot counts as the player's.
    if (echo_x_ >= 0 && std::abs(e.motion.x - echo_x_) <= 1 && std::abs(e.motion.y - echo_y_) <= 1) {
      echo_x_ = echo_y_ = -1;
      return true;
    }
    pointer_x_ = e.motion.x;
    pointer_y_ = e.motion.y;
    return false;
  case SDL_MOUSEBUTTONDOWN:
  case SDL_MOUSEBUTTONUP:
    pointer_x_ = e.button.x;
    pointer_y_ = e.button.y;
    return false;
  case SDL_JOYAXISMOTION:
    out.push_back(Event::joystick(Event_Type::Joy_Axis, e.jaxis.which, e.jaxis.axis, e.jaxis.value));
    return true;
  case SDL_JOYBALLMOTION:
    out.push_back(
        Event::joystick(Event_Type::Joy_Ball, e.jball.which, e.jball.ball, 0, e.jball.xrel, e.jball.yrel));
    return true;
  case SDL_JOYHATMOTION:
    out.push_back(Event::joystick(Event_Type::Joy_Hat, e.jhat.which, e.jhat.hat, e.jhat.value));
    return true;
  case SDL_JOYBUTTONDOWN:
  case SDL_JOYBUTTONUP:
    out.push_back(Event::joystick(Event_Type::Joy_Button, e.jbutton.which, e.jbutton.button,
                                  e.type == SDL_JOYBUTTONDOWN ? 1 : 0));
    return true;
  case SDL_JOYDEVICEADDED:
    // Gamepads are opened as such below; other joysticks only reach the
    // joystick handlers.
    if (!SDL_IsGameController(e.jdevice.which)) {
      if (SDL_Joystick *joystick = SDL_JoystickOpen(e.jdevice.which)) joysticks_.push_back(joystick);
    }
    return true;
  case SDL_JOYDEVICEREMOVED:
    for (std::size_t i = 0; i < joysticks_.size(); ++i) {
      // On removal, SDL's which is the instance id; on adding it was the device index. The two
      // must not be compared with each other.
      if (SDL_JoystickInstanceID(joysticks_[i]) == e.jdevice.which) {
        SDL_JoystickClose(joysticks_[i]);
        joysticks_.erase(joysticks_.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    }
    return true;
  case SDL_CONTROLLERDEVICEADDED: {
    SDL_GameController *controller = SDL_GameControllerOpen(e.cdevice.which);
    if (!controller) return true;
    // The event carries a device index, while later events name the instance id, so that id is
    // what the pad is kept under.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    for (const Pad &pad : pads_)
      if (pad.id == id) {
        SDL_GameControllerClose(controller); // already open: drop the extra reference
        return true;
      }
    Pad pad;
    pad.controller = controller;
    pad.id = id;
    pads_.push_back(std::move(pad));
    return true;
  }
  case SDL_CONTROLLERDEVICEREMOVED:
    for (std::size_t i = 0; i < pads_.size(); ++i)
      if (pads_[i].id == e.cdevice.which) {
        close_pad(i, top, out);
        break;
      }
    return true;
  case SDL_CONTROLLERAXISMOTION:
    for (Pad &pad : pads_)
      if (pad.id == e.caxis.which && e.caxis.axis < SDL_CONTROLLER_AXIS_MAX) {
        pad.axis[e.caxis.axis] = e.caxis.value;
        // Only a clear tilt counts as use; the slight drift of a resting stick does not.
        if (std::abs(static_cast<int>(e.caxis.value)) > press_zone) pad_in_use_ = true;
        directions(top, out);
      }
    return true;
  case SDL_CONTROLLERBUTTONDOWN:
  case SDL_CONTROLLERBUTTONUP:
    for (Pad &pad : pads_)
      if (pad.id == e.cbutton.which && e.cbutton.button < SDL_CONTROLLER_BUTTON_MAX)
        pad_button(pad, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN, top, out);
    return true;
  default:
    return false;
  }
}

void Devices::close_pad(std::size_t index, const Gamestate_Base *top, std::vector<Event> &out) {
  Pad &pad = pads_[index];
  // Whatever it held is let go.
  for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
    if (pad.button[b]) pad_button(pad, b, false, top, out);
  // The releases above come first, while the pad's record of its presses still exists.
  SDL_GameControllerClose(pad.controller);
  pads_.erase(pads_.begin() + static_cast<std::ptrdiff_t>(index));
  // After the erase, so that a stick still tilted on the lost pad no longer counts and its
  // direction key is let go.
  directions(top, out);
}

// Sends the raw button event, then what the button means to the top state: the key of a bound
// action first, else the key the state's gamepad table gives, else a click or a menu key. The
// press is kept in pad.pressed, and the release is made from that record, not from the bindings,
// which may have changed since.
void Devices::pad_button(Pad &pad, int button, bool down, const Gamestate_Base *top,
                         std::vector<Event> &out) {
  // A repeated report of the same position would otherwise send a second press or an unmatched
  // release.
  if (pad.button[button] == down) return;
  pad.button[button] = down;
  if (down) pad_in_use_ = true;
  out.push_back(Event::joystick(Event_Type::Pad_Button, pad.id, button, down ? 1 : 0));
  const Input_Scope scope = top ? top->input_scope() : Input_Scope::Raw;
  const std::optional<Action> action = bound_action(settings_.bindings, scope, button);
  // The d-pad gives directions, unless its press gave a bound action's key.
  const bool dpad = button >= SDL_CONTROLLER_BUTTON_DPAD_UP && button <= SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
  // The release goes the way the press went: an empty record means that the press was left to
  // directions().
  if (dpad && (down ? !action : pad.pressed[button].empty())) {
    directions(top, out);
    return;
  }
  std::vector<Event> &pressed = pad.pressed[button];
  if (!down) {
    // The release of what the press was, in reverse.
    for (auto it = pressed.rbegin(); it != pressed.rend(); ++it) {
      // A copy is turned into the matching release. For a mouse button it lies where the pointer
      // is now, so a press, a move and a release make a drag.
      Event release = *it;
      if (release.type == Event_Type::Key_Down) {
        release = Event::key_up(release.key.sym);
      } else if (release.type == Event_Type::Mouse_Button_Down) {
        release = Event::mouse_up(release.button.button, static_cast<int>(pointer_x_),
                                  static_cast<int>(pointer_y_));
      }
      out.push_back(release);
    }
    pressed.clear();
    return;
  }
  pressed.clear();
  const Gamepad_Keys *keys = top ? top->gamepad_keys() : nullptr;
  int key = 0;
  if (action) {
    key = action_info(*action).key;
  } else if (keys) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      key = keys->south;
      break;
    case SDL_CONTROLLER_BUTTON_B:
      key = keys->east;
      break;
    case SDL_CONTROLLER_BUTTON_X:
      key = keys->west;
      break;
    case SDL_CONTROLLER_BUTTON_Y:
      key = keys->north;
      break;
    case SDL_CONTROLLER_BUTTON_START:
      key = keys->start;
      break;
    case SDL_CONTROLLER_BUTTON_BACK:
      key = keys->back;
      break;
    default:
      break;
    }
  } else {
    // Without a key table the pad works as a pointer: A clicks at the pointer and also sends
    // Return, Start sends Return alone and Back sends Escape.
    if (button == SDL_CONTROLLER_BUTTON_A)
      pressed.push_back(Event::mouse_down(1, static_cast<int>(pointer_x_), static_cast<int>(pointer_y_)));
    if (button == SDL_CONTROLLER_BUTTON_A || button == SDL_CONTROLLER_BUTTON_START) key = Key::Return;
    if (button == SDL_CONTROLLER_BUTTON_BACK) key = Key::Escape;
  }
  if (key) pressed.push_back(Event::key_down(key));
  out.insert(out.end(), pressed.begin(), pressed.end());
}

// Merges the d-pads and left sticks of all pads into four held directions and sends only the
// changes. held_ keeps the key that was sent, not a mere flag, so a state with other keys gets the
// old key released and its own pressed while the thumb stays put.
void Devices::directions(const Gamestate_Base *top, std::vector<Event> &out) {
  const Gamepad_Keys *keys = top ? top->gamepad_keys() : nullptr;
  // left, right, up, down
  const int wanted_key[4] = {keys ? keys->left : 0, keys ? keys->right : 0, keys ? keys->up : 0,
                             keys ? keys->down : 0};
  const int dpad[4] = {SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                       SDL_CONTROLLER_BUTTON_DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_DOWN};
  for (int d = 0; d < 4; ++d) {
    bool on = false;
    for (const Pad &pad : pads_) {
      const int v = pad.axis[d < 2 ? SDL_CONTROLLER_AXIS_LEFTX : SDL_CONTROLLER_AXIS_LEFTY];
      // Makes tilt in this direction positive: left and up are negative on SDL's axes, so a
      // horizontal -20000 is 20000 toward left and -20000 toward right.
      const int toward = d % 2 == 0 ? -v : v;
      // At 12000 a direction already held stays held, but one not held does not start.
      const int zone = held_[d] ? release_zone : press_zone;
      // A d-pad button bound to an action gives that action's key instead.
      on = on || (pad.button[dpad[d]] && pad.pressed[dpad[d]].empty()) || toward > zone;
    }
    const int key = on ? wanted_key[d] : 0;
    if (key == held_[d]) continue;
    if (held_[d]) out.push_back(Event::key_up(held_[d]));
    if (key) out.push_back(Event::key_down(key));
    held_[d] = key;
  }
}

// To be called once a frame with the state then on top. It brings the direction keys up to date,
// then moves the pointer by the left stick if that state has no gamepad keys of its own.
void Devices::frame(const Gamestate_Base *top, std::vector<Event> &out) {
  const std::uint64_t now = now_ms();
  // Seconds since the last call; the min gives 0 rather than a huge unsigned difference if the
  // clock has gone back.
  const double dt = static_cast<double>(now - std::min(now, last_frame_ms_)) * 0.001;
  last_frame_ms_ = now;
  // A state that changed its gamepad keys (a push or pop) gets its own.
  directions(top, out);
  if (!top || top->gamepad_keys() || pads_.empty()) return;
  double dx = 0.0, dy = 0.0;
  for (const Pad &pad : pads_) {
    const auto tilt = [](int v) {
      const double m =
          std::abs(v) <= pointer_zone ? 0.0 : (std::abs(v) - pointer_zone) / (32767.0 - pointer_zone);
      // Squared for fine control near the centre, with the sign put back: a value of 19384 is
      // about half of the range beyond the zone, so it gives 0.25, or 225 pixels a second. The min
      // caps -32768, which would come out just above 1.
      return std::copysign(std::min(m, 1.0) * std::min(m, 1.0), static_cast<double>(v));
    };
    const double tx = tilt(pad.axis[SDL_CONTROLLER_AXIS_LEFTX]),
                 ty = tilt(pad.axis[SDL_CONTROLLER_AXIS_LEFTY]);
    // With several pads the strongest tilt on each axis wins; they do not add up.
    if (std::abs(tx) > std::abs(dx)) dx = tx;
    if (std::abs(ty) > std::abs(dy)) dy = ty;
  }
  if (dx == 0.0 && dy == 0.0) return;
  const int old_x = static_cast<int>(pointer_x_), old_y = static_cast<int>(pointer_y_);
  // The position keeps its fractions, so a slow tilt of less than a pixel a frame adds up; a move
  // is sent only when the whole pixel changes.
  pointer_x_ = std::clamp(pointer_x_ + dx * pointer_speed * dt, 0.0, ctx_.config.width - 1.0);
  pointer_y_ = std::clamp(pointer_y_ + dy * pointer_speed * dt, 0.0, ctx_.config.height - 1.0);
  const int x = static_cast<int>(pointer_x_), y = static_cast<int>(pointer_y_);
  if (x == old_x && y == old_y) return;
  out.push_back(Event::mouse_move(x, y));
  if (warp_ && ctx_.window) {
    // The system's pointer follows; its own motion event is dropped.
    int wx = 0, wy = 0;
    // The half aims at the middle of the picture's pixel, so that scaling does not land on its
    // edge.
    if (ctx_.presenter) ctx_.presenter->picture_to_window(x + 0.5, y + 0.5, wx, wy);
    SDL_WarpMouseInWindow(ctx_.window, wx, wy);
    echo_x_ = x;
    echo_y_ = y;
  }
}

// Draws the current notice at the top centre of the picture and drops it once its time is up. It
// sets the 2D view itself, so it belongs after the state's own drawing.
void Devices::draw_overlay() {
  if (notice_.empty()) return;
  if (raw_ms() >= notice_until_) {
    notice_.clear();
    return;
  }
  Fonts &fonts = get_Fonts();
  const std::vector<std::string> names = fonts.names();
  if (names.empty()) return;
  // The game's HUD font when there is one; any other else.
  const Font &font = fonts[fonts.contains("gameInfo") ? "gameInfo" : names.front()];
  Video &video = get_Video();
  video.set_2d();
  const float centre = ctx_.config.width / 2.0f;
  const float w = font.get_text_width(notice_), h = font.get_text_height();
  // A black box of 70 % opacity, 12 pixels wider than the text on each side. It starts at 12 and
  // is 8 taller than the line, so text at 16 has 4 pixels above and below.
  video.render_rectangle(Point2f(centre - w / 2 - 12, 12), Point2f(centre + w / 2 + 12, 12 + h + 8),
                         Color(0.7f, 0.0f, 0.0f, 0.0f));
  font.render_text(notice_, Point2f(centre, 16), Color(), Justify::Center);
}

} // namespace Zeni::detail
