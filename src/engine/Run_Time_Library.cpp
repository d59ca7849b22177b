/*
 * Thin wrappers over dlopen and dlsym that turn a failure into SDL's error text, so a caller tests
 * the result and reads SDL_GetError.
 */
#include "engine/Run_Time_Library.h"

#include <SDL.h>

#include <dlfcn.h>

namespace Zeni::detail {

void *open_run_time_library(const char *file, const char *what) {
  void *library = dlopen(file, RTLD_LAZY | RTLD_LOCAL);
  if (!library) SDL_SetError("Cannot load %s: %s", what, dlerror());
  return library;
}

bool find_function(void *library, const char *what, const char *name, void *&into) {
  into = dlsym(library, name);
  if (!into) SDL_SetError("%s has no %s", what, name);
  return into != nullptr;
}

} // namespace Zeni::detail
