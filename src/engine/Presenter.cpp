#include "engine/Presenter.h"

#include "engine/Context.h"
#include "engine/SoftwareGl.h"
#include "engine/Video_Impl.h"
#include "engine/X11_Picture.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace Zeni::detail {

namespace {

// 32 bits a pixel, red, green and blue where ARGB8888 has them: the X byte
// of RGB888 takes the picture's alpha, which is opaque throughout.
bool same_layout(const SDL_Surface *s) {
  const SDL_PixelFormat *f = s->format;
  return f->BytesPerPixel == 4 && f->Rmask == 0x00FF0000u && f->Gmask == 0x0000FF00u &&
         f->Bmask == 0x000000FFu;
}

// Through the window's own pixels: SDL's framebuffer for the window (shared
// memory with X11). At 1x, where they have the target's layout, the frame
// is drawn straight into them; otherwise into memory of our own, then
// scaled (or converted) into them.
//
// Where SDL's driver allows the window to be updated off the main thread, a
// helper shows each frame while the next one is made. At 1x under X11 the
// frames take turns in the window's own pixels and a second picture shared
// with the server (X11_Picture): the helper has the server copy one while
// the next frame is drawn in the other. Otherwise at 1x it updates the
// window's own pixels while the next frame's logic runs and its drawing is
// prepared, and the next frame's first pixel waits for it
// (before_drawing()). Scaled, it scales the frame
// while the next one is drawn in a second buffer. The main thread takes the
// window's surface (which SDL remakes after a resize) only with the helper
// idle, and waits for it before anything changes the window (finish()).
// Between frames the target's pixels are the last frame's.
class Surface_Presenter : public Presenter {
public:
  Surface_Presenter(SDL_Window *window, SDL_Surface *target, bool threaded)
      : Presenter(window, target), own_pixels_(target->pixels) {
    if (!threaded) return;
    start_helper();
  }
  ~Surface_Presenter() override {
    if (helper_.joinable()) {
      {
        std::lock_guard lock(mutex_);
        stop_ = true;
      }
      changed_.notify_all();
      helper_.join();
    }
    target_->pixels = own_pixels_;
    for (SDL_Surface *buffer : buffers_)
      if (buffer) SDL_FreeSurface(buffer);
    if (second_) SDL_FreeSurface(second_);
    if (view_) SDL_FreeSurface(view_);
    if (scratch_) SDL_FreeSurface(scratch_);
  }

  const char *name() const override {
    return picture_ ? "window pixels and a picture shared with the X server" : "window pixels";
  }

  void begin_frame() override {
    if (!overlapped()) {
      SDL_Surface *shown = SDL_GetWindowSurface(window_);
      direct_ = fits(shown);
      target_->pixels = direct_ ? shown->pixels : own_pixels_;
      return;
    }
    // While the helper shows the last frame, the surface taken for it
    // stays SDL's unless the window's size changed since; otherwise (or
    // then, once the helper is done) it is taken anew.
    int w = 0, h = 0;
    SDL_GetWindowSizeInPixels(window_, &w, &h);
    if (!picture_tried_ && shown_count_ > 0 && w == target_->w && h == target_->h) {
      // After the first frame (shown as SDL shows it, and soon).
      picture_tried_ = true;
      finish();
      picture_ = X11_Picture::create(window_, target_->w, target_->h, target_->pitch);
      if (picture_) release_own_pixels();
    }
    in_picture_ = picture_ && picture_next_ && w == target_->w && h == target_->h;
    if (in_picture_) {
      // While the server copies the window's own pixels.
      direct_ = false;
      target_->pixels = picture_->pixels();
      return;
    }
    if (!busy_.load(std::memory_order_acquire) || !shown_ || shown_w_ != w || shown_h_ != h) take_surface();
    direct_ = fits(shown_);
    if (direct_) {
      target_->pixels = shown_->pixels;
      return;
    }
    // Not the buffer the last frame shown scaled was drawn in, where there
    // are two.
    drawn_in_ = buffers_[1] ? drawn_in_ ^ 1 : 0;
    target_->pixels = buffers_[drawn_in_]->pixels;
  }

  void before_drawing() override {
    if (target_->pixels == busy_with_[0] || target_->pixels == busy_with_[1]) finish();
  }

  void present() override {
    if (overlapped()) {
      hand_over();
      return;
    }
    if (direct_) {
      // Drawn in place. A window resized meanwhile has no surface to update:
      // that frame is simply not shown.
      target_->pixels = own_pixels_;
      direct_ = false;
      SDL_UpdateWindowSurface(window_);
      return;
    }
    Job job;
    if (prepare(SDL_GetWindowSurface(window_), target_, job)) show(job);
  }

