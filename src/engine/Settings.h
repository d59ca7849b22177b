// The player's settings: window, sound and key bindings, kept in one XML
// file of the player's and read at start. Reading never fails: a missing
// file gives the defaults, a broken one the defaults (or what could be read
// of it) and a problem naming the file.
#pragma once

#include "engine/Bindings.h"

#include <cstddef>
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

// The largest settings file read, and so the largest written; and the most
// bindings read from one file (there are far fewer actions).
inline constexpr std::size_t largest_settings_file = std::size_t(1) << 20;
inline constexpr std::size_t most_settings_bindings = 1000;

// Reads the file at path; files larger than largest_settings_file, with
// more bindings than most_settings_bindings, or that are not regular files
// (a FIFO, a device, a link loop) count as broken.
Settings_Read read_settings(const std::string &path);
std::string format_settings(const Settings &settings);
// Replaces the file atomically through Zeni::write_file_safely (only a
// regular file, through links; a read-only file, a device, a FIFO or a loop
// is refused and named). Returns an empty string, or why it failed.
std::string write_settings(const std::string &path, const Settings &settings);

struct Settings_Write {
  std::string error;  // empty: written
  std::string backup; // the copy of the old file made first, if one was
};

// write_settings, keeping first (keep_old) the file there as path + ".bak"
// (".bak.1", ... when taken); when that copy cannot be made of a regular
// file, nothing is written.
Settings_Write save_settings(const std::string &path, const Settings &settings, bool keep_old);

} // namespace Zeni
