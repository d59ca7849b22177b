// Counts and times what reaches SDL's renderer, without a hook in the engine:
// this executable defines SDL_RenderGeometry and SDL_RenderClear itself, so
// the engine's calls land here and are passed on to SDL's own functions.
// With the headless software renderer (no batching) the time spent inside
// them is the rasteriser's fill; everything else in a render step is the
// game's and the engine's preparation. Include from one file per executable.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <dlfcn.h>
#include <map>
#include <set>

namespace velquor_bench {

struct RenderCounters {
  std::size_t geometryCalls = 0;
  std::size_t textureBinds = 0; // calls whose texture differs from the previous call's
  std::size_t vertices = 0;
  std::int64_t fillNanoseconds = 0;
  std::set<const void *> distinctTextures;
  std::map<const void *, std::int64_t> fillByTexture;          // nanoseconds
  const void *lastTexture = reinterpret_cast<const void *>(1); // none yet
  // Off: calls pass straight through, so a frame of thousands of calls is
  // timed without the cost of counting them.
  bool enabled = true;

  void reset() { *this = RenderCounters(); }
};

inline RenderCounters &renderCounters() {
  static RenderCounters counters;
  return counters;
}

} // namespace velquor_bench

extern "C" int SDL_RenderGeometry(SDL_Renderer *renderer, SDL_Texture *texture, const SDL_Vertex *vertices,
                                  int num_vertices, const int *indices, int num_indices) {
  using Real = int (*)(SDL_Renderer *, SDL_Texture *, const SDL_Vertex *, int, const int *, int);
  static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "SDL_RenderGeometry"));
  velquor_bench::RenderCounters &c = velquor_bench::renderCounters();
  if (!c.enabled) return real(renderer, texture, vertices, num_vertices, indices, num_indices);
  ++c.geometryCalls;
  if (texture != c.lastTexture) {
    ++c.textureBinds;
    c.distinctTextures.insert(texture);
  }
  c.lastTexture = texture;
  c.vertices += static_cast<std::size_t>(num_indices > 0 ? num_indices : num_vertices);
  const auto start = std::chrono::steady_clock::now();
  const int result = real(renderer, texture, vertices, num_vertices, indices, num_indices);
  const std::int64_t spent =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
  c.fillNanoseconds += spent;
  c.fillByTexture[texture] += spent;
  return result;
}

extern "C" int SDL_RenderClear(SDL_Renderer *renderer) {
  using Real = int (*)(SDL_Renderer *);
  static const Real real = reinterpret_cast<Real>(dlsym(RTLD_NEXT, "SDL_RenderClear"));
  if (!velquor_bench::renderCounters().enabled) return real(renderer);
  const auto start = std::chrono::steady_clock::now();
  const int result = real(renderer);
  velquor_bench::renderCounters().fillNanoseconds +=
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count();
  return result;
}