  void finish() override {
    if (busy_.load(std::memory_order_acquire)) {
      const auto start = std::chrono::steady_clock::now();
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return !busy_.load(std::memory_order_relaxed); });
      waited_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    busy_with_[0] = busy_with_[1] = nullptr;
  }

  void output_size(int &w, int &h) const override { SDL_GetWindowSizeInPixels(window_, &w, &h); }

private:
  // Whether a helper shows the frames.
  bool overlapped() const { return helper_.joinable(); }

  // What the helper does for a frame: from (the picture; none when it was
  // drawn in place) composed into out and, when out is not the window's
  // surface, converted into it; then the surface's rect shown.
  struct Job {
    bool picture = false; // picture_, drawn in place
    SDL_Surface *from = nullptr, *out = nullptr, *shown = nullptr;
    Placement place;
    bool sharp = false;
    SDL_Rect rect{0, 0, 0, 0};
  };

  // Whether a frame can be drawn straight into the window's surface.
  bool fits(const SDL_Surface *shown) const {
    return shown && same_layout(shown) && shown->w == target_->w && shown->h == target_->h &&
           shown->pitch == target_->pitch && !SDL_MUSTLOCK(shown);
  }

  static SDL_Surface *picture_over(void *pixels, const SDL_Surface *like) {
    SDL_Surface *s = SDL_CreateRGBSurfaceWithFormatFrom(pixels, like->w, like->h, 32, like->pitch,
                                                        SDL_PIXELFORMAT_ARGB8888);
    if (s) SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
    return s;
  }

  void start_helper() {
    // The target's own pixels as a picture for the helper to read; a second
    // buffer comes with the first frame shown scaled.
    buffers_[0] = picture_over(own_pixels_, target_);
    if (!buffers_[0]) return;
    try {
      helper_ = std::thread([this] { helper(); });
    } catch (const std::system_error &) {
      // Shown on the main thread then.
    }
  }

  // The target's own pixels go unused while frames are drawn in the shared
  // pictures: their memory goes back to the system. Used again (a frame
  // shown scaled, which draws every pixel anyway) it reads as zeros.
  void release_own_pixels() {
#ifdef __linux__
    const long page = sysconf(_SC_PAGESIZE);
    if (page <= 0) return;
    const auto size = static_cast<std::uintptr_t>(page);
    const auto at = reinterpret_cast<std::uintptr_t>(own_pixels_);
    const std::uintptr_t begin = (at + size - 1) / size * size;
    const std::uintptr_t end =
        (at + static_cast<std::uintptr_t>(target_->pitch) * static_cast<std::uintptr_t>(target_->h)) / size *
        size;
    if (end > begin) madvise(reinterpret_cast<void *>(begin), end - begin, MADV_DONTNEED);
#endif
  }

