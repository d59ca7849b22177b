#include "engine/Texture_Database.h"

#include "engine/Asset_Files.h"
#include "engine/Context.h"
#include "engine/Error.h"
#include "engine/Limits.h"
#include "engine/Paths.h"
#include "engine/Translate.h"
#include "engine/Xml_Reading.h"

#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <exception>
#include <system_error>
#include <thread>
#include <vector>

namespace Zeni {

Textures::~Textures() = default;

namespace detail {

namespace {

// True when every pixel of the picture is fully opaque. Answers false for
// the formats it does not look into (palettes, colour keys, 16-bit pixels).
bool every_pixel_opaque(SDL_Surface *surface) {
  const SDL_PixelFormat *format = surface->format;
  if (SDL_ISPIXELFORMAT_INDEXED(format->format) || SDL_HasColorKey(surface)) return false;
  if (format->Amask == 0) return format->BytesPerPixel >= 3;
  if (format->BytesPerPixel != 4) return false;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  bool opaque = true;
  for (int y = 0; opaque && y < surface->h; ++y) {
    const auto *row = reinterpret_cast<const Uint32 *>(static_cast<const Uint8 *>(surface->pixels) +
                                                       static_cast<std::ptrdiff_t>(y) * surface->pitch);
    for (int x = 0; x < surface->w; ++x)
      if ((row[x] & format->Amask) != format->Amask) {
        opaque = false;
        break;
      }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return opaque;
}

} // namespace

namespace {

// One picture of the texture list, decoded off the main thread: the surface
// in the target's format, or what went wrong, exactly as the load in list
// order has always reported it.
struct Decoded {
  std::string name;
  Texture_Entry entry;
  Picture_Size size; // from the header, before decoding
  SDL_Surface *surface = nullptr;
  std::exception_ptr error;
};

// The picture's size from its header; a fault is kept for the job, to be
// reported in list order.
void read_size(Decoded &job) {
  try {
    SDL_RWops *file = open_regular_rw(job.entry.file, tr_noop("texture file"));
    try {
      job.size = picture_size(file, job.entry.file);
    } catch (const Error &e) {
      SDL_RWclose(file);
      throw Error("Cannot load texture " + Zeni::quoted(job.name) + ": " + e.what());
    }
    SDL_RWclose(file);
  } catch (...) {
    job.error = std::current_exception();
  }
}

void decode(Decoded &job) {
  if (job.error) return;
  try {
    const std::string &name = job.name;
    Texture_Entry &entry = job.entry;
    SDL_RWops *file = open_regular_rw(entry.file, tr_noop("texture file"));
    // The decoder of the type the header showed, and no other.
    SDL_Surface *surface = IMG_LoadTyped_RW(file, 1, job.size.type);
    if (surface && (surface->w != job.size.width || surface->h != job.size.height)) {
      SDL_FreeSurface(surface);
      throw Error("Cannot load texture " + Zeni::quoted(name) + " from " + Zeni::quoted(entry.file) +
                  ": it decodes to another size than its header gives");
    }
    if (!surface)
      throw Error("Cannot load texture " + Zeni::quoted(name) + " from " + Zeni::quoted(entry.file) + ": " +
                  IMG_GetError());
    entry.width = surface->w;
    entry.height = surface->h;
    entry.opaque = every_pixel_opaque(surface);
    // In the target's own pixel format, a draw copies pixels instead of
    // swapping their channels every time.
    if (SDL_ISPIXELFORMAT_ALPHA(surface->format->format) &&
        surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
      if (SDL_Surface *converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0)) {
        SDL_FreeSurface(surface);
        surface = converted;
      }
    }
    job.surface = surface;
  } catch (...) {
    job.error = std::current_exception();
  }
}

// The texture of a decoded picture. One in the target's own format is made
// streaming, which in SDL's software renderer is the same surface as a static
// one but lets the engine read its texels (they stay where they are).
SDL_Texture *make_texture(SDL_Renderer *renderer, SDL_Surface *surface, Texture_Entry &entry) {
  if (surface->format->format != SDL_PIXELFORMAT_ARGB8888)
    return SDL_CreateTextureFromSurface(renderer, surface);
  SDL_Texture *texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                           surface->w, surface->h);
  if (!texture) return SDL_CreateTextureFromSurface(renderer, surface);
  void *pixels = nullptr;
  int pitch = 0;
  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  const bool filled = SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0;
  if (filled) {
    for (int y = 0; y < surface->h; ++y)
      std::memcpy(static_cast<Uint8 *>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch,
                  static_cast<const Uint8 *>(surface->pixels) +
                      static_cast<std::ptrdiff_t>(y) * surface->pitch,
                  static_cast<std::size_t>(surface->w) * 4u);
    SDL_UnlockTexture(texture);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  SDL_RendererInfo info;
  SDL_ScaleMode mode = SDL_ScaleModeLinear;
  if (!filled) {
    SDL_DestroyTexture(texture);
    return SDL_CreateTextureFromSurface(renderer, surface);
  }
  if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) && pitch % 4 == 0 &&
      SDL_GetTextureScaleMode(texture, &mode) == 0 && mode == SDL_ScaleModeNearest) {
    entry.pixels = static_cast<const std::uint32_t *>(pixels);
    entry.pitch = pitch / 4;
  }
  return texture;
}

} // namespace

