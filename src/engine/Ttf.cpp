/*
 * Loads SDL2_ttf at run time and keeps its functions as a table of pointers; callers need a
 * non-null load_ttf() before they call through ttf().
 */
#include "engine/Ttf.h"

#include "engine/Run_Time_Library.h"

#include <mutex>

namespace Zeni::detail {

namespace {

Ttf loaded;
const Ttf *usable = nullptr;

const Ttf *open_library() {
  // The name the game was built against.
  void *library = open_run_time_library("libSDL2_ttf-2.0.so.0", "SDL2_ttf");
  if (!library) return nullptr;
  const auto find = [library](const char *name, auto &into) {
    return find_function(library, "SDL2_ttf", name, into);
  };
  // Filled locally, so that loaded stays untouched unless all nine functions are found; the &&
  // chain stops at the first one missing.
  Ttf t;
  const bool all = find("TTF_Init", t.init) && find("TTF_Quit", t.quit) &&
                   find("TTF_OpenFontRW", t.open_font_rw) && find("TTF_CloseFont", t.close_font) &&
                   find("TTF_SetFontStyle", t.set_font_style) && find("TTF_SizeUTF8", t.size_utf8) &&
                   find("TTF_FontHeight", t.font_height) && find("TTF_FontAscent", t.font_ascent) &&
                   find("TTF_RenderUTF8_Blended", t.render_utf8_blended);
  if (!all) return nullptr;
  loaded = t;
  return &loaded;
}

} // namespace

const Ttf *load_ttf() {
  static std::once_flag once;
  // A null result is kept too, so later calls don't try again; threads calling meanwhile wait.
  std::call_once(once, [] { usable = open_library(); });
  return usable;
}

const Ttf &ttf() {
  return loaded;
}

} // namespace Zeni::detail
