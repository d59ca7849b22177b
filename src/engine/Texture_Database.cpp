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
#include <memory>
#include <set>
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

// The colour the picture shows most, and the box outside which none shows:
// texels are counted by their alpha in bins of 16 levels a channel, and the
// fullest bin gives the mean of its texels (so a white box with a red cross
// is white, not pink). A picture larger than 256 x 256 is looked at in every
// n-th texel of every n-th row, so that the look costs little beside the
// decoding (its box may then take in a thin edge that shows nothing). For a
// picture in a format it cannot read (or without pixels), mid grey over the
// whole picture.
void find_look(SDL_Surface *surface, Texture_Entry &entry) {
  entry.main = SDL_Color{128, 128, 128, 255};
  entry.seen_x0 = entry.seen_y0 = 0;
  entry.seen_x1 = surface->w;
  entry.seen_y1 = surface->h;
  SDL_Surface *argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                          ? surface
                          : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) return;
  if (!SDL_MUSTLOCK(argb) || SDL_LockSurface(argb) == 0) {
    // At most 65536 texels looked at: the sums fit 32 bits.
    constexpr std::int64_t most_looked_at = 65536;
    int step = 1;
    while (static_cast<std::int64_t>((argb->w + step - 1) / step) * ((argb->h + step - 1) / step) >
           most_looked_at)
      ++step;
    struct Bin {
      std::uint32_t r = 0, g = 0, b = 0, weight = 0;
    };
    std::vector<Bin> bins(4096);
    int x0 = argb->w, y0 = argb->h, x1 = 0, y1 = 0;
    for (int y = 0; y < argb->h; y += step) {
      const auto *row = reinterpret_cast<const Uint32 *>(static_cast<const Uint8 *>(argb->pixels) +
                                                         static_cast<std::ptrdiff_t>(y) * argb->pitch);
      for (int x = 0; x < argb->w; x += step) {
        const Uint32 texel = row[x], alpha = texel >> 24;
        if (alpha == 0) continue;
        const Uint32 r = texel >> 16 & 0xFFu, g = texel >> 8 & 0xFFu, b = texel & 0xFFu;
        Bin &bin = bins[(r >> 4) << 8 | (g >> 4) << 4 | b >> 4];
        bin.r += alpha * r;
        bin.g += alpha * g;
        bin.b += alpha * b;
        bin.weight += alpha;
        x0 = std::min(x0, x);
        x1 = std::max(x1, x + 1);
        y0 = std::min(y0, y);
        y1 = y + 1;
      }
    }
    if (SDL_MUSTLOCK(argb)) SDL_UnlockSurface(argb);
    if (step > 1 && x0 < x1) {
      // Texels between those looked at may show.
      x0 = std::max(0, x0 - (step - 1));
      y0 = std::max(0, y0 - (step - 1));
      x1 = std::min(argb->w, x1 + step - 1);
      y1 = std::min(argb->h, y1 + step - 1);
    }
    // The first fullest bin, so that a tie is decided the same every time.
    const Bin &most = *std::max_element(bins.begin(), bins.end(),
                                        [](const Bin &a, const Bin &b) { return a.weight < b.weight; });
    const std::uint64_t w = most.weight;
    const auto mean = [w](std::uint64_t sum) { return static_cast<Uint8>((sum + w / 2) / w); };
    entry.main = w == 0 ? SDL_Color{0, 0, 0, 0} : SDL_Color{mean(most.r), mean(most.g), mean(most.b), 255};
    entry.seen_x0 = w == 0 ? 0 : x0;
    entry.seen_y0 = w == 0 ? 0 : y0;
    entry.seen_x1 = x1;
    entry.seen_y1 = y1;
  }
  if (argb != surface) SDL_FreeSurface(argb);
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
    find_look(surface, entry);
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

struct Texture_Database::Picture {
  Picture() = default;
  Picture(const Picture &) = delete;
  Picture &operator=(const Picture &) = delete;
  // What was decoded and never made a texture (or the list was refused).
  ~Picture() {
    if (job.surface) SDL_FreeSurface(job.surface);
  }
  Decoded job;
  std::atomic<int> state{0}; // 0 waiting, 1 being decoded, 2 decoded (or failed)
  bool at_start = false;     // start="true": decoded with the list
  bool passed_over = false;  // another picture of its name comes later in the list
  bool made = false;         // its texture made (main thread only)
};

