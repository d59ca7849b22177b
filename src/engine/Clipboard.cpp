/*
 * Chooses on each call between SDL's clipboard and a string kept in the process, by whether SDL's
 * video is up.
 */
#include "engine/Clipboard.h"

#include <SDL.h>

namespace Zeni {

namespace {

std::string &kept() {
  static std::string text;
  return text;
}

} // namespace

bool set_clipboard_text(const std::string &text) {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
    kept() = text;
    return true;
  }
  return SDL_SetClipboardText(text.c_str()) == 0;
}

std::string clipboard_text() {
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return kept();
  char *text = SDL_GetClipboardText();
  if (!text) return std::string();
  std::string copy(text);
  // The string from SDL is the caller's to free.
  SDL_free(text);
  return copy;
}

} // namespace Zeni
