#include "engine/Texture_Tiling.h"

#include <algorithm>

namespace Zeni::detail {

void stretch_over_bounds(Polygon &poly, double xmin, double xmax, double ymin, double ymax) {
  for (Clip_Vertex &p : poly) {
    p.u = xmax > xmin ? (p.x - xmin) / (xmax - xmin) : 0.5;
    p.v = ymax > ymin ? (p.y - ymin) / (ymax - ymin) : 0.5;
  }
}

bool Tiler::plan(double umin, double umax, double vmin, double vmax, const Tile_Texture &texture,
                 std::size_t max_tiles) {
  texture_ = texture;
  return cuts(umin, umax, max_tiles, us_) && cuts(vmin, vmax, max_tiles, vs_) &&
         (us_.size() - 1) * (vs_.size() - 1) <= max_tiles;
}

bool Tiler::cuts(double lo, double hi, std::size_t max_tiles, std::vector<double> &points) const {
  points.assign(1, lo);
  if (texture_.wrap) {
    // Beyond 2^50 a double no longer resolves fractions of a repeat (and at
    // 2^53 adding 1 stops counting): draw such a span stretched instead.
    constexpr double precise = 1125899906842624.0; // 2^50
    if (!(std::abs(lo) < precise && std::abs(hi) < precise) || (hi - lo) > static_cast<double>(max_tiles))
      return false;
    const double first = std::floor(lo) + 1.0;
    const auto count = static_cast<std::size_t>(std::max(0.0, std::ceil(hi - first)));
    for (std::size_t k = 0; k < count && first + static_cast<double>(k) < hi; ++k)
      points.push_back(first + static_cast<double>(k));
  } else {
    if (lo < 0.0 && hi > 0.0) points.push_back(0.0);
    if (lo < 1.0 && hi > 1.0) points.push_back(1.0);
  }
  points.push_back(hi);
  return true;
}

void Tiler::squeeze_to_edge(Polygon &piece, std::size_t i, std::size_t j) const {
  // The piece's coordinates are squeezed into the edge texel (not made
  // constant: SDL's software path would draw such a piece untextured).
  const double tu = 1.0 / std::max(texture_.width, 1), tv = 1.0 / std::max(texture_.height, 1);
  // Squeezed to exactly the edge texel.
  const auto squeeze = [](double value, double a, double b, double lo, double hi) {
    return b - a > 1e-12 ? lo + (value - a) / (b - a) * (hi - lo) : (lo + hi) / 2.0;
  };
  const std::vector<double> &us = us_, &vs = vs_;
  for (Clip_Vertex &p : piece) {
    if (us[i + 1] <= 0.0)
      p.u = squeeze(p.u, us[i], us[i + 1], 0.0, tu);
    else if (us[i] >= 1.0)
      p.u = squeeze(p.u, us[i], us[i + 1], 1.0 - tu, 1.0);
    if (vs[j + 1] <= 0.0)
      p.v = squeeze(p.v, vs[j], vs[j + 1], 0.0, tv);
    else if (vs[j] >= 1.0)
      p.v = squeeze(p.v, vs[j], vs[j + 1], 1.0 - tv, 1.0);
  }
}

} // namespace Zeni::detail