namespace {

constexpr int waiting = 0, decoding = 1, decoded = 2;

// Pictures this large (whole screens, backdrops) are decoded only when first
// drawn: each belongs to one screen or level, and together they would take
// most of the game's memory.
constexpr std::uint64_t decoded_when_drawn = 1u << 20;

} // namespace

Texture_Database::Texture_Database(const std::string &path, bool decode_start) {
  pugi::xml_document doc;
  const pugi::xml_node root = load_xml(doc, path, "textures");
  // The list is read first; a fault in it counts only once every picture
  // before it has been looked at, as when each was loaded in turn.
  std::exception_ptr listFault;
  try {
    for (const pugi::xml_node node : root.children("texture")) {
      auto picture = std::make_unique<Picture>();
      Decoded &job = picture->job;
      job.name = required(node, "name", path);
      job.entry.file = data_file(required(node, "file", path));
      job.entry.wrap = parse_bool(node, "wrap", false, path);
      job.entry.use = node.attribute("use").as_string();
      picture->at_start = parse_bool(node, "start", false, path);
      pictures_.push_back(std::move(picture));
    }
  } catch (...) {
    listFault = std::current_exception();
  }
  // The first screen's pictures (the last of their names) are decoded
  // first when asked, as the window waits for them; a fault is told when
  // the picture is first drawn, as any picture's.
  std::set<std::string> later;
  if (decode_start) {
    for (auto it = pictures_.rbegin(); it != pictures_.rend(); ++it) {
      Picture &p = **it;
      if (!later.insert(p.job.name).second || !p.at_start) continue;
      read_size(p.job);
      if (p.job.error) continue; // a header fault: told below, in list order
      decode(p.job);
      p.state.store(decoded, std::memory_order_release);
    }
  }
  // Every size is known before anything else is decoded: a list that would
  // take more than the bound in all (one big picture named many times) is
  // refused at once; a picture that cannot be read, or whose header is
  // wrong, at start-up, in list order.
  std::uint64_t total = 0;
  const auto body_read = [](const Picture &p) { return p.state.load(std::memory_order_relaxed) == decoded; };
  for (const auto &picture : pictures_) {
    Decoded &job = picture->job;
    if (!body_read(*picture)) read_size(job);
    if (job.error && !body_read(*picture)) continue;
    total += job.size.bytes();
    if (total > max_pictures_bytes)
      throw Error("Cannot load texture " + Zeni::quoted(job.name) + " from " + Zeni::quoted(job.entry.file) +
                  ": the pictures of " + Zeni::quoted(path) + " up to it take more than " +
                  std::to_string(max_pictures_bytes >> 20) + " MiB decoded");
  }
  for (const auto &picture : pictures_)
    if (picture->job.error && !body_read(*picture)) std::rethrow_exception(picture->job.error);
  if (listFault) std::rethrow_exception(listFault);

  // Decoding is most of the start-up, so a picture is decoded when it is
  // first drawn (or with the list, while the window opens, when it is the
  // first screen's), and the helper thread decodes the smaller ones in list
  // order from the first frame on. A later picture of a name replaces an
  // earlier one.
  for (const auto &picture : pictures_) {
    Texture_Entry entry = picture->job.entry;
    entry.width = picture->job.size.width;
    entry.height = picture->job.size.height;
    auto old = picture_of_.find(picture->job.name);
    if (old != picture_of_.end()) old->second->passed_over = old->second->made = true;
    picture_of_[picture->job.name] = picture.get();
    entries_[picture->job.name] = entry;
  }
  for (const auto &picture : pictures_) unmade_ += picture->made ? 0 : 1;
}

void Texture_Database::decode_helper() {
  for (const auto &picture : pictures_) {
    if (stop_) break;
    Picture &p = *picture;
    if (p.passed_over || p.job.size.bytes() >= decoded_when_drawn) continue;
    int expected = waiting;
    if (!p.state.compare_exchange_strong(expected, decoding, std::memory_order_acq_rel)) continue;
    decode(p.job);
    p.state.store(decoded, std::memory_order_release);
    p.state.notify_all();
  }
  // SDL frees a thread's error message only for threads it made itself.
  SDL_TLSCleanup();
}

