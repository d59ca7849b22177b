// A picture in memory shared with an X server (MIT-SHM), in the target's
// layout, shown in an SDL window under X11. SDL's own framebuffer for a
// window is one such picture, which a frame can only be drawn in once the
// server has copied the frame before: with this second one, frames take
// turns in the two, one drawn while the server copies the other. Xlib is
// reached as SDL has loaded it (SDL opens the display for threads, so a
// helper may show the picture).
// Engine-private (it includes SDL).
#pragma once

#include <SDL.h>

#include <memory>

namespace Zeni::detail {

class X11_Picture {
public:
  // A picture of w x h with 32 bits a pixel, rows of pitch bytes and red,
  // green and blue where ARGB8888 has them; null where the window is not
  // X11's, the server shares no memory, or its pixels are laid out another
  // way. On the main thread.
  static std::unique_ptr<X11_Picture> create(SDL_Window *window, int w, int h, int pitch);
  ~X11_Picture();
  X11_Picture(const X11_Picture &) = delete;
  X11_Picture &operator=(const X11_Picture &) = delete;

  void *pixels() const;
  // Shows the picture at the window's top left and waits until the server
  // has copied it.
  void show();

  struct Impl;

private:
  explicit X11_Picture(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

} // namespace Zeni::detail
