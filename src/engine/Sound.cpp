#include "engine/Sound.h"

#include "engine/Asset_Files.h"
#include "engine/Audio_Device.h"
#include "engine/Clock.h"
#include "engine/Context.h"
#include "engine/Databases.h"
#include "engine/Error.h"
#include "engine/Files.h"
#include "engine/Limits.h"
#include "engine/Mixer.h"
#include "engine/Paths.h"
#include "engine/Sound_Database.h"
#include "engine/Translate.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace Zeni {

namespace {

// Which source last started on each mixer channel, so a source whose channel
// was taken over does not stop the newcomer.
std::vector<const Sound_Source *> &channel_owners() {
  static std::vector<const Sound_Source *> owners;
  return owners;
}

bool audio_open() {
  detail::Context *ctx = detail::context_or_null();
  return ctx && ctx->audio_open;
}

void release_channel(Sound_Source &source) {
  if (source.channel_ < 0) return;
  auto &owners = channel_owners();
  if (static_cast<std::size_t>(source.channel_) < owners.size() && owners[source.channel_] == &source) {
    owners[source.channel_] = nullptr;
    if (audio_open()) detail::mixer().halt_channel(source.channel_);
  }
  source.channel_ = -1;
}

Mix_Music *&current_music() {
  static Mix_Music *music = nullptr;
  return music;
}

} // namespace

Sound_Source::Sound_Source() {
  get_Sound_Source_Pool().add(this);
}

Sound_Source::~Sound_Source() {
  release_channel(*this);
  get_Sound_Source_Pool().remove(this);
}

void Sound_Source::set_buffer(const std::string &sound_name) {
  Sounds &sounds = get_Sounds();
  const double seconds = sounds.length(sound_name); // throws naming a missing sound
  stop();
  buffer_ = sound_name;
  length_ms_ = static_cast<long long>(std::ceil(seconds * 1000.0));
}

void Sound_Source::play() {
  if (buffer_.empty()) return;
  release_channel(*this);
  playing_ = true;
  started_ms_ = static_cast<long long>(detail::now_ms());
  if (!audio_open()) return;
  Mix_Chunk *chunk = static_cast<detail::Sound_Database &>(get_Sounds()).chunk(buffer_);
  if (!chunk) return;
  const int channel = detail::mixer().play_channel_timed(-1, chunk, 0, -1);
  if (channel < 0) return; // every channel busy: this one is not heard
  auto &owners = channel_owners();
  if (owners.size() <= static_cast<std::size_t>(channel)) owners.resize(channel + 1, nullptr);
  owners[channel] = this;
  channel_ = channel;
}

void Sound_Source::stop() {
  release_channel(*this);
  playing_ = false;
}

// A source plays for its sound's length on the engine clock, heard or not,
// so a scripted run behaves the same with and without an audio device.
void Sound_Source::update() {
  if (!playing_) return;
  const long long now = static_cast<long long>(detail::now_ms());
  if (now - started_ms_ >= length_ms_) {
    playing_ = false;
    if (channel_ >= 0) {
      auto &owners = channel_owners();
      if (static_cast<std::size_t>(channel_) < owners.size() && owners[channel_] == this)
        owners[channel_] = nullptr;
      channel_ = -1;
    }
  }
}

bool Sound_Source::is_playing() const {
  return playing_;
}
bool Sound_Source::is_stopped() const {
  return !playing_;
}

void Sound_Source_Pool::add(Sound_Source *source) {
  if (source && std::find(sources_.begin(), sources_.end(), source) == sources_.end())
    sources_.push_back(source);
}

void Sound_Source_Pool::remove(Sound_Source *source) {
  sources_.erase(std::remove(sources_.begin(), sources_.end(), source), sources_.end());
}

void Sound_Source_Pool::update() {
  for (Sound_Source *source : sources_) source->update();
}

Sound_Source_Pool &get_Sound_Source_Pool() {
  static Sound_Source_Pool pool;
  return pool;
}

void Sound::set_BGM(const std::string &name) {
  // Named like every asset, relative to the game's data.
  const std::string path = data_file(name);
  stop_BGM();
  // Only a regular file: a FIFO in its place would stop the game waiting.
  // Bounded like the sounds: the mixer streams the file, and a sparse file
  // of gigabytes would reach it whole.
  if (audio_open()) {
    Mix_Music *music = detail::mixer().load_mus_rw(
        detail::open_regular_rw(path, tr_noop("music file"), detail::max_music_bytes), 1);
    if (!music) throw Error("Cannot load music " + Zeni::quoted(path) + ": " + Mix_GetError());
    if (current_music()) detail::mixer().free_music(current_music());
    current_music() = music;
  } else {
    SDL_RWclose(detail::open_regular_rw(path, tr_noop("music file"), detail::max_music_bytes));
  }
  bgm_path_ = name;
}

void Sound::set_BGM_looping(bool looping) {
  looping_ = looping;
}

void Sound::play_BGM() {
  if (bgm_path_.empty()) return;
  if (audio_open() && current_music()) {
    if (detail::mixer().paused_music())
      detail::mixer().resume_music();
    else if (!detail::mixer().playing_music())
      detail::mixer().play_music(current_music(), looping_ ? -1 : 1);
  }
  playing_ = true;
}

void Sound::pause_BGM() {
  if (audio_open()) detail::mixer().pause_music();
  playing_ = false;
}

void Sound::stop_BGM() {
  if (audio_open()) detail::mixer().halt_music();
  playing_ = false;
}

bool Sound::BGM_playing() const {
  if (audio_open() && current_music())
    return detail::mixer().playing_music() && !detail::mixer().paused_music();
  return playing_;
}

Sound &get_Sound() {
  static Sound sound;
  return sound;
}

namespace detail {
// Called by the engine before it closes the audio device.
void release_music() {
  if (current_music()) {
    detail::mixer().halt_music();
    detail::mixer().free_music(current_music());
    current_music() = nullptr;
  }
  get_Sound() = Sound();
  channel_owners().clear();
}
} // namespace detail

} // namespace Zeni