void Texture_Database::make(Picture &p) const {
  int expected = waiting;
  if (p.state.compare_exchange_strong(expected, decoding, std::memory_order_acq_rel)) {
    decode(p.job);
    p.state.store(decoded, std::memory_order_release);
  } else {
    // The helper has it: wait for it.
    for (int now = p.state.load(std::memory_order_acquire); now != decoded;
         now = p.state.load(std::memory_order_acquire))
      p.state.wait(now, std::memory_order_acquire);
  }
  Decoded &job = p.job;
  if (job.error) std::rethrow_exception(job.error);
  Texture_Entry entry = job.entry;
  entry.texture = make_texture(context().renderer, job.surface, entry);
  SDL_FreeSurface(job.surface);
  job.surface = nullptr;
  if (!entry.texture)
    throw Error("Cannot create texture " + Zeni::quoted(job.name) + " from " + Zeni::quoted(entry.file) +
                ": " + SDL_GetError());
  SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
  entries_[job.name] = entry;
  p.made = true;
  --unmade_;
}

void Texture_Database::between_frames() {
  if (!helper_started_) {
    helper_started_ = true;
    try {
      helper_ = std::thread([this] { decode_helper(); });
    } catch (const std::system_error &) {
      // No helper: every picture is decoded when it is first drawn.
    }
  }
  if (unmade_ == 0) return;
  // What the helper has decoded becomes textures here, in list order (a
  // fault is told for the first one).
  for (const auto &picture : pictures_)
    if (!picture->made && picture->state.load(std::memory_order_acquire) == decoded) make(*picture);
}

// Magenta and black squares with a magenta frame: unmistakably not art.
void Texture_Database::add_stand_in() {
  if (entries_.count(missing_texture_name)) return;
  SDL_Renderer *renderer = context().renderer;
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
  find_look(surface, entry);
  entry.texture = SDL_CreateTextureFromSurface(renderer, surface);
  SDL_FreeSurface(surface);
  if (!entry.texture) throw Error(std::string("Cannot make the stand-in texture: ") + SDL_GetError());
  entries_[missing_texture_name] = entry;
}

Texture_Database::~Texture_Database() {
  stop_ = true;
  if (helper_.joinable()) helper_.join();
  for (auto &entry : entries_)
    if (entry.second.texture) SDL_DestroyTexture(entry.second.texture);
}

bool Texture_Database::wraps(const std::string &name) const {
  return listed(name).wrap;
}
Point2i Texture_Database::size(const std::string &name) const {
  const Texture_Entry &e = listed(name);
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

const Texture_Entry &Texture_Database::listed(const std::string &name) const {
  auto it = entries_.find(name);
  if (it == entries_.end())
    throw Error("Zeni Texture " + Zeni::quoted(name) + " not found in config/textures.xml");
  return it->second;
}

const Texture_Entry &Texture_Database::get(const std::string &name) const {
  // Drawing asks for the same few names over and over: most are found in a
  // small cache without hashing the whole name.
  Recent &recent = recent_[quick_hash(name) % recent_.size()];
  if (recent.entry && recent.name == name) return *recent.entry;
  const Texture_Entry &entry = listed(name);
  if (!entry.texture) make(*picture_of_.at(name));
  recent.name = name;
  recent.entry = &entry;
  return entry;
}

bool Texture_Database::contains(const std::string &name) const {
  // Asked before a platform is drawn: a name drawn lately is found as get()
  // finds it.
  const Recent &recent = recent_[quick_hash(name) % recent_.size()];
  return (recent.entry && recent.name == name) || entries_.count(name) != 0;
}

} // namespace detail

Textures &get_Textures() {
  detail::Context &ctx = detail::context();
  if (!ctx.textures) {
    ctx.textures = ctx.textures_ahead.valid()
                       ? ctx.textures_ahead.get() // read while the window opened; rethrows its fault
                       : std::make_unique<detail::Texture_Database>(data_file("config/textures.xml"));
    ctx.textures->add_stand_in();
  }
  return *ctx.textures;
}

} // namespace Zeni
