// Preloaded (LD_PRELOAD) into the game and into bare_window alike, so that
// both are timed the same way and neither carries code for it: when the
// program's first frame has reached the window (SDL_UpdateWindowSurface,
// SDL_UpdateWindowSurfaceRects or SDL_RenderPresent has returned), the
// monotonic clock's reading in nanoseconds is written, once, to the file
// named by VELQUOR_FIRST_PRESENT_FILE. startup_bench reads it after the
// program has ended.
#include <SDL.h>

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

std::atomic<bool> told{false};

void tell_first_present() {
  if (told.exchange(true)) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const char *path = std::getenv("VELQUOR_FIRST_PRESENT_FILE");
  if (!path) return;
  if (std::FILE *out = std::fopen(path, "w")) {
    std::fprintf(out, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fclose(out);
  }
}

template <typename Function> Function real(const char *name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

int SDL_UpdateWindowSurface(SDL_Window *window) {
  static const auto next = real<int (*)(SDL_Window *)>("SDL_UpdateWindowSurface");
  const int result = next(window);
  tell_first_present();
  return result;
}

int SDL_UpdateWindowSurfaceRects(SDL_Window *window, const SDL_Rect *rects, int count) {
  static const auto next = real<int (*)(SDL_Window *, const SDL_Rect *, int)>("SDL_UpdateWindowSurfaceRects");
  const int result = next(window, rects, count);
  tell_first_present();
  return result;
}

void SDL_RenderPresent(SDL_Renderer *renderer) {
  static const auto next = real<void (*)(SDL_Renderer *)>("SDL_RenderPresent");
  next(renderer);
  // The game's own off-screen picture is drawn by a renderer too: only a
  // renderer of a window shows anything.
  if (SDL_RenderGetWindow(renderer)) tell_first_present();
}

} // extern "C"
