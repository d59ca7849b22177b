// What the player's settings govern in a window, and the devices behind it:
// the picture scaled to the window with its aspect kept, fullscreen, the
// music and effects volumes, key bindings, gamepads and window events; the
// engine-wide keys that change them; the short notice of a new level.
// Engine-private (it includes SDL); a headless engine has none of this.
#pragma once

#include "engine/Context.h"
#include "engine/Coordinate.h"
#include "engine/Settings.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace Zeni::detail {

class Devices {
public:
  // Reads the settings (one line on standard error when the file is broken).
  Devices(Context &ctx, std::string settings_path);
  // Closes the gamepads; keeps a changed window size.
  ~Devices();
  Devices(const Devices &) = delete;
  Devices &operator=(const Devices &) = delete;

  Uint32 window_flags() const;
  // The window's first size (window units).
  void initial_size(int &width, int &height) const;
  // Once the window, renderer and audio exist: scaling and volumes.
  void attach();

  // An SDL event that is not plain keyboard or mouse input: window,
  // joystick and gamepad events become what the states receive. Also sees
  // the pointer move. True when the event was handled here.
  bool translate(const SDL_Event &e, const Gamestate_Base *top, std::vector<Event> &out);
  // The key a state on top receives for a pressed or released key, by the
  // player's bindings for its input scope; none when the key stands for
  // nothing there. A release is what its press was.
  std::optional<int> bound_key(int sym, bool pressed, const Gamestate_Base *top);
  // Engine-wide keys (fullscreen, mute, volumes): true when the event is
  // taken here and reaches no state, its release included.
  bool engine_key(const Event &event);
  // After the frame's events: a stick that moves the pointer, directions
  // that a state without a pointer receives as keys.
  void frame(const Gamestate_Base *top, std::vector<Event> &out);
  // The notice of a changed setting, over whatever the state drew.
  void draw_overlay();

  void set_fullscreen(bool on);
  bool fullscreen() const;
  void set_integer_scaling(bool on);
  void set_window_size(int width, int height);
  Point2i windowed_size() const;
  std::vector<Point2i> size_presets() const;
  void set_sound(int music, int effects, bool muted);
  void set_bindings(const Bindings &bindings);
  void set_assists(const Assists &assists);
  const Settings &settings() const { return settings_; }
  // Whether the last press came from a gamepad rather than the keyboard.
  bool pad_in_use() const { return pad_in_use_; }
  const std::string &notice() const { return notice_; }

private:
  // clang-tidy 14 names the index of the implicit copy of an array member.
  struct Pad { // NOLINT(bugprone-reserved-identifier)
    SDL_GameController *controller = nullptr;
    SDL_JoystickID id = -1;
    int axis[SDL_CONTROLLER_AXIS_MAX] = {};
    bool button[SDL_CONTROLLER_BUTTON_MAX] = {};
    // What each button's press was delivered as, so its release matches.
    std::vector<Event> pressed[SDL_CONTROLLER_BUTTON_MAX];
  };

  void save();
  void show(const std::string &text);
  // The display's usable area less the window's borders (window units);
  // false when unknown.
  bool usable_area(int &width, int &height) const;
  // Whether a size is the whole display's (what a window without a window
  // manager keeps after fullscreen): never a size the player chose.
  bool is_display_size(int width, int height) const;
  void apply_sound();
  void pad_button(Pad &pad, int button, bool down, const Gamestate_Base *top, std::vector<Event> &out);
  void directions(const Gamestate_Base *top, std::vector<Event> &out);
  void close_pad(std::size_t index, const Gamestate_Base *top, std::vector<Event> &out);

  Context &ctx_;
  std::string path_;
  Settings settings_;
  Settings saved_;
  // The file held something it could not read whole: it stays as it is
  // until a setting changes, and is then kept beside the new one first.
  bool keep_broken_ = false;
  bool config_fullscreen_ = false;
  std::set<int> swallowed_;      // keys whose release belongs to an engine-wide key
  std::map<int, int> delivered_; // a held key -> what its press was delivered as
  // The window's size out of fullscreen, what leaving fullscreen restores.
  int windowed_w_ = 0, windowed_h_ = 0;
  std::string notice_;
  bool pad_in_use_ = false;
  std::uint64_t notice_until_ = 0;
  std::vector<Pad> pads_;
  std::vector<SDL_Joystick *> joysticks_; // devices without a gamepad mapping
  // The four directions as keys: what is held now (0: nothing).
  int held_[4] = {};
  // The pointer as the states know it, in the picture's pixels.
  double pointer_x_ = 0.0, pointer_y_ = 0.0;
  int echo_x_ = -1, echo_y_ = -1; // a warp's own motion, to be dropped
  std::uint64_t last_frame_ms_ = 0;
  bool warp_ = false;
};

} // namespace Zeni::detail
