/*
 * Files each box in every grid cell it touches, so that a query reads just the cells under it and
 * then tests the real boxes. rebuild chooses the origin and cell size, and file, unfile and spanOf
 * depend on that layout until the next rebuild. spans_ remembers where each index was filed, which
 * lets move take it out again. Boxes without a cell span go to always_ instead.
 */
#include "world/SpatialGrid.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Boxes wider or taller than this (the ground, the walls) are tried on every
// query instead of being filed in a long row of cells.
constexpr float largest = 8192.0f;

// Clamps to the edge cells, which is how places outside the layout still find a cell. With origin
// 0, 128 pixel cells and count 10, coordinate 300 gives 2, -50 gives 0 and 5000 gives 9. The
// comparisons run on doubles, before the cast, so a huge value cannot overflow int; the negated
// test also sends NaN to 0.
int cellOf(double coordinate, double origin, double inverse, int count) {
  const double c = std::floor((coordinate - origin) * inverse);
  if (!(c > 0.0)) return 0;
  if (c >= static_cast<double>(count - 1)) return count - 1;
  return static_cast<int>(c);
}

bool small(const Box &b) {
  return b.finite() && b.right - b.left <= largest && b.bottom - b.top <= largest;
}

} // namespace

void SpatialGrid::rebuild(const std::vector<Box> &boxes, const std::vector<bool> &filed) {
  // Clears just the cells that were used, so the cost follows the boxes and not the grid area. It
  // must run before usedCells_ is emptied.
  for (std::uint32_t cell : usedCells_) cells_[cell].clear();
  usedCells_.clear();
  always_.clear();
  boxes_ = boxes;
  filed_.assign(boxes.size(), 0);
  spans_.assign(boxes.size(), Span{});
  stamps_.assign(boxes.size(), 0);
  stamp_ = 0;
  filedIndices_.clear();

  double left = 0.0, top = 0.0, right = 0.0, bottom = 0.0;
  bool any = false;
  for (std::size_t i = 0; i < boxes.size(); ++i) {
    if (!filed.empty() && !filed[i]) continue;
    filed_[i] = 1;
    filedIndices_.push_back(static_cast<std::uint32_t>(i));
    const Box &b = boxes[i];
    // Oversized boxes do not stretch the layout, as they never enter a cell.
    if (!small(b)) continue;
    if (!any) {
      left = b.left, top = b.top, right = b.right, bottom = b.bottom;
      any = true;
    }
    left = std::min(left, static_cast<double>(b.left));
    top = std::min(top, static_cast<double>(b.top));
    right = std::max(right, static_cast<double>(b.right));
    bottom = std::max(bottom, static_cast<double>(b.bottom));
  }

  // About as many cells as boxes, none smaller than a character.
  double cell = 128.0;
  // Ten boxes allow 1064 cells. Spread over 16000 x 8000 pixels, cells of 128 and 256 would exceed
  // that, so the size doubles to 512, giving 32 columns and 16 rows.
  const double limit = 4.0 * static_cast<double>(filedIndices_.size()) + 1024.0;
  while (((right - left) / cell + 1.0) * ((bottom - top) / cell + 1.0) > limit) cell *= 2.0;
  originX_ = left;
  originY_ = top;
  inverseCell_ = 1.0 / cell;
  columns_ = static_cast<int>((right - left) / cell) + 1;
  rows_ = static_cast<int>((bottom - top) / cell) + 1;
  const std::size_t cellCount = static_cast<std::size_t>(columns_) * static_cast<std::size_t>(rows_);
  // Only ever grows, so cells_ may be longer than the current columns_ times rows_.
  if (cells_.size() < cellCount) cells_.resize(cellCount);

  // Filing waits until here because spanOf needs the finished origin, cell size and counts.
  for (std::size_t i = 0; i < boxes.size(); ++i)
    if (filed_[i]) file(i);
}

SpatialGrid::Span SpatialGrid::spanOf(const Box &b) const {
  if (!small(b)) return Span{};
  return Span{cellOf(b.left, originX_, inverseCell_, columns_), cellOf(b.top, originY_, inverseCell_, rows_),
              cellOf(b.right, originX_, inverseCell_, columns_),
              cellOf(b.bottom, originY_, inverseCell_, rows_)};
}

