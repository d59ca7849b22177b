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

// The running engine's renderer (SDL's software renderer drawing the
// picture, in a window too) and window (none headless); throw Error when no
// engine is running.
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
// After end_frame(), in a window: shows the frame there, as the main loop.
void present();
// In a window: waits until the frame presented last is in the window's
// pixels (a helper may still be showing it).
void finish_presenting();
// How the window shows the picture ("window pixels", "one texture"; "" when
// headless).
std::string presenter_name();
// Seconds the main thread has waited so far for the window's helper to show
// frames (0 headless).
double presenter_waited();
// Engines started from now on show their window's picture in this way
// whatever the machine: through the window's own pixels, or through a
// texture of any SDL renderer for the window (false: as the machine allows).
void choose_presenter(bool window_pixels, bool texture);

// Every pixel of the picture, row by row, as the renderer drew it after
// end_frame(): at the picture's own size, whatever the window's.
std::vector<std::uint32_t> read_frame();

// What the renderer has sent to SDL so far (calls, triangles, binds, split
// copies).
const Video_Statistics &statistics();

} // namespace Zeni::Testing
