#include "engine/Sound_Database.h"

#include "engine/Context.h"
#include "engine/Error.h"
#include "engine/Files.h"
#include "engine/Limits.h"
#include "engine/Mixer.h"
#include "engine/Paths.h"
#include "engine/Translate.h"
#include "engine/Xml_Reading.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string_view>

namespace Zeni {

Sounds::~Sounds() = default;

namespace detail {

namespace {

std::uint32_t le32(const unsigned char *p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

double ogg_length(std::basic_string_view<unsigned char> data, const std::string &path) {
  const auto bad = [&]() {
    return Error("Cannot read sound file " + Zeni::quoted(path) + ": not a valid Ogg Vorbis file");
  };
  // Identification header: in the first page, "\x01vorbis", version, channels, rate.
  static const unsigned char id[] = {0x01, 'v', 'o', 'r', 'b', 'i', 's'};
  auto it = std::search(data.begin(), data.begin() + std::min<std::size_t>(data.size(), 512), std::begin(id),
                        std::end(id));
  if (data.size() < 28 || std::memcmp(data.data(), "OggS", 4) != 0) throw bad();
  const std::size_t at = static_cast<std::size_t>(it - data.begin());
  if (at + 16 > data.size()) throw bad();
  const std::uint32_t rate = le32(&data[at + 12]);
  if (rate == 0) throw bad();
  // The last page's granule position is the number of samples.
  for (std::size_t i = data.size() - 27 + 1; i-- > 0;) {
    if (std::memcmp(&data[i], "OggS", 4) == 0) {
      std::uint64_t granule = 0;
      for (int b = 7; b >= 0; --b) granule = (granule << 8) | data[i + 6 + b];
      if (granule == ~std::uint64_t(0)) continue;
      return static_cast<double>(granule) / rate;
    }
  }
  throw bad();
}

// The length in seconds of the WAV or Ogg Vorbis file whose bytes these are.
double sound_length(const std::string &bytes, const std::string &path) {
  const std::basic_string_view<unsigned char> data(reinterpret_cast<const unsigned char *>(bytes.data()),
                                                   bytes.size());
  if (data.size() >= 4 && std::memcmp(data.data(), "OggS", 4) == 0) return ogg_length(data, path);
  SDL_AudioSpec spec;
  Uint8 *buffer = nullptr;
  Uint32 length = 0;
  SDL_RWops *rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
  if (!SDL_LoadWAV_RW(rw, 1, &spec, &buffer, &length))
    throw Error("Cannot read sound file " + Zeni::quoted(path) + ": " + SDL_GetError());
  SDL_FreeWAV(buffer);
  const double frame_bytes = (SDL_AUDIO_BITSIZE(spec.format) / 8.0) * spec.channels;
  if (spec.freq <= 0 || frame_bytes <= 0)
    throw Error("Cannot read sound file " + Zeni::quoted(path) + ": bad format");
  return length / frame_bytes / spec.freq;
}

} // namespace

Sound_Database::Sound_Database(const std::string &path) {
  pugi::xml_document doc;
  const pugi::xml_node root = load_xml(doc, path, "sounds");
  for (const pugi::xml_node node : root.children("sound")) {
    const std::string name = required(node, "name", path);
    Sound_Entry entry;
    entry.file = data_file(required(node, "file", path));
    try {
      entry.bytes = read_regular_file(entry.file, tr_noop("sound file"), max_sound_bytes);
      // A header may claim any length (an Ogg granule of 2^63 samples):
      // kept to one a clock can count.
      entry.length = std::clamp(sound_length(entry.bytes, entry.file), 0.0, max_sound_seconds);
    } catch (const Error &e) {
      throw Error("Cannot load sound " + Zeni::quoted(name) + ": " + e.what());
    }
    entries_[name] = std::move(entry);
  }
}

Sound_Database::~Sound_Database() {
  // The engine may have closed the device already (the chunks stay its own).
  if (context().audio_open) mixer().halt_channel(-1);
  free_chunks();
}

// Only sounds played on an open device have chunks, and the mixer then.
void Sound_Database::free_chunks() {
  for (auto &entry : entries_)
    if (entry.second.chunk) mixer().free_chunk(entry.second.chunk);
}

Mix_Chunk *Sound_Database::chunk(const std::string &name) const {
  const Sound_Entry &entry = get(name);
  if (entry.chunk || !context().audio_open) return entry.chunk;
  // From the bytes read with the list: the file is opened once, as a
  // regular file.
  entry.chunk =
      mixer().load_wav_rw(SDL_RWFromConstMem(entry.bytes.data(), static_cast<int>(entry.bytes.size())), 1);
  if (!entry.chunk)
    throw Error("Cannot load sound " + Zeni::quoted(name) + " from " + Zeni::quoted(entry.file) + ": " +
                Mix_GetError());
  std::string().swap(entry.bytes);
  return entry.chunk;
}

bool Sound_Database::contains(const std::string &name) const {
  return entries_.count(name) != 0;
}
double Sound_Database::length(const std::string &name) const {
  return get(name).length;
}
std::vector<std::string> Sound_Database::names() const {
  return keys(entries_);
}

const Sound_Entry &Sound_Database::get(const std::string &name) const {
  auto it = entries_.find(name);
  if (it == entries_.end())
    throw Error("Zeni Sound " + Zeni::quoted(name) + " not found in config/sounds.xml");
  return it->second;
}

} // namespace detail

Sounds &get_Sounds() {
  detail::Context &ctx = detail::context();
  if (!ctx.sounds)
    ctx.sounds = ctx.sounds_ahead.valid()
                     ? ctx.sounds_ahead.get() // read while the window opened; rethrows its fault
                     : std::make_unique<detail::Sound_Database>(data_file("config/sounds.xml"));
  return *ctx.sounds;
}

} // namespace Zeni
