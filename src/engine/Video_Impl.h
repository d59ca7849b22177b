// The renderer behind Zeni::Video: pixels, y down. Primitives are clipped
// to the viewport and collected into batches, one SDL_RenderGeometry call
// each, sent at flush(). Engine-private (it includes SDL).
#pragma once

#include "engine/Color.h"
#include "engine/Video.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Zeni::detail {

struct Texture_Entry;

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

} // namespace Zeni::detail
