// Engine-private state shared by the engine's translation units: the SDL
// window/renderer, the audio state, the clock and the databases of the
// running Engine. Not for game code (it includes SDL).
#pragma once

#include "engine/Databases.h"
#include "engine/Engine.h"
#include "engine/Video.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Zeni::detail {

struct Config {
  int width = 800;
  int height = 600;
  bool fullscreen = false;
  bool vsync = true;
};

// Reads config/zenilib.xml (defaults when the file is absent).
Config read_config(const std::string &path);

// Bounds no real file meets, each an error naming the file.
inline constexpr std::size_t max_config_bytes = 16u << 20;     // an XML list of assets
inline constexpr std::size_t max_name_bytes = 4096;            // an asset's name
inline constexpr std::size_t max_sound_bytes = 64u << 20;      // a sound file, read whole
inline constexpr int max_picture_side = 16384;                 // pixels
inline constexpr std::uint64_t max_picture_bytes = 256u << 20; // decoded, 4 bytes a pixel
inline constexpr int max_window_side = 16384;
inline constexpr int max_font_size = 1000;

// An SDL reader over a regular file (closing it closes the file); throws
// Error "Cannot read <what> "<path>": <why>" for anything else.
SDL_RWops *open_regular_rw(const std::string &path, std::string_view what);
// Throws Error naming path when the PNG read by file claims more than
// max_picture_side a side or max_picture_bytes in all; leaves the reading
// position where it was.
void check_picture_size(SDL_RWops *file, const std::string &path);

class Texture_Database;
class Font_Database;
class Sound_Database;
class Color_Database;
class Video_Impl;

struct Context {
  Options options;
  Config config;
  bool headless = false;
  bool audio_open = false; // false: silent back end
  SDL_Window *window = nullptr;
  SDL_Renderer *renderer = nullptr;
  SDL_Surface *target = nullptr; // headless off-screen target

  // Clock.
  bool virtual_clock = false;
  std::uint64_t virtual_ms = 0;
  std::uint64_t start_ticks = 0;

  std::unique_ptr<Video_Impl> video;
  std::unique_ptr<Texture_Database> textures;
  std::unique_ptr<Font_Database> fonts;
  std::unique_ptr<Sound_Database> sounds;
  std::unique_ptr<Color_Database> colors;
};

// The running engine's context; throws Error when no engine is running.
Context &context();
Context *context_or_null();
void set_context(Context *ctx);

// Engine clock in milliseconds (virtual with --step-ms).
std::uint64_t now_ms();
// Milliseconds of a steady clock from an arbitrary origin.
std::uint64_t raw_ms();
// Frees the background music and channel bookkeeping before audio closes.
void release_music();
// Turns off ALSA's own error messages (the engine reports a missing sound
// device in one line of its own).
void silence_alsa_messages();
// Whether the renderer draws through OpenGL on a software rasteriser (Mesa's
// llvmpipe or softpipe, SwiftShader): no GPU behind it.
bool gl_rasterises_in_software(SDL_Renderer *renderer);
// Whether the system shows any graphics device (/dev/dri) for an accelerated
// renderer; without one, OpenGL could only rasterise in software.
bool gpu_present();

// --- textures ---
struct Texture_Entry {
  std::string file;
  bool wrap = false;
  SDL_Texture *texture = nullptr;
  int width = 0;
  int height = 0;
  bool opaque = false; // every pixel fully opaque
};

class Texture_Database : public Textures {
public:
  explicit Texture_Database(const std::string &config_path);
  ~Texture_Database() override;
  bool contains(const std::string &name) const override;
  bool wraps(const std::string &name) const override;
  Point2i size(const std::string &name) const override;
  std::vector<std::string> names() const override;
  const Texture_Entry &get(const std::string &name) const; // throws naming it

private:
  void add_stand_in(SDL_Renderer *renderer);

  std::unordered_map<std::string, Texture_Entry> entries_;
  struct Recent {
    std::string name;
    const Texture_Entry *entry = nullptr;
  };
  mutable std::array<Recent, 64> recent_; // names found lately
};

// --- fonts ---
class Font_Impl : public Font {
public:
  Font_Impl(std::string name, const std::string &file, int size);
  ~Font_Impl() override;
  float get_text_width(const std::string &text) const override;
  float get_text_height() const override;
  void render_text(const std::string &text, const Point2f &position, const Color &color,
                   Justify justify = Justify::Left) const override;

private:
  struct Cached {
    SDL_Texture *texture = nullptr;
    int width = 0;
    int height = 0;
  };
  const Cached *rendered(const std::string &text) const;

  std::string name_;
  TTF_Font *font_ = nullptr;
  mutable std::unordered_map<std::string, Cached> cache_;
};

class Font_Database : public Fonts {
public:
  explicit Font_Database(const std::string &config_path);
  ~Font_Database() override;
  const Font &operator[](const std::string &name) const override;
  bool contains(const std::string &name) const override;
  std::vector<std::string> names() const override;

private:
  std::map<std::string, std::unique_ptr<Font_Impl>> fonts_;
};

// --- sounds ---
struct Sound_Entry {
  std::string file;
  double length = 0.0; // seconds
  Mix_Chunk *chunk = nullptr;
};

class Sound_Database : public Sounds {
public:
  explicit Sound_Database(const std::string &config_path);
  ~Sound_Database() override;
  bool contains(const std::string &name) const override;
  double length(const std::string &name) const override;
  std::vector<std::string> names() const override;
  const Sound_Entry &get(const std::string &name) const;

private:
  std::map<std::string, Sound_Entry> entries_;
};

