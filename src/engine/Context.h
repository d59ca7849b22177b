// Engine-private state of the running Engine, shared by the engine's
// translation units: its options and configuration, the SDL window and
// renderer, the audio state, the clock and the databases. Not for game code
// (it includes SDL).
#pragma once

#include "engine/Config.h"
#include "engine/Engine.h"
#include "engine/Settings.h"

#include <SDL.h>

#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <string>

namespace Zeni::detail {

class Texture_Database;
class Font_Database;
class Sound_Database;
class Color_Database;
class Video_Impl;
class Devices;
class Presenter;

struct Context {
  Options options;
  Config config;
  bool headless = false;
  bool audio_open = false; // false: silent back end
  SDL_Window *window = nullptr;
  // Every frame is drawn by SDL's software renderer into target, the
  // picture (ARGB8888, the configured size); in a window the presenter shows
  // it there.
  SDL_Renderer *renderer = nullptr;
  SDL_Surface *target = nullptr;
  std::unique_ptr<Presenter> presenter;

  // Clock.
  bool virtual_clock = false;
  std::uint64_t virtual_ms = 0;
  std::uint64_t start_ticks = 0;

  std::unique_ptr<Video_Impl> video;
  std::unique_ptr<Texture_Database> textures;
  std::unique_ptr<Font_Database> fonts;
  std::unique_ptr<Sound_Database> sounds;
  std::unique_ptr<Color_Database> colors;
  // In a window, the three databases the bootstrap obtains first are read on
  // helpers while the window opens; obtaining one takes it from here (with
  // the fault it met). Invalid when there is none to take.
  std::future<std::unique_ptr<Texture_Database>> textures_ahead;
  std::future<std::unique_ptr<Font_Database>> fonts_ahead;
  std::future<std::unique_ptr<Sound_Database>> sounds_ahead;

  // A window's settings and devices (owned by the engine); null headless,
  // where the player's settings are the defaults, kept here and never saved.
  Devices *devices = nullptr;
  Settings headless_settings;
  // Headless, the player's files (progress, records) by path, for the run.
  std::map<std::string, std::string> headless_player_files;
};

// The running engine's context; throws Error when no engine is running.
Context &context();
Context *context_or_null();
void set_context(Context *ctx);

} // namespace Zeni::detail
