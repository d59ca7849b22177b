/*
 * Reads the game's settings and its XML lists of textures, fonts, sounds and colours, and answers
 * lookups in them by name. Each list becomes a database that its constructor fills completely or
 * not at all: the first get_ call builds it, the shared context keeps it, and a faulty entry or
 * asset throws Error. The constructors take the renderer and the audio flag from that context, so
 * both must be settled before the first call. Pictures may be decoded on a helper thread, but
 * textures are created on the constructing thread alone. Drawn text becomes a texture cached in
 * its font and goes to the video as two triangles.
 */
#include "engine/Databases.h"

#include "engine/Engine_Internal.h"
#include "engine/Error.h"
#include "engine/Files.h"
#include "engine/Paths.h"

#include <SDL_image.h>
#include <pugixml.hpp>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <thread>
#include <vector>

#include <sys/stat.h>

namespace Zeni {

// The derived databases are handed out as references to these base types; the destructors are
// defined once here, out of line.
Textures::~Textures() = default;
Font::~Font() = default;
Fonts::~Fonts() = default;
Sounds::~Sounds() = default;
Colors::~Colors() = default;

namespace detail {

namespace {

// Loads an XML file whose root is root_name; throws Error naming the file.
pugi::xml_node load_xml(pugi::xml_document &doc, const std::string &path, const char *root_name) {
  // Read it ourselves, as a regular file of bounded size: pugixml would wait
  // on a FIFO and size its buffer from whatever stands in the file's place.
  const std::string text = read_regular_file(path, "", max_config_bytes);
  // load_buffer copies the text into the document, so the local string may go when this function
  // returns.
  const pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
  if (!result) throw Error("Cannot read " + Zeni::quoted(path) + ": " + result.description());
  pugi::xml_node root = doc.child(root_name);
  if (!root)
    throw Error("Cannot read " + Zeni::quoted(path) + ": no <" + std::string(root_name) + "> element");
  // The node is only a handle into doc: the caller must keep the document alive for as long as it
  // uses the node or its children.
  return root;
}

// Returns the attribute's value, or throws when it is absent, empty or longer than max_name_bytes.
// The offset in the message is the element's position in the XML text, which tells apart several
// elements of the same name.
std::string required(const pugi::xml_node &node, const char *attribute, const std::string &path) {
  const pugi::xml_attribute a = node.attribute(attribute);
  if (!a || !*a.value()) {
    throw Error("Cannot read " + Zeni::quoted(path) + ": <" + node.name() + "> without " + attribute +
                " at offset " + std::to_string(node.offset_debug()));
  }
  const std::string value = a.value();
  // The limit counts bytes, not characters, so a name in accented letters reaches it sooner. A
  // value of exactly max_name_bytes passes.
  if (value.size() > max_name_bytes)
    throw Error("Cannot read " + Zeni::quoted(path) + ": <" + node.name() + "> at offset " +
                std::to_string(node.offset_debug()) + " has a " + attribute + " longer than " +
                std::to_string(max_name_bytes) + " bytes: " + Zeni::quoted(value));
  return value;
}

// The fallback stands in only for an absent attribute. One that is present must be spelled exactly
// as below: "True" or an empty value throws instead of quietly becoming the fallback.
bool parse_bool(const pugi::xml_node &node, const char *attribute, bool fallback, const std::string &path) {
  const pugi::xml_attribute a = node.attribute(attribute);
  if (!a) return fallback;
  const std::string v = a.value();
  if (v == "true" || v == "1" || v == "yes") return true;
  if (v == "false" || v == "0" || v == "no") return false;
  throw Error("Cannot read " + Zeni::quoted(path) + ": " + attribute + "=" + Zeni::quoted(v) +
              " is not true or false");
}

// A whole number from 1 to largest.
int parse_size(const pugi::xml_node &node, const char *attribute, int fallback, int largest,
               const std::string &path) {
  const pugi::xml_attribute a = node.attribute(attribute);
  // The fallback is returned unchecked, so a caller can pass a value outside the range, such as 0,
  // to recognise an absent attribute.
  if (!a) return fallback;
  const std::string v = a.value();
  const auto bad = [&](const std::string &why) {
    return Error("Cannot read " + Zeni::quoted(path) + ": " + attribute + "=" + Zeni::quoted(v) + " " + why);
  };
  long long n = 0;
  const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), n);
  // from_chars stops at the first character that is no digit, so the end must be checked too:
  // "12px" parses as 12 but leaves "px" and is refused. A number too long for long long still has
  // its end after the last digit and gets its own message below.
  if (v.empty() || end != v.data() + v.size() ||
      (error != std::errc() && error != std::errc::result_out_of_range))
    throw bad("is not a whole number");
  // n is not set when the number does not fit, so only the sign of the text can tell which limit
  // was passed: "-99999999999999999999" is not positive, the same digits without the minus are too
  // large.
  if (error == std::errc::result_out_of_range)
    throw bad(v[0] == '-' ? "is not a positive size"
                          : "is too large (at most " + std::to_string(largest) + ")");
  if (n <= 0) throw bad("is not a positive size");
  if (n > largest) throw bad("is too large (at most " + std::to_string(largest) + ")");
  // The value now lies in 1..largest, and largest is an int, so the narrowing loses nothing.
  return static_cast<int>(n);
}

template <typename Map> std::vector<std::string> keys(const Map &map) {
  std::vector<std::string> out;
  for (const auto &entry : map) out.push_back(entry.first);
  return out;
}

} // namespace

