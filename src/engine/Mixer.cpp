/*
 * Resolves the sound library's functions into one shared table, at most once per process.
 * load_mixer() runs the lookup and reports success or null; mixer() then hands out the same table
 * without checking.
 */
#include "engine/Mixer.h"

#include "engine/Run_Time_Library.h"

#include <mutex>

namespace Zeni::detail {

namespace {

Mixer loaded;
const Mixer *usable = nullptr;

const Mixer *open_library() {
  // The name the game was built against (a newer build of the same major
  // version has every function used here).
  void *library = open_run_time_library("libSDL2_mixer-2.0.so.0", "SDL2_mixer");
  if (!library) return nullptr;
  const auto find = [library](const char *name, auto &into) {
    return find_function(library, "SDL2_mixer", name, into);
  };
  // Filled locally and copied to loaded only when complete, so a failed lookup leaves every shared
  // pointer null.
  Mixer m;
  // The && chain stops at the first missing name, so no later lookup follows the failed one.
  const bool all =
      find("Mix_Init", m.init) && find("Mix_Quit", m.quit) && find("Mix_OpenAudio", m.open_audio) &&
      find("Mix_CloseAudio", m.close_audio) && find("Mix_AllocateChannels", m.allocate_channels) &&
      find("Mix_LoadWAV_RW", m.load_wav_rw) && find("Mix_FreeChunk", m.free_chunk) &&
      find("Mix_LoadMUS_RW", m.load_mus_rw) && find("Mix_FreeMusic", m.free_music) &&
      find("Mix_PlayChannelTimed", m.play_channel_timed) && find("Mix_HaltChannel", m.halt_channel) &&
      find("Mix_Volume", m.volume) && find("Mix_PlayMusic", m.play_music) &&
      find("Mix_PauseMusic", m.pause_music) && find("Mix_ResumeMusic", m.resume_music) &&
      find("Mix_HaltMusic", m.halt_music) && find("Mix_PausedMusic", m.paused_music) &&
      find("Mix_PlayingMusic", m.playing_music) && find("Mix_VolumeMusic", m.volume_music);
  if (!all) return nullptr;
  loaded = m;
  return &loaded;
}

} // namespace

const Mixer *load_mixer() {
  static std::once_flag once;
  // A null result is kept too: later calls return it without trying again.
  std::call_once(once, [] { usable = open_library(); });
  return usable;
}

const Mixer &mixer() {
  return loaded;
}

} // namespace Zeni::detail
