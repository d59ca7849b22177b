// Shows the picture in the window. The engine draws every frame of a window
// exactly as headless: with SDL's software renderer into an ARGB8888 surface
// of the picture's size (the target). The presenter then shows that picture
// once per frame as a whole, scaled to the window with its aspect kept and
// centred between black bars: filtered ("smooth") or by whole multiples only
// ("sharp"). At 1x, where the window's own pixels have the target's layout,
// the frame is drawn straight into them (under X11 in turn with a second
// picture shared with the server). Under X11 (and SDL's dummy
// driver) a helper thread shows each frame while the next one is made. With a graphics card the picture
// is instead one texture that the card scales and shows, with vsync.
// Pointer positions come back through the same placement.
// Engine-private (it includes SDL).
#pragma once

#include <SDL.h>

#include <memory>

namespace Zeni::detail {

struct Context;

// Where the picture lies in an output, in output pixels.
struct Placement {
  int x = 0, y = 0, w = 0, h = 0;
};

// A picture of picture_w x picture_h placed in an output of output_w x
// output_h: as large as fits with its aspect kept, centred; when sharp, only
// whole multiples (at least 1x, cut by the output when that is smaller).
Placement place_picture(int picture_w, int picture_h, int output_w, int output_h, bool sharp);

// Scales the whole picture (ARGB8888) into place within out (32 bits a pixel
// with the picture's layout), filtered unless sharp, and paints the rest of
// out black. False when SDL cannot.
bool compose_picture(SDL_Surface *picture, SDL_Surface *out, const Placement &place, bool sharp);

// How a window shows its picture: as the machine allows (a graphics card's
// texture, else the window's own pixels), or, for tests, one way whatever
// the machine (a texture of any SDL renderer for the window).
enum class Presenter_Kind { Automatic, Window_Pixels, Any_Texture };

class Presenter {
public:
  // A presenter for window showing target (owned by the caller, outliving
  // the presenter), with vsync where the display has it and vsync is asked.
  static std::unique_ptr<Presenter> create(SDL_Window *window, SDL_Surface *target, Presenter_Kind kind,
                                           bool vsync);
  virtual ~Presenter() = default;
  Presenter(const Presenter &) = delete;
  Presenter &operator=(const Presenter &) = delete;

  void set_sharp(bool sharp) { sharp_ = sharp; }
  bool sharp() const { return sharp_; }
  // Whether showing a frame waits for the display.
  virtual bool vsync() const { return false; }
  // A name for benchmarks: how the picture reaches the window.
  virtual const char *name() const = 0;
  // For benchmarks: seconds the main thread has waited for frames to be
  // shown.
  double waited() const { return waited_; }

  // Before a frame is drawn: points the target's pixels at the memory the
  // frame is drawn in (the window's own pixels where they can be).
  virtual void begin_frame() {}
  // Shows the frame, or hands it to the helper that shows it.
  virtual void present() = 0;
  // Waits until the frame handed over is in the window. Before anything
  // changes the window (its size, its mode) or reads its pixels.
  virtual void finish() {}
  // Before the first pixel of a frame is drawn: waits while the memory it
  // is drawn in is still being shown.
  virtual void before_drawing() {}

  // The output's size in pixels (the window's, bars included).
  virtual void output_size(int &w, int &h) const = 0;
  Placement placement() const;
  // The picture as shown, into an ARGB8888 surface of the output's size.
  bool compose(SDL_Surface *out) const { return compose_picture(target_, out, placement(), sharp_); }

  // Mouse positions in SDL's events (window units) become picture pixels,
  // as SDL's own logical size would map them.
  void map_event(SDL_Event &e) const;
  // A picture pixel's place in window units, for warping the pointer.
  void picture_to_window(double px, double py, int &wx, int &wy) const;

protected:
  Presenter(SDL_Window *window, SDL_Surface *target) : window_(window), target_(target) {}
  // Output pixels per window unit (above 1 on a high-density display).
  void density(double &dx, double &dy) const;

  SDL_Window *window_;
  SDL_Surface *target_;
  bool sharp_ = false;
  double waited_ = 0.0;
};

// A frame as the main loop brackets its render step: begin_frame() before
// it (the presenter's memory, then the video's frame), end_frame() after it
// (everything drawn sent to SDL), present_frame() to show it in the window.
void begin_frame(Context &ctx);
// The kind of presenter the next engine's window gets (tests).
Presenter_Kind &next_presenter_kind();
void end_frame(Context &ctx);
void present_frame(Context &ctx);
// Presenter::finish() and before_drawing() where there is a window.
void finish_presenting(Context &ctx);
void before_drawing(Context &ctx);

} // namespace Zeni::detail