  void add_second_buffer() {
    if (buffers_[1] || second_) return; // made, or tried once
    second_ = SDL_CreateRGBSurfaceWithFormat(0, target_->w, target_->h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (second_ && second_->pitch == target_->pitch) buffers_[1] = picture_over(second_->pixels, target_);
  }

  void helper() {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return busy_.load(std::memory_order_relaxed) || stop_; });
        if (!busy_.load(std::memory_order_relaxed)) break;
        job = job_;
      }
      show(job);
      {
        std::lock_guard lock(mutex_);
        busy_.store(false, std::memory_order_release);
      }
      changed_.notify_all();
    }
    SDL_TLSCleanup();
  }

  void start(const Job &job) {
    busy_with_[0] = job.from ? job.from->pixels : nullptr;
    busy_with_[1] = job.picture ? picture_->pixels() : job.shown->pixels;
    ++shown_count_;
    {
      std::lock_guard lock(mutex_);
      job_ = job;
      busy_.store(true, std::memory_order_release);
    }
    changed_.notify_all();
  }

  // With the helper idle: the window's surface as it is now (SDL remakes it
  // after a resize), and its size.
  void take_surface() {
    finish();
    shown_ = SDL_GetWindowSurface(window_);
    shown_w_ = shown_ ? shown_->w : 0;
    shown_h_ = shown_ ? shown_->h : 0;
  }

  // The finished frame to the helper.
  void hand_over() {
    if (in_picture_) {
      in_picture_ = false;
      finish();
      Job job;
      job.picture = true;
      start(job);
      picture_next_ = false;
      return;
    }
    SDL_Surface *drawn_in = shown_;
    take_surface();
    SDL_Surface *shown = shown_;
    Job job;
    if (direct_) {
      direct_ = false;
      // Drawn in the surface taken before: shown unless SDL remade it
      // meanwhile (that frame is lost).
      if (!shown || shown != drawn_in || shown->pixels != target_->pixels) {
        target_->pixels = own_pixels_;
        return;
      }
      job.shown = shown;
      job.rect = SDL_Rect{0, 0, shown->w, shown->h};
      start(job);
      picture_next_ = true;
      return;
    }
    if (!prepare(shown, buffers_[drawn_in_], job)) return; // not shown
    start(job);
    add_second_buffer();
  }

  // Where the picture from goes in the window's surface shown, with the
  // helper idle.
  bool prepare(SDL_Surface *shown, SDL_Surface *from, Job &job) {
    if (!shown || !from) return false;
    job.from = from;
    job.shown = shown;
    job.place = placement();
    job.sharp = sharp_;
    job.rect = SDL_Rect{0, 0, shown->w, shown->h};
    if (same_layout(shown)) {
      job.out = view_of(shown);
      return job.out != nullptr;
    }
    // Another layout: composed in ours, then converted.
    if (!scratch_ || scratch_->w != shown->w || scratch_->h != shown->h) {
      if (scratch_) SDL_FreeSurface(scratch_);
      scratch_ = SDL_CreateRGBSurfaceWithFormat(0, shown->w, shown->h, 32, SDL_PIXELFORMAT_ARGB8888);
      if (!scratch_) return false;
      SDL_SetSurfaceBlendMode(scratch_, SDL_BLENDMODE_NONE);
    }
    job.out = scratch_;
    return true;
  }

  void show(const Job &job) {
    if (job.picture) {
      picture_->show();
      return;
    }
    if (job.from) {
      if (!compose_picture(job.from, job.out, job.place, job.sharp)) return;
      if (job.out == scratch_ && SDL_BlitSurface(scratch_, nullptr, job.shown, nullptr)) return;
    }
    // The surface's own rectangle: SDL cuts it by the window's size, which
    // the main thread may change meanwhile, never beyond the surface.
    SDL_UpdateWindowSurfaceRects(window_, &job.rect, 1);
  }

  // An ARGB8888 surface over the window's own pixels.
  SDL_Surface *view_of(SDL_Surface *shown) {
    if (view_ && view_pixels_ == shown->pixels && view_->w == shown->w && view_->h == shown->h &&
        view_->pitch == shown->pitch)
      return view_;
    if (view_) SDL_FreeSurface(view_);
    view_ = picture_over(shown->pixels, shown);
    view_pixels_ = view_ ? shown->pixels : nullptr;
    return view_;
  }

  void *own_pixels_;
  bool direct_ = false; // the frame is drawn in the window's own pixels
  SDL_Surface *view_ = nullptr;
  void *view_pixels_ = nullptr;
  SDL_Surface *scratch_ = nullptr; // for a window of another layout

  // With the helper: the window's surface as last taken and its size; the
  // buffers frames shown scaled take turns in (the target's own pixels,
  // second_'s) and the one drawn in last; the memory the helper's job reads
  // and writes (main thread only); the helper's one job.
  SDL_Surface *shown_ = nullptr;
  int shown_w_ = 0, shown_h_ = 0;
  SDL_Surface *second_ = nullptr;
  SDL_Surface *buffers_[2] = {nullptr, nullptr};
  int drawn_in_ = 0;
  const void *busy_with_[2] = {nullptr, nullptr};
  // At 1x under X11: a second picture shared with the server (made once
  // the first frame is shown), whether the next frame at 1x is drawn in it
  // and whether this one is; frames handed to the helper so far.
  std::unique_ptr<X11_Picture> picture_;
  bool picture_tried_ = false, picture_next_ = false, in_picture_ = false;
  long shown_count_ = 0;
  std::thread helper_;
  std::mutex mutex_;
  std::condition_variable changed_;
  Job job_;
  std::atomic<bool> busy_{false};
  bool stop_ = false;
};

// Through one streaming texture of an SDL renderer for the window, which
// scales it (on the graphics card) and shows it.
class Texture_Presenter : public Presenter {
public:
  Texture_Presenter(SDL_Window *window, SDL_Surface *target, SDL_Renderer *renderer, SDL_Texture *texture)
      : Presenter(window, target), renderer_(renderer), texture_(texture) {}
  ~Texture_Presenter() override {
    SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
  }

