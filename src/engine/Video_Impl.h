// The engine's side of Video: pixels, y down. Primitives are clipped to the
// viewport (engine/Clip_Polygon.h), tiled by their texture
// (engine/Texture_Tiling.h), turned into triangles (engine/Emitter.h) and
// collected into batches (engine/Batcher.h), sent at flush(). Not for game
// code (it includes SDL).
#pragma once

#include "engine/Batcher.h"
#include "engine/Clip_Polygon.h"
#include "engine/Texture_Tiling.h"
#include "engine/Video.h"
#include "engine/Video_Statistics.h"

#include <SDL.h>

#include <cstddef>
#include <vector>

namespace Zeni::detail {

struct Texture_Entry;

class Video_Impl : public Video {
public:
  // renderer draws into target, the picture of width x height.
  Video_Impl(SDL_Renderer *renderer, SDL_Surface *target, int width, int height);
  ~Video_Impl() override;

  // Sends every pending batch to SDL, in order.
  void flush();
  void begin_frame();
  void end_frame();

  // A textured triangle in view coordinates, tiled when the texture wraps.
  struct Tri_Vertex {
    double x, y, u, v;
  };
  void draw_triangle(const Texture_Entry &texture, const Tri_Vertex (&tri)[3], const Color (&colors)[3]);
  // An untextured, upright rectangle in view coordinates filled by the
  // engine's own loop where that is what SDL would draw; false otherwise
  // (nothing drawn).
  bool fill_rectangle(double x0, double y0, double x1, double y1, const Color &color);
  // An upright sprite (corners top-left, top-right, bottom-right,
  // bottom-left) drawn as draw_polygon would where the span loop fills it;
  // false otherwise (nothing drawn).
  bool draw_upright(const Texture_Entry &texture, const Tri_Vertex (&corners)[4], const Color &color);
  // Whether fill_upright_now may draw at all (the span loop is on).
  bool fills_directly() const { return fast_paths && direct_copies && own_fill; }
  // Sends everything drawn so far and lets SDL draw it (the frame's clear
  // too): the picture then holds every pixel drawn, for fill_upright_now.
  void finish_pending();
  // What draw_upright draws, filled into the picture at once; the picture
  // must be finished (nothing drawn since finish_pending) for the pixels to
  // come in order. False otherwise (nothing drawn).
  bool fill_upright_now(const Texture_Entry &texture, const Tri_Vertex (&corners)[4], const Color &color);
  // What fill_rectangle draws in the colour SDL draws for color, filled
  // into the picture at once (finished as for fill_upright_now). False
  // otherwise (nothing drawn).
  bool fill_rectangle_now(double x0, double y0, double x1, double y1, SDL_Color color);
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
  Video_Statistics stats;

private:
  Batcher batcher_;
  // Colours converted lately: the layers of a sprite take turns in a few.
  struct Recent_Color {
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    SDL_Color sdl{255, 255, 255, 255};
  };
  Recent_Color recent_colors_[4];
  std::size_t next_recent_color_ = 0;
  // The rectangle x0, y0 .. x1, y1 of the view in picture pixels (left,
  // top, right, bottom) where the span loop may fill it: finite, not empty,
  // inside the clip (with a pixel of room).
  bool rectangle_pixels(double x0, double y0, double x1, double y1, double (&pixels)[4]) const;
  // fill_rectangle's rectangle: its job and the pixels it may touch; false
  // where the span loop does not fill it so.
  bool plan_rectangle(double x0, double y0, double x1, double y1, SDL_Color color, Span_Job &job,
                      Pixel_Box &box) const;
  // A finite colour as SDL's, through the recent ones.
  SDL_Color sdl_color(const Color &color);
  // draw_upright's rectangle: its own job, whether it is opaque and the
  // pixels it may touch; false where the span loop does not draw it so.
  bool plan_upright(const Texture_Entry &texture, const Tri_Vertex (&corners)[4], const Color &color,
                    Span_Job &job, bool &opaque, Pixel_Box &box);
  void clear_unless_covered();
  void claim_picture();
  // The clear still to come in this frame, and the opaque copies drawn
  // before it (picture pixels).
  bool clear_pending_ = false;
  std::vector<Pixel_Rect> covered_;
  // Scratch space kept between draws (no allocation per primitive).
  Polygon poly_, clip_scratch_;
  std::vector<SDL_Vertex> out_;
  std::vector<Span_Job> spans_;
  Tiler tiler_;
};

} // namespace Zeni::detail
