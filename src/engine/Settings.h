// The player's settings: window, sound and key bindings, kept in one XML
// file of the player's and read at start. Reading never fails: a missing
// file gives the defaults, a broken one the defaults (or what could be read
// of it) and a problem naming the file.
#pragma once

#include "engine/Bindings.h"

#include <optional>
#include <string>

namespace Zeni {

// Help that lets anyone finish the game; a run played with any of it on is
// marked in the records.
struct Assists {
  static constexpr int speeds[] = {50, 75, 100}; // percent of the normal game speed
  int game_speed = 100;
  bool invulnerable = false; // the player's slug and host take no damage
  bool wide_leap = false;    // the latch key reaches farther

  bool any() const { return game_speed != 100 || invulnerable || wide_leap; }
  friend bool operator==(const Assists &, const Assists &) = default;
};

struct Settings {
  static constexpr int default_music_volume = 50;    // percent: the music sits under the effects
  static constexpr int default_effects_volume = 100; // percent

  std::optional<bool> fullscreen; // unset: the engine configuration decides
  bool integer_scaling = false;   // whole multiples of the picture only (sharp pixels)
  int window_width = 0;           // 0: the default size
  int window_height = 0;
  int music_volume = default_music_volume;
  int effects_volume = default_effects_volume;
  bool muted = false;
  // The languages of the texts ("de", "fr"; "en" for English); "" follows
  // the environment.
  std::string language;
  Bindings bindings = default_bindings();
  Assists assists;

  friend bool operator==(const Settings &, const Settings &) = default;
};

struct Settings_Read {
  Settings settings;
  bool missing = false; // no file: nothing to report
  std::string problem;  // non-empty: the file is broken; one line naming it
};

// Reads the file at path; files larger than a megabyte or that are not
// regular files count as broken.
Settings_Read read_settings(const std::string &path);
std::string format_settings(const Settings &settings);
// Replaces the file atomically (a temporary file beside it, flushed, then
// renamed over it). Returns an empty string, or why it failed.
std::string write_settings(const std::string &path, const Settings &settings);

} // namespace Zeni
