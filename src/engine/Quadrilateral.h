// Textured quadrilaterals: four vertices with texture coordinates and a
// material (texture name and tint). Texture coordinates above 1 repeat a
// texture that is marked as wrapping in the texture configuration.
#pragma once

#include "engine/Color.h"
#include "engine/Coordinate.h"

#include <array>
#include <string>

namespace Zeni {

struct Vertex2f_Texture {
  Point2f position;
  Point2f texture_coordinate;
  constexpr Vertex2f_Texture() = default;
  constexpr Vertex2f_Texture(const Point2f &pos, const Point2f &tex)
      : position(pos), texture_coordinate(tex) {}
};

struct Material {
  std::string texture;
  Color color;
  Material() = default;
  explicit Material(std::string texture_name, const Color &tint = Color())
      : texture(std::move(texture_name)), color(tint) {}
};

template <typename Vertex> class Quadrilateral {
public:
  Quadrilateral() = default;
  Quadrilateral(const Vertex &a, const Vertex &b, const Vertex &c, const Vertex &d) : vertices{a, b, c, d} {}

  void set_Material(const Material &material) { material_ = material; }
  const Material &get_Material() const { return material_; }

  // In the order given: a, b, c, d around the outline.
  std::array<Vertex, 4> vertices{};

private:
  Material material_;
};

} // namespace Zeni
