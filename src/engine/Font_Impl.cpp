#include "engine/Font_Impl.h"

#include "engine/Asset_Files.h"
#include "engine/Context.h"
#include "engine/Error.h"
#include "engine/Paths.h"
#include "engine/Texture_Database.h"
#include "engine/Video_Impl.h"

namespace Zeni {

Font::~Font() = default;

namespace detail {

Font_Impl::Font_Impl(std::string name, const std::string &file, int size) : name_(std::move(name)) {
  SDL_RWops *source = nullptr;
  try {
    source = open_regular_rw(file, "font file");
  } catch (const Error &e) {
    throw Error("Cannot load font " + Zeni::quoted(name_) + ": " + e.what());
  }
  font_ = TTF_OpenFontRW(source, 1, size);
  if (!font_)
    throw Error("Cannot load font " + Zeni::quoted(name_) + " from " + Zeni::quoted(file) + ": " +
                TTF_GetError());
}

Font_Impl::~Font_Impl() {
  for (auto &entry : cache_) SDL_DestroyTexture(entry.second.texture);
  TTF_CloseFont(font_);
}

float Font_Impl::get_text_width(const std::string &text) const {
  int w = 0, h = 0;
  if (text.empty() || TTF_SizeUTF8(font_, text.c_str(), &w, &h) != 0) return 0.0f;
  return static_cast<float>(w);
}

float Font_Impl::get_text_height() const {
  return static_cast<float>(TTF_FontHeight(font_));
}

const Font_Impl::Cached *Font_Impl::rendered(const std::string &text) const {
  auto it = cache_.find(text);
  if (it != cache_.end()) return &it->second;
  // Changing texts (a running score) would grow the cache without end.
  if (cache_.size() >= 256) {
    // Pending draws may still use these textures.
    context().video->flush();
    for (auto &entry : cache_) SDL_DestroyTexture(entry.second.texture);
    cache_.clear();
  }
  // Rendered in white; the colour is applied per vertex.
  SDL_Surface *surface = TTF_RenderUTF8_Blended(font_, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!surface) return nullptr;
  Cached cached;
  cached.width = surface->w;
  cached.height = surface->h;
  cached.texture = SDL_CreateTextureFromSurface(context().renderer, surface);
  SDL_FreeSurface(surface);
  if (!cached.texture) return nullptr;
  SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
  return &cache_.emplace(text, cached).first->second;
}

void Font_Impl::render_text(const std::string &text, const Point2f &position, const Color &color,
                            Justify justify) const {
  Video_Impl &video = *context().video;
  if (video.record_draws)
    video.texts.push_back(Text_Record{name_, text, position, color, static_cast<int>(justify)});
  if (text.empty()) return;
  const Cached *cached = rendered(text);
  if (!cached) return;
  double x = position.x;
  if (justify == Justify::Center) x -= cached->width / 2.0;
  if (justify == Justify::Right) x -= cached->width;
  const double y = position.y;
  Texture_Entry entry;
  entry.texture = cached->texture;
  entry.width = cached->width;
  entry.height = cached->height;
  const double x1 = x + cached->width, y1 = y + cached->height;
  // One upright quadrilateral, so the renderer copies the glyphs texel for pixel; two triangles would
  // be cut into pieces whose sampling drops a row here and there (the dot of an i).
  const Video_Impl::Tri_Vertex corners[4] = {{x, y, 0, 0}, {x1, y, 1, 0}, {x1, y1, 1, 1}, {x, y1, 0, 1}};
  const Color colors[4] = {color, color, color, color};
  video.draw_polygon(entry, corners, colors, 4);
}

} // namespace detail
} // namespace Zeni