Texture_Database::Texture_Database(const std::string &path) {
  pugi::xml_document doc;
  const pugi::xml_node root = load_xml(doc, path, "textures");
  Context &ctx = context();
  // The list is read first; a fault in it counts only once every picture
  // before it has been loaded, as when each was loaded in turn.
  std::vector<Decoded> jobs;
  std::exception_ptr listFault;
  try {
    for (const pugi::xml_node node : root.children("texture")) {
      Decoded job;
      job.name = required(node, "name", path);
      job.entry.file = data_file(required(node, "file", path));
      job.entry.wrap = parse_bool(node, "wrap", false, path);
      job.entry.use = node.attribute("use").as_string();
      jobs.push_back(std::move(job));
    }
  } catch (...) {
    listFault = std::current_exception();
  }
  // Every size is known before anything is decoded: a list that would take
  // more than the bound in all (one big picture named many times) is
  // refused at once.
  std::uint64_t total = 0;
  for (Decoded &job : jobs) {
    read_size(job);
    if (job.error) continue;
    total += job.size.bytes();
    if (total > max_pictures_bytes)
      throw Error("Cannot load texture " + Zeni::quoted(job.name) + " from " + Zeni::quoted(job.entry.file) +
                  ": the pictures of " + Zeni::quoted(path) + " up to it take more than " +
                  std::to_string(max_pictures_bytes >> 20) + " MiB decoded");
  }

  // Decoding the pictures is most of the start-up: a helper thread and this
  // one take them in list order while this one makes the textures in the
  // same order.
  std::vector<std::atomic<bool>> done(jobs.size());
  std::atomic<std::size_t> next{0};
  std::atomic<bool> stop{false};
  const auto work = [&] {
    for (std::size_t i = next++; i < jobs.size() && !stop; i = next++) {
      decode(jobs[i]);
      done[i].store(true, std::memory_order_release);
      done[i].notify_one();
    }
    // SDL frees a thread's error message only for threads it made itself.
    SDL_TLSCleanup();
  };
  // One helper nearly halves the time; each further one saves less than it
  // costs in resident memory (every thread keeps its own heap).
  const unsigned helpers = std::thread::hardware_concurrency() > 1 ? 1 : 0;
  std::vector<std::jthread> threads;
  try {
    for (unsigned t = 0; t < helpers && t < jobs.size(); ++t) threads.emplace_back(work);
  } catch (const std::system_error &) {
    // Fewer helpers, or none: this thread decodes what they do not.
  }
  const auto finish = [&] {
    stop = true;
    threads.clear(); // joins
    for (Decoded &job : jobs)
      if (job.surface) SDL_FreeSurface(job.surface);
  };

  try {
    for (std::size_t i = 0; i < jobs.size(); ++i) {
      while (!done[i].load(std::memory_order_acquire)) {
        const std::size_t j = next++;
        if (j >= jobs.size()) {
          done[i].wait(false, std::memory_order_acquire);
          break;
        }
        decode(jobs[j]);
        done[j].store(true, std::memory_order_release);
        done[j].notify_one();
      }
      Decoded &job = jobs[i];
      if (job.error) std::rethrow_exception(job.error);
      const std::string &name = job.name;
      Texture_Entry entry = job.entry;
      entry.texture = make_texture(ctx.renderer, job.surface, entry);
      SDL_FreeSurface(job.surface);
      job.surface = nullptr;
      if (!entry.texture)
        throw Error("Cannot create texture " + Zeni::quoted(name) + " from " + Zeni::quoted(entry.file) +
                    ": " + SDL_GetError());
      SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
      auto old = entries_.find(name);
      if (old != entries_.end()) SDL_DestroyTexture(old->second.texture);
      entries_[name] = entry;
    }
    finish();
    if (listFault) std::rethrow_exception(listFault);
    if (!entries_.count(missing_texture_name)) add_stand_in(ctx.renderer);
  } catch (...) {
    finish();
    for (auto &entry : entries_) SDL_DestroyTexture(entry.second.texture);
    throw;
  }
}