// Settings start at Config's defaults, and the file replaces those it names.
Config read_config(const std::string &path) {
  Config config;
  struct stat info {};
  // Only a file that does not exist means the defaults. Any other stat failure, such as a folder
  // that may not be searched, goes on to load_xml, so the player hears of it instead of silently
  // losing the settings.
  if (::stat(path.c_str(), &info) != 0 && errno == ENOENT) return config;
  pugi::xml_document doc;
  const pugi::xml_node root = load_xml(doc, path, "zenilib");
  const pugi::xml_node video = root.child("video");
  if (video) {
    config.width = parse_size(video, "width", config.width, max_window_side, path);
    config.height = parse_size(video, "height", config.height, max_window_side, path);
    config.fullscreen = parse_bool(video, "fullscreen", config.fullscreen, path);
    config.vsync = parse_bool(video, "vsync", config.vsync, path);
  }
  return config;
}

// ---------------------------------------------------------------- textures

namespace {

// True when every pixel of the picture is fully opaque. Answers false for
// the formats it does not look into (palettes, colour keys, 16-bit pixels).
bool every_pixel_opaque(SDL_Surface *surface) {
  const SDL_PixelFormat *format = surface->format;
  if (SDL_ISPIXELFORMAT_INDEXED(format->format) || SDL_HasColorKey(surface)) return false;
  // Without an alpha mask no pixel can be transparent, so 24- and 32-bit pictures are opaque
  // without a look at the pixels; smaller formats get the cautious answer.
  if (format->Amask == 0) return format->BytesPerPixel >= 3;
  if (format->BytesPerPixel != 4) return false;
  // A surface that needs locking has no dependable pixels pointer until it is locked. If the lock
  // fails, false is the answer that claims nothing about the picture.
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  bool opaque = true;
  for (int y = 0; opaque && y < surface->h; ++y) {
    // Rows are stepped by pitch, in bytes, because a row may be padded beyond its w * 4 bytes of
    // pixels.
    const auto *row = reinterpret_cast<const Uint32 *>(static_cast<const Uint8 *>(surface->pixels) +
                                                       static_cast<std::ptrdiff_t>(y) * surface->pitch);
    for (int x = 0; x < surface->w; ++x)
      if ((row[x] & format->Amask) != format->Amask) {
        // The break leaves only this row; the opaque test in the outer loop's condition ends the
        // rest.
        opaque = false;
        break;
      }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return opaque;
}

} // namespace

// Opens a regular file as an SDL stream that the caller must close, or pass to a loader that
// closes it. Ownership moves from the descriptor to the FILE and then to the SDL_RWops, and each
// failure path closes what is held at that point.
SDL_RWops *open_regular_rw(const std::string &path, std::string_view what) {
  File_Descriptor fd = open_regular_file(path, what);
  FILE *stream = ::fdopen(fd.get(), "rb");
  if (!stream) throw Error("Cannot read " + describe_file(what, path) + ": " + std::strerror(errno));
  // Only now does the FILE own the descriptor. Released earlier, it would leak if fdopen failed;
  // kept longer, it would be closed twice.
  fd.release();
  // SDL_TRUE makes closing the SDL_RWops close the FILE as well.
  SDL_RWops *rw = SDL_RWFromFP(stream, SDL_TRUE);
  if (!rw) {
    std::fclose(stream);
    throw Error("Cannot read " + describe_file(what, path) + ": " + SDL_GetError());
  }
  return rw;
}

// Throws when a PNG's header declares too many pixels, and leaves the stream where it was. Other
// formats pass through, so decode checks their sides again after loading.
void check_picture_size(SDL_RWops *file, const std::string &path) {
  // A PNG says its size in its first chunk: a huge one is refused before
  // anything is decoded or allocated.
  unsigned char head[24] = {};
  const Sint64 start = SDL_RWtell(file);
  const std::size_t got = SDL_RWread(file, head, 1, sizeof head);
  // The decoder reads from the current position, so the 24 bytes just read must be given back.
  SDL_RWseek(file, start, RW_SEEK_SET);
  static const unsigned char png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // The 24 bytes are the 8 of the signature, 4 of chunk length, 4 of chunk type at offset 12, then
  // width at 16 and height at 20.
  if (got < sizeof head || std::memcmp(head, png, sizeof png) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0)
    return; // not a PNG (the decoder judges it), or too short to be one
  // PNG stores numbers with the high byte first: 00 00 02 80 is 2 * 256 + 128 = 640.
  const auto be32 = [](const unsigned char *p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
  };
  const std::uint64_t w = be32(head + 16), h = be32(head + 20);
  const std::string size = std::to_string(w) + " x " + std::to_string(h) + " pixels";
  if (w > static_cast<std::uint64_t>(max_picture_side) || h > static_cast<std::uint64_t>(max_picture_side))
    throw Error(Zeni::quoted(path) + " is " + size + ", more than " + std::to_string(max_picture_side) +
                " a side");
  // Each side can be within its limit while the whole is still too big, so the total is checked as
  // well, at four bytes a pixel. The sides were checked first and the sum is done in 64 bits, so
  // the product cannot wrap round to a small number.
  if (w * h * 4 > max_picture_bytes)
    throw Error(Zeni::quoted(path) + " is " + size + ", more than " +
                std::to_string(max_picture_bytes >> 20) + " MiB of pixels");
}

namespace {

// One picture of the texture list, decoded off the main thread: the surface
// in the target's format, or what went wrong, exactly as the load in list
// order has always reported it.
struct Decoded {
  std::string name;
  Texture_Entry entry;
  SDL_Surface *surface = nullptr;
  std::exception_ptr error;
};

// Fills in one job, on whichever thread claimed it. No exception may leave: on the helper thread
// it would end the program, so it is stored in the job and rethrown when the constructor reaches
// that entry.
void decode(Decoded &job) {
  try {
    const std::string &name = job.name;
    Texture_Entry &entry = job.entry;
    SDL_RWops *file = open_regular_rw(entry.file, "texture file");
    try {
      check_picture_size(file, entry.file);
    } catch (const Error &e) {
      // The stream is still ours here. Further down IMG_Load_RW closes it, even when loading
      // fails, because of its second argument.
      SDL_RWclose(file);
      throw Error("Cannot load texture " + Zeni::quoted(name) + ": " + e.what());
    }
    SDL_Surface *surface = IMG_Load_RW(file, 1);
    // For pictures other than PNG this is the first look at the size, possible only once they are
    // decoded.
    if (surface && (surface->w > max_picture_side || surface->h > max_picture_side)) {
      SDL_FreeSurface(surface);
      throw Error("Cannot load texture " + Zeni::quoted(name) + " from " + Zeni::quoted(entry.file) +
                  ": more than " + std::to_string(max_picture_side) + " pixels a side");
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
      // A failed conversion is no error: the surface stays in its first format, which can still be
      // made into a texture. The old surface is freed only once the new one exists.
      if (SDL_Surface *converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0)) {
        SDL_FreeSurface(surface);
        surface = converted;
      }
    }
    job.surface = surface;
  } catch (...) {
    // surface is still null here, since it is set only as the last step of a successful decode; a
    // job ends with one or the other.
    job.error = std::current_exception();
  }
}

} // namespace

