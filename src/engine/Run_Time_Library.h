// A library the engine opens at run time rather than at the program's start
// (SDL2_mixer, SDL2_ttf), and the functions it takes from it. Engine-private.
#pragma once

namespace Zeni::detail {

// Opens the library by its file name, bound lazily (resolving every function
// of it and of the libraries it needs at once takes a millisecond more);
// null, with SDL's error set naming what, when it cannot be had. A library
// opened is never closed: closing one that started threads or registered
// handlers of its own is not safe.
void *open_run_time_library(const char *file, const char *what);

// The function of that name into a pointer; false, with SDL's error set,
// when the library has none.
bool find_function(void *library, const char *what, const char *name, void *&into);
template <typename Function>
bool find_function(void *library, const char *what, const char *name, Function &into) {
  void *found = nullptr;
  const bool ok = find_function(library, what, name, found);
  into = reinterpret_cast<Function>(found);
  return ok;
}

} // namespace Zeni::detail
