#include "engine/Vertex_Buffer.h"

#include "engine/Video.h"

namespace Zeni {

void Vertex_Buffer::give_Quadrilateral(std::unique_ptr<Quadrilateral<Vertex2f_Texture>> quad) {
  if (quad) quads_.push_back(std::move(quad));
}

// Consecutive quadrilaterals of one texture join the same geometry batch.
void Vertex_Buffer::render() const {
  Video &video = get_Video();
  for (const auto &quad : quads_) video.render(*quad);
}

} // namespace Zeni
