// A uniform grid of boxes filed by index (an index into the owner's list of
// objects), for finding the few objects near a place without trying all of
// them. A query returns every filed index whose box overlaps the query box,
// in increasing order, so a caller that then runs its exact test over them
// meets the objects in their list order, as a loop over the whole list would.
// Boxes too large for the cells, or not finite, are tried on every query.
// Cells beyond the laid-out area hold what lies beyond it, so a moved box
// may go anywhere. Plain value, owned by whoever searches.
#pragma once

#include "world/Box.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class SpatialGrid {
public:
  // Forgets everything and files boxes[i] under i for every i whose filed[i]
  // is true (all of them when filed is empty), with cells laid out over them.
  void rebuild(const std::vector<Box> &boxes, const std::vector<bool> &filed = {});
  // Files a box anew for an index filed by the last rebuild.
  void move(std::size_t index, const Box &box);
  // Replaces out with the filed indices whose boxes overlap query, ascending.
  void query(const Box &query, std::vector<std::size_t> &out) const;

  std::size_t size() const { return boxes_.size(); }
  const Box &box(std::size_t index) const { return boxes_[index]; }
  bool filed(std::size_t index) const { return filed_[index] != 0; }

private:
  struct Span {
    int x0 = 0, y0 = 0, x1 = -1, y1 = -1; // x1 < x0: on the list tried every time
  };

  Span spanOf(const Box &box) const;
  void file(std::size_t index);
  void unfile(std::size_t index);

  std::vector<Box> boxes_;
  std::vector<char> filed_;
  std::vector<Span> spans_;
  std::vector<std::vector<std::uint32_t>> cells_;
  std::vector<std::uint32_t> usedCells_;
  std::vector<std::uint32_t> always_;
  mutable std::vector<std::uint32_t> stamps_;
  mutable std::uint32_t stamp_ = 0;
  double originX_ = 0.0, originY_ = 0.0, inverseCell_ = 1.0;
  int columns_ = 0, rows_ = 0;
  std::vector<std::uint32_t> filedIndices_; // ascending
};