// Magenta and black squares with a magenta frame: unmistakably not art.
void Texture_Database::add_stand_in(SDL_Renderer *renderer) {
  constexpr int side = 64, square = 8;
  SDL_Surface *surface = SDL_CreateRGBSurfaceWithFormat(0, side, side, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) throw Error(std::string("Cannot make the stand-in texture: ") + SDL_GetError());
  const Uint32 magenta = SDL_MapRGBA(surface->format, 255, 0, 255, 255);
  const Uint32 black = SDL_MapRGBA(surface->format, 0, 0, 0, 255);
  for (int y = 0; y < side; ++y) {
    auto *row = reinterpret_cast<Uint32 *>(static_cast<Uint8 *>(surface->pixels) +
                                           static_cast<std::ptrdiff_t>(y) * surface->pitch);
    for (int x = 0; x < side; ++x) {
      const bool frame = x < 2 || y < 2 || x >= side - 2 || y >= side - 2;
      row[x] = frame || ((x / square + y / square) % 2 == 0) ? magenta : black;
    }
  }
  Texture_Entry entry;
  entry.file = "(made by the engine)";
  entry.width = side;
  entry.height = side;
  entry.opaque = true;
  entry.texture = SDL_CreateTextureFromSurface(renderer, surface);
  SDL_FreeSurface(surface);
  if (!entry.texture) throw Error(std::string("Cannot make the stand-in texture: ") + SDL_GetError());
  entries_[missing_texture_name] = entry;
}

Texture_Database::~Texture_Database() {
  for (auto &entry : entries_) SDL_DestroyTexture(entry.second.texture);
}

bool Texture_Database::contains(const std::string &name) const {
  return entries_.count(name) != 0;
}
bool Texture_Database::wraps(const std::string &name) const {
  return get(name).wrap;
}
Point2i Texture_Database::size(const std::string &name) const {
  const Texture_Entry &e = get(name);
  return Point2i(e.width, e.height);
}
std::vector<std::string> Texture_Database::names() const {
  std::vector<std::string> out = keys(entries_);
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<std::string> Texture_Database::names_for(const std::string &use) const {
  std::vector<std::string> out;
  for (const auto &[name, entry] : entries_)
    if (!use.empty() && entry.use == use) out.push_back(name);
  std::sort(out.begin(), out.end());
  return out;
}

namespace {

// A cheap hash of a name: its length and first and last eight characters.
std::size_t quick_hash(const std::string &name) {
  const std::size_t n = name.size(), k = std::min<std::size_t>(n, 8);
  std::uint64_t head = 0, tail = 0;
  std::memcpy(&head, name.data(), k);
  std::memcpy(&tail, name.data() + (n - k), k);
  std::uint64_t h = (head * 0x9E3779B97F4A7C15ull) ^ ((tail + n) * 0xC2B2AE3D27D4EB4Full);
  h ^= h >> 29;
  return static_cast<std::size_t>(h);
}

} // namespace

const Texture_Entry &Texture_Database::get(const std::string &name) const {
  // Drawing asks for the same few names over and over: most are found in a
  // small cache without hashing the whole name.
  Recent &recent = recent_[quick_hash(name) % recent_.size()];
  if (recent.entry && recent.name == name) return *recent.entry;
  auto it = entries_.find(name);
  if (it == entries_.end())
    throw Error("Zeni Texture " + Zeni::quoted(name) + " not found in config/textures.xml");
  recent.name = name;
  recent.entry = &it->second;
  return it->second;
}

} // namespace detail

Textures &get_Textures() {
  detail::Context &ctx = detail::context();
  if (!ctx.textures)
    ctx.textures = std::make_unique<detail::Texture_Database>(data_file("config/textures.xml"));
  return *ctx.textures;
}

} // namespace Zeni