// Builds every texture of the list, in list order, and reports the first fault in that order,
// whichever thread met it first. The destructor does not run for a constructor that throws, so the
// catch at the end releases the textures itself.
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
      jobs.push_back(std::move(job));
    }
  } catch (...) {
    // A bad entry ends the reading; jobs then holds the complete entries before it. From here on
    // jobs must not grow, because both threads hold references into it.
    listFault = std::current_exception();
  }

  // Decoding the pictures is most of the start-up: a helper thread and this
  // one take them in list order while this one makes the textures in the
  // same order.
  std::vector<std::atomic<bool>> done(jobs.size());
  // Claims are made with next++, so no two threads get the same job. The counter may run past the
  // end, hence the bounds check after each claim.
  std::atomic<std::size_t> next{0};
  std::atomic<bool> stop{false};
  const auto work = [&] {
    for (std::size_t i = next++; i < jobs.size() && !stop; i = next++) {
      decode(jobs[i]);
      // The release store pairs with the acquire load in the loop below: whoever sees done[i] true
      // also sees everything decode wrote into jobs[i].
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
    // jobs.size() bounds the count so that an empty list starts no thread. With no helper the loop
    // below decodes every picture itself.
    for (unsigned t = 0; t < helpers && t < jobs.size(); ++t) threads.emplace_back(work);
  } catch (const std::system_error &) {
    // Fewer helpers, or none: this thread decodes what they do not.
  }
  const auto finish = [&] {
    // The order matters: stop keeps the helper from decoding further pictures, the join waits for
    // the one in hand, and only then can no thread still be writing a surface that is freed here.
    stop = true;
    threads.clear(); // joins
    for (Decoded &job : jobs)
      if (job.surface) SDL_FreeSurface(job.surface);
  };

  try {
    for (std::size_t i = 0; i < jobs.size(); ++i) {
      // Until picture i is ready this thread decodes others instead of idling. Say the helper has
      // claimed 0 of three: this thread takes 1, looks again at 0, takes 2 if 0 is still not done,
      // and then finds next at 3 and waits.
      while (!done[i].load(std::memory_order_acquire)) {
        const std::size_t j = next++;
        if (j >= jobs.size()) {
          // Every job is claimed, and this thread finishes its own claims before looking again, so
          // picture i is in the helper's hands and its notify will come.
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
      entry.texture = SDL_CreateTextureFromSurface(ctx.renderer, job.surface);
      SDL_FreeSurface(job.surface);
      // Cleared so that finish does not free the surface a second time, in particular when the
      // check below throws.
      job.surface = nullptr;
      if (!entry.texture)
        throw Error("Cannot create texture " + Zeni::quoted(name) + " from " + Zeni::quoted(entry.file) +
                    ": " + SDL_GetError());
      SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
      auto old = entries_.find(name);
      // When a name is listed twice the later entry wins, and the texture of the earlier one is
      // destroyed before its entry is overwritten.
      if (old != entries_.end()) SDL_DestroyTexture(old->second.texture);
      entries_[name] = entry;
    }
    finish();
    // The textures made so far are dropped by the catch below, as for any other fault. finish then
    // runs twice, which does no harm: the threads are joined and each surface pointer is already
    // null.
    if (listFault) std::rethrow_exception(listFault);
    // Made only when the list has no texture of that name, so a listed one takes precedence.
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
      // The squares are 8 pixels wide and alternate by the parity of column plus row: pixel (10,
      // 4) is in column 1, row 0, sum 1, so black; (10, 1) would be too, but lies in the two-pixel
      // frame and is magenta.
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
// Like size, this goes through get and throws for an unknown name; contains is the question that
// does not throw.
bool Texture_Database::wraps(const std::string &name) const {
  return get(name).wrap;
}
Point2i Texture_Database::size(const std::string &name) const {
  const Texture_Entry &e = get(name);
  return Point2i(e.width, e.height);
}
std::vector<std::string> Texture_Database::names() const {
  std::vector<std::string> out = keys(entries_);
  // keys follows the order of the map; sorting makes the result alphabetical whatever that is.
  std::sort(out.begin(), out.end());
  return out;
}

namespace {

// A cheap hash of a name: its length and first and last eight characters.
std::size_t quick_hash(const std::string &name) {
  // A name shorter than 8 gives the same bytes to head and tail, and one of 12 overlaps in the
  // middle. Copying only k bytes keeps the reads inside the name; the rest of each number stays
  // zero.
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
  // Different names can share a slot, so the name itself is compared before the entry is trusted.
  // A miss looks in the map and takes the slot over. Unknown names throw before that and leave the
  // cache as it was.
  if (recent.entry && recent.name == name) return *recent.entry;
  auto it = entries_.find(name);
  if (it == entries_.end())
    throw Error("Zeni Texture " + Zeni::quoted(name) + " not found in config/textures.xml");
  recent.name = name;
  recent.entry = &it->second;
  return it->second;
}

// ---------------------------------------------------------------- fonts

Font_Impl::Font_Impl(std::string name, const std::string &file, int size) : name_(std::move(name)) {
  SDL_RWops *source = nullptr;
  try {
    source = open_regular_rw(file, "font file");
  } catch (const Error &e) {
    throw Error("Cannot load font " + Zeni::quoted(name_) + ": " + e.what());
  }
  // The 1 hands the stream to SDL_ttf, which reads glyphs from it while the font is open and
  // closes it with the font, or at once if opening fails.
  font_ = TTF_OpenFontRW(source, 1, size);
  if (!font_)
    throw Error("Cannot load font " + Zeni::quoted(name_) + " from " + Zeni::quoted(file) + ": " +
                TTF_GetError());
}

Font_Impl::~Font_Impl() {
  for (auto &entry : cache_) SDL_DestroyTexture(entry.second.texture);
  TTF_CloseFont(font_);
}

// Measures without rendering. Empty text and text that cannot be measured are both 0 wide.
float Font_Impl::get_text_width(const std::string &text) const {
  int w = 0, h = 0;
  if (text.empty() || TTF_SizeUTF8(font_, text.c_str(), &w, &h) != 0) return 0.0f;
  return static_cast<float>(w);
}

// The height belongs to the font and is the same for every text.
float Font_Impl::get_text_height() const {
  return static_cast<float>(TTF_FontHeight(font_));
}

// Returns the texture of a text, made on first use, or null when it cannot be made; failures are
// not cached, so the next call tries again. The pointer is good only until a later call, which may
// empty the cache.
const Font_Impl::Cached *Font_Impl::rendered(const std::string &text) const {
  auto it = cache_.find(text);
  if (it != cache_.end()) return &it->second;
  // Changing texts (a running score) would grow the cache without end.
  if (cache_.size() >= 256) {
    // Pending draws may still use these textures.
    context().video->flush();
    // With 256 texts held, the next new one empties the whole cache, and texts still in use are
    // rendered again when next drawn.
    for (auto &entry : cache_) SDL_DestroyTexture(entry.second.texture);
    cache_.clear();
  }
  // Rendered in white; the colour is applied per vertex.
  SDL_Surface *surface = TTF_RenderUTF8_Blended(font_, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!surface) return nullptr;
  Cached cached;
  cached.width = surface->w;
  cached.height = surface->h;
  cached.texture = SDL_CreateTextureFromSurface(context().renderer, surface);
  SDL_FreeSurface(surface);
  if (!cached.texture) return nullptr;
  SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
  // The font's cache owns the texture from here on.
  return &cache_.emplace(text, cached).first->second;
}

void Font_Impl::render_text(const std::string &text, const Point2f &position, const Color &color,
                            Justify justify) const {
  Video_Impl &video = *context().video;
  // Recorded before any early return, so the record also holds empty texts and those that could
  // not be rendered.
  if (video.record_draws)
    video.texts.push_back(Text_Record{name_, text, position, color, static_cast<int>(justify)});
  if (text.empty()) return;
  const Cached *cached = rendered(text);
  if (!cached) return;
  double x = position.x;
  // In doubles, so an odd width keeps its half pixel: centred on 100, a text 51 wide starts at
  // 74.5.
  if (justify == Justify::Center) x -= cached->width / 2.0;
  if (justify == Justify::Right) x -= cached->width;
  const double y = position.y;
  Texture_Entry entry;
  entry.texture = cached->texture;
  entry.width = cached->width;
  entry.height = cached->height;
  const double x1 = x + cached->width, y1 = y + cached->height;
  // The corners run clockwise from the top left, with texture coordinates from 0 to 1; the two
  // triangles share the diagonal from a to c.
  const Video_Impl::Tri_Vertex a{x, y, 0, 0}, b{x1, y, 1, 0}, c{x1, y1, 1, 1}, d{x, y1, 0, 1};
  const Color colors[3] = {color, color, color};
  video.draw_triangle(entry, {a, b, c}, colors);
  video.draw_triangle(entry, {a, c, d}, colors);
}

Font_Database::Font_Database(const std::string &path) {
  pugi::xml_document doc;
  const pugi::xml_node root = load_xml(doc, path, "fonts");
  for (const pugi::xml_node node : root.children("font")) {
    const std::string name = required(node, "name", path);
    const std::string file = data_file(required(node, "file", path));
    const int size = parse_size(node, "size", 0, max_font_size, path);
    // parse_size refuses a written 0, so 0 can only be the fallback: the attribute is absent.
    if (size == 0)
      throw Error("Cannot read " + Zeni::quoted(path) + ": font " + Zeni::quoted(name) + " without size");
    // A repeated name replaces the earlier font, which is destroyed with its cached textures.
    fonts_[name] = std::make_unique<Font_Impl>(name, file, size);
  }
}

Font_Database::~Font_Database() = default;

const Font &Font_Database::operator[](const std::string &name) const {
  auto it = fonts_.find(name);
  if (it == fonts_.end()) throw Error("Zeni Font " + Zeni::quoted(name) + " not found in config/fonts.xml");
  return *it->second;
}
bool Font_Database::contains(const std::string &name) const {
  return fonts_.count(name) != 0;
}
std::vector<std::string> Font_Database::names() const {
  return keys(fonts_);
}

// ---------------------------------------------------------------- sounds

namespace {

// Reads four bytes with the low one first: 44 AC 00 00 is 0xAC44 = 44100. Only the top byte needs
// the cast, since shifting it by 24 as an int could reach the sign bit.
std::uint32_t le32(const unsigned char *p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// Works out the playing time from two places in the file, the sample rate near its start and the
// sample count in its last page, without decoding any sound.
double ogg_length(std::basic_string_view<unsigned char> data, const std::string &path) {
  const auto bad = [&]() {
    return Error("Cannot read sound file " + Zeni::quoted(path) + ": not a valid Ogg Vorbis file");
  };
  // Identification header: in the first page, "\x01vorbis", version, channels, rate.
  static const unsigned char id[] = {0x01, 'v', 'o', 'r', 'b', 'i', 's'};
  auto it = std::search(data.begin(), data.begin() + std::min<std::size_t>(data.size(), 512), std::begin(id),
                        std::end(id));
  // The backward scan subtracts 27, the length of a page header without its segment table, from
  // the size; a shorter file would wrap that subtraction round.
  if (data.size() < 28 || std::memcmp(data.data(), "OggS", 4) != 0) throw bad();
  const std::size_t at = static_cast<std::size_t>(it - data.begin());
  if (at + 16 > data.size()) throw bad();
  // The rate follows the 7 bytes of the marker, 4 of version and 1 of channel count, so it starts
  // at offset 12 and ends before 16.
  const std::uint32_t rate = le32(&data[at + 12]);
  if (rate == 0) throw bad();
  // The last page's granule position is the number of samples.
  for (std::size_t i = data.size() - 27 + 1; i-- > 0;) {
    if (std::memcmp(&data[i], "OggS", 4) == 0) {
      std::uint64_t granule = 0;
      // The granule position is 8 bytes at offset 6 of the page header, low byte first, so it is
      // gathered from the highest byte down.
      for (int b = 7; b >= 0; --b) granule = (granule << 8) | data[i + 6 + b];
      // All ones means that no packet ends on this page, so it carries no count; the scan goes on
      // to an earlier page.
      if (granule == ~std::uint64_t(0)) continue;
      // For example, 88200 samples at 44100 a second last 2 seconds.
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
  // Only the byte count and the format are needed, so the samples go at once, before the format
  // check can throw.
  SDL_FreeWAV(buffer);
  // Bytes per frame, one sample for every channel: 16-bit stereo has 16 / 8 * 2 = 4, so 176400
  // bytes at 44100 Hz are 44100 frames, or 1 second.
  const double frame_bytes = (SDL_AUDIO_BITSIZE(spec.format) / 8.0) * spec.channels;
  if (spec.freq <= 0 || frame_bytes <= 0)
    throw Error("Cannot read sound file " + Zeni::quoted(path) + ": bad format");
  return length / frame_bytes / spec.freq;
}

} // namespace

double sound_file_length(const std::string &path) {
  return sound_length(read_regular_file(path, "sound file", max_sound_bytes), path);
}

Sound_Database::Sound_Database(const std::string &path) {
  pugi::xml_document doc;
  const pugi::xml_node root = load_xml(doc, path, "sounds");
  // Without an open audio device the files are still read and measured, so length answers and bad
  // files are reported just the same; only the chunks stay null.
  const bool audio = context().audio_open;
  try {
    for (const pugi::xml_node node : root.children("sound")) {
      const std::string name = required(node, "name", path);
      Sound_Entry entry;
      entry.file = data_file(required(node, "file", path));
      std::string bytes;
      try {
        bytes = read_regular_file(entry.file, "sound file", max_sound_bytes);
        entry.length = sound_length(bytes, entry.file);
      } catch (const Error &e) {
        throw Error("Cannot load sound " + Zeni::quoted(name) + ": " + e.what());
      }
      if (audio) {
        // From the bytes already read: the file is opened once, as a regular file.
        entry.chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
        if (!entry.chunk)
          throw Error("Cannot load sound " + Zeni::quoted(name) + " from " + Zeni::quoted(entry.file) + ": " +
                      Mix_GetError());
      }
      auto old = entries_.find(name);
      // A repeated name replaces the earlier sound, whose chunk must be freed before its entry is
      // overwritten.
      if (old != entries_.end() && old->second.chunk) Mix_FreeChunk(old->second.chunk);
      entries_[name] = entry;
    }
  } catch (...) {
    // Entries without audio have a null chunk, which Mix_FreeChunk ignores.
    for (auto &entry : entries_) Mix_FreeChunk(entry.second.chunk);
    throw;
  }
}

Sound_Database::~Sound_Database() {
  if (!context().audio_open) return;
  // Stops all channels first, because one may still be playing a chunk that is about to be freed.
  Mix_HaltChannel(-1);
  for (auto &entry : entries_) Mix_FreeChunk(entry.second.chunk);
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

// ---------------------------------------------------------------- colours

bool parse_argb(const std::string &text, Color &out) {
  std::string hex = text;
  if (!hex.empty() && hex[0] == '#')
    hex = hex.substr(1);
  else if (hex.size() > 2 && hex[0] == '0' && (hex[1] == 'x' || hex[1] == 'X'))
    hex = hex.substr(2);
  // Exactly eight digits, so alpha must always be written and the value fills 32 bits without
  // overflow.
  if (hex.size() != 8) return false;
  std::uint32_t value = 0;
  for (char c : hex) {
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return false;
    value = (value << 4) | static_cast<std::uint32_t>(digit);
  }
  // Each byte is scaled to 0..1, alpha first as Color's constructor expects: "#80FF0000" gives
  // alpha 128 / 255, about 0.5, and full red. out is written only here, so a refused text leaves
  // it untouched.
  out = Color(((value >> 24) & 0xFF) / 255.0f, ((value >> 16) & 0xFF) / 255.0f,
              ((value >> 8) & 0xFF) / 255.0f, (value & 0xFF) / 255.0f);
  return true;
}

Color_Database::Color_Database(const std::string &path) {
  pugi::xml_document doc;
  const pugi::xml_node root = load_xml(doc, path, "colors");
  for (const pugi::xml_node node : root.children("color")) {
    const std::string name = required(node, "name", path);
    const std::string argb = required(node, "argb", path);
    Color color;
    if (!parse_argb(argb, color))
      throw Error("Cannot read " + Zeni::quoted(path) + ": colour " + Zeni::quoted(name) + " has argb=\"" +
                  argb + "\", expected 8 hex digits AARRGGBB");
    // The last colour listed under a name is the one kept.
    colors_[name] = color;
  }
}

const Color &Color_Database::operator[](const std::string &name) const {
  auto it = colors_.find(name);
  if (it == colors_.end())
    throw Error("Zeni Color " + Zeni::quoted(name) + " not found in config/colors.xml");
  return it->second;
}
bool Color_Database::contains(const std::string &name) const {
  return colors_.count(name) != 0;
}
std::vector<std::string> Color_Database::names() const {
  return keys(colors_);
}

} // namespace detail

// The database is stored only once its constructor has succeeded. If that throws, the context
// still holds none, and the next call reads the list afresh. The three functions below work the
// same way.
Textures &get_Textures() {
  detail::Context &ctx = detail::context();
  if (!ctx.textures)
    ctx.textures = std::make_unique<detail::Texture_Database>(data_file("config/textures.xml"));
  return *ctx.textures;
}

Fonts &get_Fonts() {
  detail::Context &ctx = detail::context();
  if (!ctx.fonts) ctx.fonts = std::make_unique<detail::Font_Database>(data_file("config/fonts.xml"));
  return *ctx.fonts;
}

// Whether chunks are loaded is decided when the database is built, so audio opened after the first
// call would find none.
Sounds &get_Sounds() {
  detail::Context &ctx = detail::context();
  if (!ctx.sounds) ctx.sounds = std::make_unique<detail::Sound_Database>(data_file("config/sounds.xml"));
  return *ctx.sounds;
}

Colors &get_Colors() {
  detail::Context &ctx = detail::context();
  if (!ctx.colors) ctx.colors = std::make_unique<detail::Color_Database>(data_file("config/colors.xml"));
  return *ctx.colors;
}

} // namespace Zeni
