// What benchmarks, tools and tests may reach of the engine's insides, and
// nothing more: the SDL renderer and window behind a running engine, the SDL
// texture behind a texture name, a frame bracketed as the main loop brackets
// a render step, and the window's pixels. Set a headless engine up with the
// public Zeni::Engine and Zeni::Options. Window pixels, ARGB8888.
#pragma once

#include "engine/Video_Statistics.h"

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace Zeni::Testing {

// The running engine's renderer and window (no window when headless);
// throw Error when no engine is running.
SDL_Renderer *renderer();
SDL_Window *window();

// The SDL texture made for a texture of the database, and the file it was
// read from; throw Error naming a texture that is not there.
SDL_Texture *texture(const std::string &name);
std::string texture_file(const std::string &name);

// Around a render step, as the main loop does: begin_frame() drops what was
// drawn outside a frame and starts the frame; end_frame() sends everything
// drawn to SDL.
void begin_frame();
void end_frame();

// Every pixel of the window, row by row, as SDL holds it after end_frame();
// throws Error when the renderer is scaled (a window the player resized).
std::vector<std::uint32_t> read_frame();

// What the renderer has sent to SDL so far (calls, triangles, binds, split
// copies).
const Video_Statistics &statistics();

} // namespace Zeni::Testing