void SpatialGrid::file(std::size_t index) {
  const Span span = spanOf(boxes_[index]);
  spans_[index] = span;
  const auto id = static_cast<std::uint32_t>(index);
  if (span.x1 < span.x0) {
    always_.push_back(id);
    return;
  }
  for (int y = span.y0; y <= span.y1; ++y) {
    for (int x = span.x0; x <= span.x1; ++x) {
      const auto cell = static_cast<std::uint32_t>(y * columns_ + x);
      std::vector<std::uint32_t> &entries = cells_[cell];
      // A cell emptied by unfile and filled again is listed twice, which merely clears it twice.
      if (entries.empty()) usedCells_.push_back(cell);
      entries.push_back(id);
    }
  }
}

void SpatialGrid::unfile(std::size_t index) {
  const Span span = spans_[index];
  const auto id = static_cast<std::uint32_t>(index);
  const auto drop = [id](std::vector<std::uint32_t> &entries) {
    const auto found = std::find(entries.begin(), entries.end(), id);
    if (found != entries.end()) entries.erase(found);
  };
  if (span.x1 < span.x0) {
    drop(always_);
    return;
  }
  // An emptied cell stays on the used list; the next rebuild clears it again.
  for (int y = span.y0; y <= span.y1; ++y)
    for (int x = span.x0; x <= span.x1; ++x) drop(cells_[static_cast<std::size_t>(y * columns_ + x)]);
}

void SpatialGrid::move(std::size_t index, const Box &box) {
  if (index >= boxes_.size() || !filed_[index]) return;
  // A bytewise comparison, so an unchanged box holding NaN also counts as unmoved.
  if (std::memcmp(&box, &boxes_[index], sizeof box) == 0) return;
  const Span before = spans_[index];
  const Span after = spanOf(box);
  // Stored even when the span stays the same, since queries test the exact box. It must also
  // precede file, which reads it, while unfile still needs the old span.
  boxes_[index] = box;
  if (before.x0 == after.x0 && before.y0 == after.y0 && before.x1 == after.x1 && before.y1 == after.y1)
    return;
  unfile(index);
  file(index);
}

void SpatialGrid::query(const Box &q, std::vector<std::size_t> &out) const {
  out.clear();
  const Span span = spanOf(q);
  const double cellsCovered = span.x1 < span.x0 ? 0.0
                                                : (static_cast<double>(span.x1 - span.x0) + 1.0) *
                                                      (static_cast<double>(span.y1 - span.y0) + 1.0);
  // A query too large for the cells (or not finite) looks at every box.
  if (span.x1 < span.x0 || cellsCovered > static_cast<double>(filedIndices_.size())) {
    // filedIndices_ is ascending, so this path needs no sort.
    for (const std::uint32_t i : filedIndices_)
      if (boxes_[i].overlaps(q)) out.push_back(i);
    return;
  }
  // A new stamp marks every index as unseen without clearing stamps_. When the counter wraps to 0,
  // old marks could match again, so they are wiped and counting restarts at 1. Queries write this
  // state despite being const, so two must not run at once on one grid.
  if (++stamp_ == 0) {
    std::fill(stamps_.begin(), stamps_.end(), 0);
    stamp_ = 1;
  }
  // No stamp is needed here: an index is on this list once or in cells, never both.
  for (std::uint32_t id : always_)
    if (boxes_[id].overlaps(q)) out.push_back(id);
  for (int y = span.y0; y <= span.y1; ++y) {
    for (int x = span.x0; x <= span.x1; ++x) {
      for (std::uint32_t id : cells_[static_cast<std::size_t>(y * columns_ + x)]) {
        if (stamps_[id] == stamp_) continue;
        stamps_[id] = stamp_;
        if (boxes_[id].overlaps(q)) out.push_back(id);
      }
    }
  }
  // Cells yield indices in grid order, so the promised list order has to be restored.
  std::sort(out.begin(), out.end());
}
