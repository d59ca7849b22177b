// Owns textured quadrilaterals and draws them all with one call, batching
// consecutive quadrilaterals of the same texture into one geometry submission.
#pragma once

#include "engine/Quadrilateral.h"

#include <memory>
#include <vector>

namespace Zeni {

class Vertex_Buffer {
public:
  // Takes ownership.
  void give_Quadrilateral(std::unique_ptr<Quadrilateral<Vertex2f_Texture>> quad);
  void render() const;
  std::size_t size() const { return quads_.size(); }
  const Quadrilateral<Vertex2f_Texture> &operator[](std::size_t i) const { return *quads_[i]; }

private:
  std::vector<std::unique_ptr<Quadrilateral<Vertex2f_Texture>>> quads_;
};

} // namespace Zeni
