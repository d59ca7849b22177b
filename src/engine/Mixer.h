// SDL2_mixer, opened at run time by the helper that opens the sound device:
// the library and the many it needs (synthesizers, decoders, their support
// libraries) then load while the window opens, not before the program
// starts, and headless runs never load them. Its types come from its header.
#pragma once

#include <SDL_mixer.h>

namespace Zeni::detail {

// The mixer's functions the engine uses, as the library gives them.
struct Mixer {
  decltype(&Mix_Init) init = nullptr;
  decltype(&Mix_Quit) quit = nullptr;
  decltype(&Mix_OpenAudio) open_audio = nullptr;
  decltype(&Mix_CloseAudio) close_audio = nullptr;
  decltype(&Mix_AllocateChannels) allocate_channels = nullptr;
  decltype(&Mix_LoadWAV_RW) load_wav_rw = nullptr;
  decltype(&Mix_FreeChunk) free_chunk = nullptr;
  decltype(&Mix_LoadMUS_RW) load_mus_rw = nullptr;
  decltype(&Mix_FreeMusic) free_music = nullptr;
  decltype(&Mix_PlayChannelTimed) play_channel_timed = nullptr;
  decltype(&Mix_HaltChannel) halt_channel = nullptr;
  decltype(&Mix_Volume) volume = nullptr;
  decltype(&Mix_PlayMusic) play_music = nullptr;
  decltype(&Mix_PauseMusic) pause_music = nullptr;
  decltype(&Mix_ResumeMusic) resume_music = nullptr;
  decltype(&Mix_HaltMusic) halt_music = nullptr;
  decltype(&Mix_PausedMusic) paused_music = nullptr;
  decltype(&Mix_PlayingMusic) playing_music = nullptr;
  decltype(&Mix_VolumeMusic) volume_music = nullptr;
};

// Opens the library once (any thread; later calls wait for the first) and
// returns its functions, or nullptr when it or one of them cannot be had
// (SDL's error then says why). It stays loaded until the program ends.
const Mixer *load_mixer();

// The loaded library's functions: only once load_mixer() has returned them,
// which every path that plays, frees or closes sound follows from (the sound
// device is open, or a sound was read for it).
const Mixer &mixer();

} // namespace Zeni::detail
