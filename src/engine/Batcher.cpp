/*
 * Gathers triangles and rectangles into batches by texture, to cut the number of SDL calls. submit
 * gets a batch from destination and appends its geometry there. latest_over and mark read and
 * write a grid of cells holding batch index + 1, which decides whether a primitive may be drawn
 * earlier. flush passes the batches to send in index order, then drop_pending resets the run, the
 * map and the grid.
 */
#include "engine/Batcher.h"

#include <algorithm>

namespace Zeni::detail {

Batcher::Batcher(SDL_Renderer *renderer, SDL_Surface *target, int width, int height, Video_Statistics &stats)
    : renderer_(renderer), target_(target), width_(width), height_(height), stats_(stats) {
  // Rounded up so that a partial cell at the edge counts: a width of 801 gives (801 + 7) / 8 = 101
  // cells.
  grid_w_ = std::max(1, (width + cell - 1) / cell);
  grid_h_ = std::max(1, (height + cell - 1) / cell);
  grid_.assign(static_cast<std::size_t>(grid_w_) * static_cast<std::size_t>(grid_h_), 0);
}

// A run must not touch the last primitive of the batch it joins: SDL's
// software renderer joins two consecutive triangles of a call that form a
// rectangle into one copy, and a run that started its own call had no such
// neighbour.
std::vector<SDL_Vertex> &Batcher::open(Batch &batch, std::vector<Span_Job> **spans) {
  if (spans) *spans = &batch.spans;
  return batch.vertices;
}

// Tries the current run, then the latest batch of the same key, then a new batch. The reference
// returned points into batches_, so it holds only until a new batch may move that vector's
// elements.
std::vector<SDL_Vertex> &Batcher::destination(SDL_Texture *texture, bool opaque, const Pixel_Box &box,
                                              bool reorder, std::vector<Span_Job> **spans) {
  // The pointer's lowest bit is free through alignment, and keeps opaque and blended uses of one
  // texture apart.
  const std::uintptr_t key = reinterpret_cast<std::uintptr_t>(texture) | (opaque ? 1u : 0u);
  const auto unite = [](const Pixel_Box &a, const Pixel_Box &b) {
    return Pixel_Box{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
  };
  if (run_open_ && key == run_key_) {
    // A run that joined batch 0 must move once box reaches a cell marked 2, as 2 > 0 + 1: left
    // there, it would be drawn beneath batch 1.
    if (reorder && run_batch_ + 1 < open_ && latest_over(box) > run_batch_ + 1) {
      const std::size_t m = new_batch(texture, opaque);
      // Taken only after new_batch, which may reallocate batches_.
      Batch &from = batches_[run_batch_], &to = batches_[m];
      to.vertices.assign(from.vertices.begin() + static_cast<std::ptrdiff_t>(run_start_),
                         from.vertices.end());
      from.vertices.resize(run_start_);
      // The run's own rectangles go with it (those from run_start_span_ on:
      // one at run_start_ may come before the run).
      const auto first = from.spans.begin() + static_cast<std::ptrdiff_t>(run_start_span_);
      for (auto job = first; job != from.spans.end(); ++job) {
        to.spans.push_back(*job);
        to.spans.back().at -= run_start_;
      }
      from.spans.erase(first, from.spans.end());
      from.last = run_before_;
      // The whole run is now drawn last, so the cells of its earlier primitives need the new index
      // too.
      mark(run_union_, static_cast<std::uint32_t>(m + 1));
      latest_[key] = m;
      run_batch_ = m;
      run_start_ = run_start_span_ = 0;
    }
    Batch &batch = batches_[run_batch_];
    batch.last = box;
    run_union_ = unite(run_union_, box);
    if (reorder) mark(box, static_cast<std::uint32_t>(run_batch_ + 1));
    return open(batch, spans);
  }
  // flush also closes the run, so the run's fields are set after it.
  if (!reorder) flush(); // one call per run, in order
  run_open_ = true;
  run_key_ = key;
  run_union_ = box;
  if (reorder) {
    const auto touch = [](const Pixel_Box &a, const Pixel_Box &b) {
      return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
    };
    const auto found = latest_.find(key);
    if (found != latest_.end()) {
      const std::size_t k = found->second;
      Batch &batch = batches_[k];
      // For k = 0, cells of 0 or 1 allow the join and a 2 refuses it.
      if (!touch(batch.last, box) && latest_over(box) <= k + 1) {
        run_batch_ = k;
        run_start_ = batch.vertices.size();
        run_start_span_ = batch.spans.size();
        run_before_ = batch.last;
        batch.last = box;
        mark(box, static_cast<std::uint32_t>(k + 1));
        return open(batch, spans);
      }
    }
  }
  run_batch_ = new_batch(texture, opaque);
  run_start_ = run_start_span_ = 0;
  latest_[key] = run_batch_;
  Batch &batch = batches_[run_batch_];
  batch.last = box;
  if (reorder) mark(box, static_cast<std::uint32_t>(run_batch_ + 1));
  return open(batch, spans);
}

std::size_t Batcher::new_batch(SDL_Texture *texture, bool opaque) {
  if (open_ == batches_.size()) batches_.emplace_back();
  Batch &batch = batches_[open_];
  batch.texture = texture;
  batch.opaque = opaque;
  batch.vertices.clear();
  batch.spans.clear();
  return open_++;
}

void Batcher::submit(SDL_Texture *texture, bool opaque, const Pixel_Box &box,
                     const std::vector<SDL_Vertex> &triangles, const std::vector<Span_Job> &spans,
                     bool reorder) {
  // Leaving before destination keeps an empty primitive from opening a run or marking cells.
  if (triangles.empty() && spans.empty()) return;
  std::vector<Span_Job> *jobs = nullptr;
  std::vector<SDL_Vertex> &to = destination(texture, opaque, box, reorder, &jobs);
  // Read before the insert: with 6 vertices already there, a job at 3 lands at 9.
  const std::size_t base = to.size();
  to.insert(to.end(), triangles.begin(), triangles.end());
  for (const Span_Job &job : spans) {
    jobs->push_back(job);
    jobs->back().at += base;
  }
  stats_.triangles_drawn += triangles.size() / 3 + 2 * spans.size();
}

// Looks inside the batches because destination opens one before its caller has added anything.
bool Batcher::pending() const {
  for (std::size_t i = 0; i < open_; ++i)
    if (!batches_[i].vertices.empty() || !batches_[i].spans.empty()) return true;
  return false;
}

std::uint32_t Batcher::latest_over(const Pixel_Box &box) const {
  // Both ends are inclusive: x from 10 to 20 covers cells 1 and 2. Parts outside the window fall
  // on the border cells, which may refuse a join needlessly.
  const int cx0 = std::clamp(box.x0, 0, width_ - 1) / cell, cx1 = std::clamp(box.x1, 0, width_ - 1) / cell;
  const int cy0 = std::clamp(box.y0, 0, height_ - 1) / cell, cy1 = std::clamp(box.y1, 0, height_ - 1) / cell;
  std::uint32_t latest = 0;
  for (int cy = cy0; cy <= cy1; ++cy) {
    const std::uint32_t *row = grid_.data() + static_cast<std::size_t>(cy) * grid_w_;
    for (int cx = cx0; cx <= cx1; ++cx) latest = std::max(latest, row[cx]);
  }
  return latest;
}

// Cells only ever take a value at least as high as any they hold there: the
// newest batch, or one that nothing later touches in those cells.
void Batcher::mark(const Pixel_Box &box, std::uint32_t value) {
  const int cx0 = std::clamp(box.x0, 0, width_ - 1) / cell, cx1 = std::clamp(box.x1, 0, width_ - 1) / cell;
  const int cy0 = std::clamp(box.y0, 0, height_ - 1) / cell, cy1 = std::clamp(box.y1, 0, height_ - 1) / cell;
  for (int cy = cy0; cy <= cy1; ++cy) {
    std::uint32_t *row = grid_.data() + static_cast<std::size_t>(cy) * grid_w_;
    std::fill(row + cx0, row + cx1 + 1, value);
  }
  grid_used_ = true;
}

void Batcher::send(const Batch &batch) {
  const std::vector<SDL_Vertex> &vertices = batch.vertices;
  if (vertices.empty() && batch.spans.empty()) return;
  SDL_Texture *texture = batch.texture;
  // Blending a fully opaque pixel gives that pixel: the same picture, filled
  // faster without.
  if (batch.opaque) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  // The triangles up to each own rectangle, then the rectangle, in order.
  const Span_Pixels to = picture();
  // With 12 vertices and a job at 6, vertices 0 to 5 are drawn, the rectangle is filled, then 6 to
  // 11 follow.
  std::size_t from = 0;
  for (const Span_Job &job : batch.spans) {
    if (job.at > from)
      SDL_RenderGeometry(renderer_, texture, vertices.data() + from, static_cast<int>(job.at - from), nullptr,
                         0);
    from = job.at;
    // SDL queues its drawing; without this, the earlier triangles could land on top of the
    // rectangle.
    SDL_RenderFlush(renderer_);
    fill_span_rect(to, job.source, job.rect, job.paint);
  }
  if (from < vertices.size())
    SDL_RenderGeometry(renderer_, texture, vertices.data() + from, static_cast<int>(vertices.size() - from),
                       nullptr, 0);
  if (batch.opaque) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  // Counted once per batch, even when rectangles split it into several SDL calls.
  ++stats_.geometry_calls;
  if (!bound_any_ || texture != last_bound_) ++stats_.texture_binds;
  bound_any_ = true;
  last_bound_ = texture;
}

void Batcher::flush() {
  for (std::size_t i = 0; i < open_; ++i) send(batches_[i]);
  drop_pending();
}

// Batch indices start again from 0 afterwards, so a stale run or map entry would lead new
// primitives to the wrong batch, and stale cells would refuse joins.
void Batcher::drop_pending() {
  for (std::size_t i = 0; i < open_; ++i) {
    batches_[i].vertices.clear();
    batches_[i].spans.clear();
  }
  open_ = 0;
  run_open_ = false;
  latest_.clear();
  if (grid_used_) std::fill(grid_.begin(), grid_.end(), 0u);
  grid_used_ = false;
}

} // namespace Zeni::detail
