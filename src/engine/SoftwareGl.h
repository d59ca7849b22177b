// Whether a renderer would draw without a GPU: the engine then prefers SDL's
// own software renderer to OpenGL rasterised on the processor.
#pragma once

#include <SDL.h>

namespace Zeni::detail {

// Whether the renderer draws through OpenGL on a software rasteriser (Mesa's
// llvmpipe or softpipe, SwiftShader): no GPU behind it.
bool gl_rasterises_in_software(SDL_Renderer *renderer);
// Whether the system shows any graphics device (/dev/dri) for an accelerated
// renderer; without one, OpenGL could only rasterise in software.
bool gpu_present();

} // namespace Zeni::detail
