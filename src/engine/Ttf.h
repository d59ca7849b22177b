// SDL2_ttf, opened at run time by whoever reads the fonts first (in a window
// the helper that reads them while the window opens): the library and those
// it needs (FreeType, HarfBuzz, GLib and more) then load beside the window's
// opening, not before the program starts. Its types come from its header.
#pragma once

#include <SDL_ttf.h>

namespace Zeni::detail {

// The font library's functions the engine uses, as the library gives them.
struct Ttf {
  decltype(&TTF_Init) init = nullptr;
  decltype(&TTF_Quit) quit = nullptr;
  decltype(&TTF_OpenFontRW) open_font_rw = nullptr;
  decltype(&TTF_CloseFont) close_font = nullptr;
  decltype(&TTF_SetFontStyle) set_font_style = nullptr;
  decltype(&TTF_SizeUTF8) size_utf8 = nullptr;
  decltype(&TTF_FontHeight) font_height = nullptr;
  decltype(&TTF_FontAscent) font_ascent = nullptr;
  decltype(&TTF_RenderUTF8_Blended) render_utf8_blended = nullptr;
};

// Opens the library once (any thread; later calls wait for the first) and
// returns its functions, or nullptr when it or one of them cannot be had
// (SDL's error then says why). It stays loaded until the program ends.
const Ttf *load_ttf();

// The loaded library's functions: only once load_ttf() has returned them,
// which every font follows from (the font database loads it).
const Ttf &ttf();

} // namespace Zeni::detail
