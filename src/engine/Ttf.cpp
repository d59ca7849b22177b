#include "engine/Ttf.h"

#include <SDL.h>

#include <dlfcn.h>

#include <mutex>

namespace Zeni::detail {

namespace {

Ttf loaded;
const Ttf *usable = nullptr;

template <typename Function> bool find(void *library, const char *name, Function &into) {
  into = reinterpret_cast<Function>(dlsym(library, name));
  if (!into) SDL_SetError("SDL2_ttf has no %s", name);
  return into != nullptr;
}

const Ttf *open_library() {
  // The name the game was built against; bound lazily, as the mixer.
  void *library = dlopen("libSDL2_ttf-2.0.so.0", RTLD_LAZY | RTLD_LOCAL);
  if (!library) {
    SDL_SetError("Cannot load SDL2_ttf: %s", dlerror());
    return nullptr;
  }
  Ttf t;
  const bool all =
      find(library, "TTF_Init", t.init) && find(library, "TTF_Quit", t.quit) &&
      find(library, "TTF_OpenFontRW", t.open_font_rw) && find(library, "TTF_CloseFont", t.close_font) &&
      find(library, "TTF_SetFontStyle", t.set_font_style) && find(library, "TTF_SizeUTF8", t.size_utf8) &&
      find(library, "TTF_FontHeight", t.font_height) && find(library, "TTF_FontAscent", t.font_ascent) &&
      find(library, "TTF_RenderUTF8_Blended", t.render_utf8_blended);
  // Kept open even when incomplete, as the mixer.
  if (!all) return nullptr;
  loaded = t;
  return &loaded;
}

} // namespace

const Ttf *load_ttf() {
  static std::once_flag once;
  std::call_once(once, [] { usable = open_library(); });
  return usable;
}

const Ttf &ttf() {
  return loaded;
}

} // namespace Zeni::detail