  static std::unique_ptr<Presenter> create(SDL_Window *window, SDL_Surface *target, bool vsync,
                                           bool accelerated) {
    Uint32 flags = vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    if (accelerated) flags |= SDL_RENDERER_ACCELERATED;
    SDL_Renderer *renderer = SDL_CreateRenderer(window, -1, flags);
    if (!renderer) return nullptr;
    // OpenGL without a graphics card (Xvfb, a virtual machine) is slower
    // than the window's own pixels.
    if (accelerated && gl_rasterises_in_software(renderer)) {
      SDL_DestroyRenderer(renderer);
      return nullptr;
    }
    SDL_Texture *texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                             target->w, target->h);
    if (!texture) {
      SDL_DestroyRenderer(renderer);
      return nullptr;
    }
    return std::make_unique<Texture_Presenter>(window, target, renderer, texture);
  }

  const char *name() const override { return "one texture"; }

  bool vsync() const override {
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC);
  }

  void present() override {
    SDL_SetTextureScaleMode(texture_, sharp_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    SDL_UpdateTexture(texture_, nullptr, target_->pixels, target_->pitch);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const Placement place = placement();
    const SDL_Rect to{place.x, place.y, place.w, place.h};
    SDL_RenderCopy(renderer_, texture_, nullptr, &to);
    SDL_RenderPresent(renderer_);
  }

  void output_size(int &w, int &h) const override {
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) SDL_GetWindowSize(window_, &w, &h);
  }

private:
  SDL_Renderer *renderer_;
  SDL_Texture *texture_;
};

} // namespace

Placement place_picture(int picture_w, int picture_h, int output_w, int output_h, bool sharp) {
  Placement p;
  if (picture_w <= 0 || picture_h <= 0 || output_w <= 0 || output_h <= 0) return p;
  const double want = static_cast<double>(picture_w) / picture_h;
  const double real = static_cast<double>(output_w) / output_h;
  if (sharp) {
    int scale = want > real ? output_w / picture_w : output_h / picture_h;
    scale = std::max(scale, 1);
    p.w = picture_w * scale;
    p.h = picture_h * scale;
  } else if (std::abs(want - real) < 0.0001) {
    p.w = output_w;
    p.h = output_h;
  } else if (want > real) {
    // Wider than the output: bars above and below.
    p.w = output_w;
    p.h = static_cast<int>(std::floor(picture_h * (static_cast<double>(output_w) / picture_w)));
  } else {
    p.h = output_h;
    p.w = static_cast<int>(std::floor(picture_w * (static_cast<double>(output_h) / picture_h)));
  }
  p.x = (output_w - p.w) / 2;
  p.y = (output_h - p.h) / 2;
  return p;
}

bool compose_picture(SDL_Surface *picture, SDL_Surface *out, const Placement &place, bool sharp) {
  if (!picture || !out || place.w <= 0 || place.h <= 0) return false;
  // The bars.
  const int x0 = std::clamp(place.x, 0, out->w), x1 = std::clamp(place.x + place.w, 0, out->w);
  const int y0 = std::clamp(place.y, 0, out->h), y1 = std::clamp(place.y + place.h, 0, out->h);
  const Uint32 black = SDL_MapRGBA(out->format, 0, 0, 0, 255);
  const SDL_Rect bars[4] = {
      {0, 0, out->w, y0}, {0, y1, out->w, out->h - y1}, {0, y0, x0, y1 - y0}, {x1, y0, out->w - x1, y1 - y0}};
  for (const SDL_Rect &bar : bars)
    if (bar.w > 0 && bar.h > 0) SDL_FillRect(out, &bar, black);
  if (place.w == picture->w && place.h == picture->h) {
    // 1x: rows copied, cut by the output.
    const int width = x1 - x0;
    if (width <= 0) return true;
    for (int y = y0; y < y1; ++y) {
      const auto *from = static_cast<const Uint8 *>(picture->pixels) +
                         static_cast<std::ptrdiff_t>(y - place.y) * picture->pitch + (x0 - place.x) * 4;
      auto *to = static_cast<Uint8 *>(out->pixels) + static_cast<std::ptrdiff_t>(y) * out->pitch + x0 * 4;
      std::memcpy(to, from, static_cast<std::size_t>(width) * 4);
    }
    return true;
  }
  SDL_Rect to{place.x, place.y, place.w, place.h};
  if (x0 != place.x || y0 != place.y || x1 != place.x + place.w || y1 != place.y + place.h) return false;
  return (sharp ? SDL_SoftStretch(picture, nullptr, out, &to)
                : SDL_SoftStretchLinear(picture, nullptr, out, &to)) == 0;
}

