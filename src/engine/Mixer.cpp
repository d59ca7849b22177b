#include "engine/Mixer.h"

#include <SDL.h>

#include <dlfcn.h>

#include <mutex>

namespace Zeni::detail {

namespace {

Mixer loaded;
const Mixer *usable = nullptr;

template <typename Function> bool find(void *library, const char *name, Function &into) {
  into = reinterpret_cast<Function>(dlsym(library, name));
  if (!into) SDL_SetError("SDL2_mixer has no %s", name);
  return into != nullptr;
}

const Mixer *open_library() {
  // The name the game was built against (a newer build of the same major
  // version has every function used here).
  // Bound lazily: resolving every function of it and of the many libraries
  // it needs at once takes a millisecond more.
  void *library = dlopen("libSDL2_mixer-2.0.so.0", RTLD_LAZY | RTLD_LOCAL);
  if (!library) {
    SDL_SetError("Cannot load SDL2_mixer: %s", dlerror());
    return nullptr;
  }
  Mixer m;
  const bool all =
      find(library, "Mix_Init", m.init) && find(library, "Mix_Quit", m.quit) &&
      find(library, "Mix_OpenAudio", m.open_audio) && find(library, "Mix_CloseAudio", m.close_audio) &&
      find(library, "Mix_AllocateChannels", m.allocate_channels) &&
      find(library, "Mix_LoadWAV_RW", m.load_wav_rw) && find(library, "Mix_FreeChunk", m.free_chunk) &&
      find(library, "Mix_LoadMUS_RW", m.load_mus_rw) && find(library, "Mix_FreeMusic", m.free_music) &&
      find(library, "Mix_PlayChannelTimed", m.play_channel_timed) &&
      find(library, "Mix_HaltChannel", m.halt_channel) && find(library, "Mix_Volume", m.volume) &&
      find(library, "Mix_PlayMusic", m.play_music) && find(library, "Mix_PauseMusic", m.pause_music) &&
      find(library, "Mix_ResumeMusic", m.resume_music) && find(library, "Mix_HaltMusic", m.halt_music) &&
      find(library, "Mix_PausedMusic", m.paused_music) &&
      find(library, "Mix_PlayingMusic", m.playing_music) && find(library, "Mix_VolumeMusic", m.volume_music);
  // Kept open even when incomplete: closing a library that started threads
  // or registered handlers of its own is not safe.
  if (!all) return nullptr;
  loaded = m;
  return &loaded;
}

} // namespace

const Mixer *load_mixer() {
  static std::once_flag once;
  std::call_once(once, [] { usable = open_library(); });
  return usable;
}

const Mixer &mixer() {
  return loaded;
}

} // namespace Zeni::detail