// Length in seconds of a WAV or Ogg Vorbis file, read without an audio
// device; throws Error naming the file when it cannot be read.
double sound_file_length(const std::string &path);

// --- colours ---
class Color_Database : public Colors {
public:
  explicit Color_Database(const std::string &config_path);
  const Color &operator[](const std::string &name) const override;
  bool contains(const std::string &name) const override;
  std::vector<std::string> names() const override;

private:
  std::map<std::string, Color> colors_;
};

// Parses "AARRGGBB" (optionally with "#" or "0x"); false when malformed.
bool parse_argb(const std::string &text, Color &out);

// --- video ---
// Pixels, y down. Primitives are clipped to the viewport and collected into
// batches, one SDL_RenderGeometry call each, sent at flush().
class Video_Impl : public Video {
public:
  explicit Video_Impl(SDL_Renderer *renderer, int width, int height);
  ~Video_Impl() override;

  // Map a point of the current view to window pixels.
  SDL_FPoint to_pixels(double x, double y) const;

  // Window pixels a primitive may touch, inclusive, with a pixel to spare.
  struct Pixel_Box {
    int x0, y0, x1, y1;
  };
  // Adds triangles (three vertices each) of one texture that lie within box.
  // opaque: every pixel drawn is fully opaque, so blending can be left off.
  void submit(SDL_Texture *texture, bool opaque, const Pixel_Box &box,
              const std::vector<SDL_Vertex> &triangles);
  // Sends every pending batch to SDL, in order.
  void flush();
  void begin_frame();
  void end_frame();

  // A textured triangle in view coordinates, tiled when the texture wraps.
  struct Tri_Vertex {
    double x, y, u, v;
  };
  void draw_triangle(const Texture_Entry &texture, const Tri_Vertex (&tri)[3], const Color (&colors)[3]);
  // A convex polygon whose texture coordinates vary affinely over it.
  void draw_polygon(const Texture_Entry &texture, const Tri_Vertex *vertices, const Color *colors,
                    std::size_t count);

  SDL_Renderer *renderer;
  int width;
  int height;
  // view: pixel = offset + world * scale
  double scale_x = 1.0, scale_y = 1.0, offset_x = 0.0, offset_y = 0.0;
  SDL_Rect clip{0, 0, 0, 0};
  bool software = false; // SDL's software renderer (headless): needs care
  // The software renderer draws into a surface of the textures' own format,
  // unscaled: its nearest-neighbour copies can be predicted pixel for pixel.
  bool direct_copies = false;
  std::size_t copies_split = 0; // scaled copies sent in pieces that take SDL's direct path

  // One vertex while clipping: pixel position, texture coordinate, colour.
  struct Clip_Vertex {
    double x, y, u, v, r, g, b, a;
  };

private:
  struct Batch {
    SDL_Texture *texture = nullptr;
    bool opaque = false;
    std::vector<SDL_Vertex> vertices;
    Pixel_Box last{}; // the last primitive added
  };
  // The vertices of the batch a primitive of this texture covering box
  // joins (the primitive then adds at least one triangle).
  std::vector<SDL_Vertex> &destination(SDL_Texture *texture, bool opaque, const Pixel_Box &box);
  std::size_t new_batch(SDL_Texture *texture, bool opaque);
  void send(SDL_Texture *texture, bool opaque, const std::vector<SDL_Vertex> &vertices);
  void drop_pending();
  // Latest batch index + 1 that touches any cell of box (0: none).
  std::uint32_t latest_over(const Pixel_Box &box) const;
  void mark(const Pixel_Box &box, std::uint32_t value);

  // The run: the latest primitives, all of one texture, in one batch from
  // run_start_ on. run_before_ is that batch's last box before the run.
  bool run_open_ = false;
  std::uintptr_t run_key_ = 0;
  std::size_t run_batch_ = 0, run_start_ = 0;
  Pixel_Box run_before_{}, run_union_{};
  // Pending batches in drawing order (the first open_ are in use; the rest
  // keep their memory for the next frame) and the latest one per texture.
  std::vector<Batch> batches_;
  std::size_t open_ = 0;
  std::unordered_map<std::uintptr_t, std::size_t> latest_; // by texture and opaque
  // Coarse cells of the window: the latest batch index + 1 drawn over each.
  static constexpr int cell = 8;
  int grid_w_ = 0, grid_h_ = 0;
  std::vector<std::uint32_t> grid_;
  bool grid_used_ = false;
  const void *last_bound_ = nullptr;
  bool bound_any_ = false;

  // Colours converted lately: the layers of a sprite take turns in a few.
  struct Recent_Color {
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    SDL_Color sdl{255, 255, 255, 255};
  };
  Recent_Color recent_colors_[4];
  std::size_t next_recent_color_ = 0;
  // Scratch space kept between draws (no allocation per primitive).
  std::vector<Clip_Vertex> poly_, clip_scratch_, row_, cell_;
  std::vector<SDL_Vertex> out_;
  std::vector<double> us_, vs_;
};

SDL_Color to_sdl(const Color &color);

// Key and modifier translation, SDL2 to SDL 1.2 (also declared for tests in
// engine/Input.h).
int translate_key(int sdl2_keycode);
int translate_mod(int sdl2_mod);

} // namespace Zeni::detail