std::unique_ptr<Presenter> Presenter::create(SDL_Window *window, SDL_Surface *target, Presenter_Kind kind,
                                             bool vsync) {
  if (kind == Presenter_Kind::Automatic && gpu_present()) {
    if (auto presenter = Texture_Presenter::create(window, target, vsync, true)) return presenter;
  } else if (kind == Presenter_Kind::Any_Texture) {
    if (auto presenter = Texture_Presenter::create(window, target, vsync, false)) return presenter;
  }
  // Straight to the window's own pixels, not through an OpenGL texture of
  // SDL's: without a graphics card that is slower.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Shown off the main thread where SDL's driver allows it: X11 (SDL opens
  // its display for threads) and the dummy driver (nothing to show).
  const char *driver = SDL_GetCurrentVideoDriver();
  const bool threaded = driver && (std::string(driver) == "x11" || std::string(driver) == "dummy");
  return std::make_unique<Surface_Presenter>(window, target, threaded);
}

Presenter_Kind &next_presenter_kind() {
  static Presenter_Kind kind = Presenter_Kind::Automatic;
  return kind;
}

Placement Presenter::placement() const {
  int w = 0, h = 0;
  output_size(w, h);
  return place_picture(target_->w, target_->h, w, h, sharp_);
}

void Presenter::density(double &dx, double &dy) const {
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  output_size(ow, oh);
  dx = ww > 0 && ow > 0 ? static_cast<double>(ow) / ww : 1.0;
  dy = wh > 0 && oh > 0 ? static_cast<double>(oh) / wh : 1.0;
}

void Presenter::map_event(SDL_Event &e) const {
  if (e.type != SDL_MOUSEMOTION && e.type != SDL_MOUSEBUTTONDOWN && e.type != SDL_MOUSEBUTTONUP &&
      e.type != SDL_MOUSEWHEEL)
    return;
  const Placement place = placement();
  if (place.w <= 0 || place.h <= 0) return;
  double dx = 1.0, dy = 1.0;
  density(dx, dy);
  const double sx = static_cast<double>(place.w) / target_->w, sy = static_cast<double>(place.h) / target_->h;
  const auto x_of = [&](double wx) { return (wx * dx - place.x) / sx; };
  const auto y_of = [&](double wy) { return (wy * dy - place.y) / sy; };
  // As SDL's logical size: positions cut toward zero, a wheel's rounded down.
  switch (e.type) {
  case SDL_MOUSEMOTION:
    e.motion.x = static_cast<Sint32>(x_of(e.motion.x));
    e.motion.y = static_cast<Sint32>(y_of(e.motion.y));
    break;
  case SDL_MOUSEBUTTONDOWN:
  case SDL_MOUSEBUTTONUP:
    e.button.x = static_cast<Sint32>(x_of(e.button.x));
    e.button.y = static_cast<Sint32>(y_of(e.button.y));
    break;
  default:
    e.wheel.mouseX = static_cast<Sint32>(std::floor(x_of(e.wheel.mouseX)));
    e.wheel.mouseY = static_cast<Sint32>(std::floor(y_of(e.wheel.mouseY)));
    break;
  }
}

void Presenter::picture_to_window(double px, double py, int &wx, int &wy) const {
  const Placement place = placement();
  double dx = 1.0, dy = 1.0;
  density(dx, dy);
  const double sx = static_cast<double>(place.w) / target_->w, sy = static_cast<double>(place.h) / target_->h;
  wx = static_cast<int>((place.x + px * sx) / dx);
  wy = static_cast<int>((place.y + py * sy) / dy);
}

void begin_frame(Context &ctx) {
  if (ctx.presenter) ctx.presenter->begin_frame();
  if (ctx.video) ctx.video->begin_frame();
}

void end_frame(Context &ctx) {
  if (ctx.video) ctx.video->end_frame();
}

void present_frame(Context &ctx) {
  if (ctx.presenter) ctx.presenter->present();
}

void finish_presenting(Context &ctx) {
  if (ctx.presenter) ctx.presenter->finish();
}

void before_drawing(Context &ctx) {
  if (ctx.presenter) ctx.presenter->before_drawing();
}

} // namespace Zeni::detail
