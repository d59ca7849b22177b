/*
 * Reads and changes the player's settings with or without a window. The settings calls first look
 * up the context's devices and forward to them when there are some. Without devices they work on
 * the settings kept in the context, and the limits on sizes and volumes are applied here.
 */
#include "engine/Preferences.h"

#include "engine/Context.h"
#include "engine/Devices.h"

#include <algorithm>

namespace Zeni {

namespace {

detail::Devices *devices() {
  return detail::context().devices;
}

Settings &headless() {
  return detail::context().headless_settings;
}

} // namespace

// Headless, the reference is to the live settings, so later setter calls show through it.
const Settings &get_settings() {
  detail::Devices *d = devices();
  return d ? d->settings() : headless();
}

bool is_fullscreen() {
  detail::Devices *d = devices();
  return d ? d->fullscreen() : headless().fullscreen.value_or(false);
}

void set_fullscreen(bool on) {
  if (detail::Devices *d = devices())
    d->set_fullscreen(on);
  else
    headless().fullscreen = on;
}

void set_integer_scaling(bool on) {
  if (detail::Devices *d = devices())
    d->set_integer_scaling(on);
  else
    headless().integer_scaling = on;
}

void set_window_size(int width, int height) {
  if (detail::Devices *d = devices()) {
    d->set_window_size(width, height);
    return;
  }
  const detail::Config &config = detail::context().config;
  // Each side is clamped on its own, so the aspect can change: for a 640 wide picture, 2000
  // becomes 1280 and 100 becomes 640.
  headless().window_width = std::clamp(width, config.width, 2 * config.width);
  headless().window_height = std::clamp(height, config.height, 2 * config.height);
}

Point2i windowed_size() {
  if (detail::Devices *d = devices()) return d->windowed_size();
  const Settings &s = headless();
  const detail::Config &config = detail::context().config;
  // Testing the width is enough because set_window_size() stores both sides together.
  return s.window_width > 0 ? Point2i(s.window_width, s.window_height) : Point2i(config.width, config.height);
}

std::vector<Point2i> window_size_presets() {
  if (detail::Devices *d = devices()) return d->size_presets();
  const detail::Config &config = detail::context().config;
  // Multiplied before dividing, as 3 / 2 alone would be 1: a width of 641 gives 961. All three
  // sizes pass the headless clamp in set_window_size() unchanged.
  return {Point2i(config.width, config.height), Point2i(config.width * 3 / 2, config.height * 3 / 2),
          Point2i(config.width * 2, config.height * 2)};
}

void set_sound(int music_percent, int effects_percent, bool muted) {
  if (detail::Devices *d = devices()) {
    d->set_sound(music_percent, effects_percent, muted);
    return;
  }
  headless().music_volume = std::clamp(music_percent, 0, 100);
  headless().effects_volume = std::clamp(effects_percent, 0, 100);
  headless().muted = muted;
}

void set_bindings(const Bindings &bindings) {
  if (detail::Devices *d = devices())
    d->set_bindings(bindings);
  else
    headless().bindings = bindings;
}

void set_assists(const Assists &assists) {
  if (detail::Devices *d = devices())
    d->set_assists(assists);
  else
    headless().assists = assists;
}

std::map<std::string, std::string> *headless_player_files() {
  detail::Context &ctx = detail::context();
  // Decided by the context's headless flag, not by whether devices exist.
  return ctx.headless ? &ctx.headless_player_files : nullptr;
}

std::string bound_key_label(Action action) {
  return key_label(binding_of(get_settings().bindings, action).key);
}

std::string bound_button_label(Action action) {
  return button_label(binding_of(get_settings().bindings, action).button);
}

bool pad_in_use() {
  const detail::Devices *d = devices();
  return d && d->pad_in_use();
}

} // namespace Zeni
