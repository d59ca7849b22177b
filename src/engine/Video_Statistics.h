// What the drawing sent to SDL so far, for tests and benchmarks (through
// engine/Testing.h). No SDL.
#pragma once

#include <cstddef>

namespace Zeni {

struct Video_Statistics {
  // SDL_RenderGeometry submissions and triangles sent (batching and tiling
  // checks, benchmarks); texture_binds counts the submissions whose texture
  // differs from the one before in the same frame.
  std::size_t geometry_calls = 0;
  std::size_t triangles_drawn = 0;
  std::size_t texture_binds = 0;
  // Scaled copies sent in pieces that take the software renderer's direct
  // path.
  std::size_t copies_split = 0;
  // Frames whose clear was left out: opaque copies covered the picture.
  std::size_t clears_left_out = 0;
  // Pictures of Video::render_images filled into the picture at once.
  std::size_t filled_at_once = 0;
};

} // namespace Zeni
