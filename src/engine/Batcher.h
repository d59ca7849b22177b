// Collects the triangles of a frame into batches, one SDL_RenderGeometry call
// each, sent in order at flush(). Consecutive primitives of one texture form a
// run, which is one call as it stands. With reordering on, a run may instead
// join the latest batch of its texture, which is drawn earlier: allowed only
// while nothing drawn by a later batch touches the run's pixels, so moving it
// changes no pixel; a run that comes to touch them moves on to a batch of its
// own at the end. A coarse grid of the window records the latest batch drawn
// over each cell.
#pragma once

#include "engine/Span_Fill.h"
#include "engine/Video_Statistics.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Zeni::detail {

// Window pixels a primitive may touch, inclusive, with a pixel to spare.
struct Pixel_Box {
  int x0, y0, x1, y1;
};

// A rectangle of a batch the engine fills itself, in its place among the
// batch's triangles: before vertex at.
struct Span_Job {
  Span_Rect rect;
  Span_Source source;
  Span_Paint paint;
  std::size_t at = 0;
};

class Batcher {
public:
  // target: the surface the renderer draws into (its pixels may move between
  // frames).
  Batcher(SDL_Renderer *renderer, SDL_Surface *target, int width, int height, Video_Statistics &stats);

  // The vertices of the batch a primitive of this texture covering box joins
  // (the primitive then adds at least one triangle). opaque: every pixel
  // drawn is fully opaque, so blending can be left off. Without reorder,
  // every run is sent as its own call in drawing order. spans, when given,
  // is pointed at the batch's own rectangles.
  std::vector<SDL_Vertex> &destination(SDL_Texture *texture, bool opaque, const Pixel_Box &box, bool reorder,
                                       std::vector<Span_Job> **spans = nullptr);
  // Adds triangles (three vertices each) of one texture that lie within box,
  // and the own rectangles among them (at counted within triangles).
  void submit(SDL_Texture *texture, bool opaque, const Pixel_Box &box,
              const std::vector<SDL_Vertex> &triangles, const std::vector<Span_Job> &spans, bool reorder);
  // The picture drawn into, for the engine's own fills.
  Span_Pixels picture() const {
    return Span_Pixels{static_cast<std::uint32_t *>(target_->pixels), target_->pitch / 4, target_->w,
                       target_->h};
  }
  // Whether anything waits to be sent.
  bool pending() const;
  // Sends every pending batch to SDL, in order.
  void flush();
  // Forgets every pending batch.
  void drop_pending();
  // A new frame: the next call binds its texture anew.
  void begin_frame() { bound_any_ = false; }

private:
  struct Batch {
    SDL_Texture *texture = nullptr;
    bool opaque = false;
    std::vector<SDL_Vertex> vertices;
    std::vector<Span_Job> spans;
    Pixel_Box last{}; // the last primitive added
  };
  std::size_t new_batch(SDL_Texture *texture, bool opaque);
  void send(const Batch &batch);
  // The batch's vertices, and its spans through spans.
  std::vector<SDL_Vertex> &open(Batch &batch, std::vector<Span_Job> **spans);
  // Latest batch index + 1 that touches any cell of box (0: none).
  std::uint32_t latest_over(const Pixel_Box &box) const;
  void mark(const Pixel_Box &box, std::uint32_t value);

  SDL_Renderer *renderer_;
  SDL_Surface *target_;
  int width_, height_;
  Video_Statistics &stats_;
  // The run: the latest primitives, all of one texture, in one batch from
  // run_start_ on (its own rectangles from run_start_span_ on). run_before_
  // is that batch's last box before the run.
  bool run_open_ = false;
  std::uintptr_t run_key_ = 0;
  std::size_t run_batch_ = 0, run_start_ = 0, run_start_span_ = 0;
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
};

} // namespace Zeni::detail
