/*
 * Forwards calls to the engine's context, looked up anew each time, so nothing is cached here from
 * one engine to the next. Calls that need the video go through video(), which throws when there is
 * none; the presenter queries answer with an empty value instead. A frame runs begin_frame,
 * drawing, end_frame, and then read_frame or present.
 */
#include "engine/Testing.h"

#include "engine/Context.h"
#include "engine/Error.h"
#include "engine/Presenter.h"
#include "engine/Texture_Database.h"
#include "engine/Video_Impl.h"

namespace Zeni::Testing {

namespace {

detail::Video_Impl &video() {
  detail::Context &ctx = detail::context();
  if (!ctx.video) throw Error("Zeni: the engine has no video");
  return *ctx.video;
}

// get() decodes the picture and makes its texture on first use, so even asking for texture_file
// can do that work or throw its fault.
const detail::Texture_Entry &entry(const std::string &name) {
  return static_cast<detail::Texture_Database &>(get_Textures()).get(name);
}

} // namespace

SDL_Renderer *renderer() {
  return detail::context().renderer;
}

SDL_Window *window() {
  return detail::context().window;
}

SDL_Texture *texture(const std::string &name) {
  return entry(name).texture;
}

std::string texture_file(const std::string &name) {
  return entry(name).file;
}

void begin_frame() {
  // Called for its throw alone; the result is not needed.
  video();
  detail::begin_frame(detail::context());
}

void end_frame() {
  video();
  detail::end_frame(detail::context());
}

void present() {
  detail::present_frame(detail::context());
}

void finish_presenting() {
  detail::finish_presenting(detail::context());
}

std::string presenter_name() {
  const detail::Context &ctx = detail::context();
  return ctx.presenter ? ctx.presenter->name() : "";
}

double presenter_waited() {
  const detail::Context &ctx = detail::context();
  return ctx.presenter ? ctx.presenter->waited() : 0.0;
}

void choose_presenter(bool window_pixels, bool texture) {
  // window_pixels wins when both are true.
  detail::next_presenter_kind() = window_pixels ? detail::Presenter_Kind::Window_Pixels
                                  : texture     ? detail::Presenter_Kind::Any_Texture
                                                : detail::Presenter_Kind::Automatic;
}

std::vector<std::uint32_t> read_frame() {
  detail::Video_Impl &v = video();
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(v.width) * static_cast<std::size_t>(v.height));
  // The whole window, whatever the clip of the view drawn last; never more
  // than the buffer holds.
  const SDL_Rect whole{0, 0, v.width, v.height};
  SDL_RenderSetClipRect(v.renderer, nullptr);
  // The pitch is in bytes: a picture 640 wide has rows of 2560.
  const int read =
      SDL_RenderReadPixels(v.renderer, &whole, SDL_PIXELFORMAT_ARGB8888, pixels.data(), v.width * 4);
  // Put back before the throw, so a failed read does not leave the clip lifted.
  SDL_RenderSetClipRect(v.renderer, &v.clip);
  if (read != 0) throw Error(std::string("Cannot read the window's pixels: ") + SDL_GetError());
  return pixels;
}

const Video_Statistics &statistics() {
  return video().stats;
}

} // namespace Zeni::Testing
