// Tiling a clipped polygon by its texture coordinates. A wrapping texture
// repeats at every whole coordinate: the polygon is cut into one cell per
// repeat, each drawn with the repeat's offset taken off its coordinates. Any
// other texture stretches its edge texels beyond 0..1: the cells outside are
// squeezed into the edge texel. Plain values, no SDL.
#pragma once

#include "engine/Clip_Polygon.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace Zeni::detail {

struct Tile_Texture {
  bool wrap = false;
  int width = 0, height = 0; // texels
};

// Gives the polygon one copy of the texture stretched over its bounding box
// xmin..xmax, ymin..ymax: for more repeats than anyone could see.
void stretch_over_bounds(Polygon &poly, double xmin, double xmax, double ymin, double ymax);

class Tiler {
public:
  // Plans the cells for texture coordinates spanning umin..umax, vmin..vmax;
  // false when that takes more than max_tiles cells (or the span lies beyond
  // what a double resolves).
  bool plan(double umin, double umax, double vmin, double vmax, const Tile_Texture &texture,
            std::size_t max_tiles);
  // After plan: calls cell(piece, du, dv) for every piece of poly within one
  // cell that is not empty, row by row; du, dv: the repeat to take off the
  // piece's coordinates.
  template <class F> void each_cell(const Polygon &poly, F &&cell);

private:
  // Cut points along one texture axis: every integer for a wrapping texture,
  // only 0 and 1 otherwise. False when too many.
  bool cuts(double lo, double hi, std::size_t max_tiles, std::vector<double> &points) const;
  // Outside 0..1 a non-wrapping texture's edge texels stretch.
  void squeeze_to_edge(Polygon &piece, std::size_t i, std::size_t j) const;

  Tile_Texture texture_;
  std::vector<double> us_, vs_;
  Polygon row_, cell_, scratch_;
};

template <class F> void Tiler::each_cell(const Polygon &poly, F &&cell) {
  for (std::size_t j = 0; j + 1 < vs_.size(); ++j) {
    row_.assign(poly.begin(), poly.end());
    clip_polygon(row_, scratch_, &Clip_Vertex::v, vs_[j], true);
    clip_polygon(row_, scratch_, &Clip_Vertex::v, vs_[j + 1], false);
    if (row_.size() < 3) continue;
    const double dv = texture_.wrap ? std::floor((vs_[j] + vs_[j + 1]) / 2.0) : 0.0;
    for (std::size_t i = 0; i + 1 < us_.size(); ++i) {
      cell_.assign(row_.begin(), row_.end());
      clip_polygon(cell_, scratch_, &Clip_Vertex::u, us_[i], true);
      clip_polygon(cell_, scratch_, &Clip_Vertex::u, us_[i + 1], false);
      if (cell_.size() < 3) continue;
      const double du = texture_.wrap ? std::floor((us_[i] + us_[i + 1]) / 2.0) : 0.0;
      if (!texture_.wrap) squeeze_to_edge(cell_, i, j);
      cell(cell_, du, dv);
    }
  }
}

} // namespace Zeni::detail
