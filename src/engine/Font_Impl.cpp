/*
 * Opens a font face on demand, measures text with it and draws text as textured quadrilaterals.
 * Both render_text overloads go to draw, which gets a texture from rendered and hands one or two
 * polygons to the video object. Measuring and rendering reach the face through face(), so the
 * first use may open the file and throw. The face and the cache are mutable because const methods
 * fill them.
 */
#include "engine/Font_Impl.h"

#include "engine/Asset_Files.h"
#include "engine/Context.h"
#include "engine/Error.h"
#include "engine/Paths.h"
#include "engine/Texture_Database.h"
#include "engine/Translate.h"
#include "engine/Ttf.h"
#include "engine/Video_Impl.h"

namespace Zeni {

Font::~Font() = default;

namespace detail {

Font_Impl::Font_Impl(std::string name, std::string file, int size, int style)
    : name_(std::move(name)), file_(std::move(file)), size_(size), style_(style) {}

Font_Impl::~Font_Impl() {
  for (auto &entry : cache_) SDL_DestroyTexture(entry.second.texture);
  // The face stays null if no call ever needed it. SDL_ttf must still be running here, which
  // Font_Database ensures by declaring its library member before its fonts.
  if (font_) ttf().close_font(font_);
}

void Font_Impl::open() const {
  // A failed open leaves font_ null, so the next use tries again.
  if (font_) return;
  SDL_RWops *source = nullptr;
  try {
    source = open_regular_rw(file_, tr_noop("font file"));
  } catch (const Error &e) {
    // TRANSLATORS: {0} is a font's name, {1} why it cannot be read.
    throw Error(fill(tr("Cannot load font {0}: {1}"), {Zeni::quoted(name_), e.what()}));
  }
  // The 1 hands the source over to SDL_ttf, which closes it even when opening fails, so it is not
  // closed here.
  font_ = ttf().open_font_rw(source, 1, size_);
  if (!font_)
    // TRANSLATORS: {0} is a font's name, {1} its file, {2} why it cannot be read.
    throw Error(fill(tr("Cannot load font {0} from {1}: {2}"),
                     {Zeni::quoted(name_), Zeni::quoted(file_), SDL_GetError()}));
  ttf().set_font_style(font_, style_);
}

TTF_Font *Font_Impl::face() const {
  open();
  return font_;
}

float Font_Impl::get_text_width(const std::string &text) const {
  int w = 0, h = 0;
  // Empty text returns before face() is called and so never opens the font.
  if (text.empty() || ttf().size_utf8(face(), text.c_str(), &w, &h) != 0) return 0.0f;
  return static_cast<float>(w);
}

float Font_Impl::get_text_height() const {
  return static_cast<float>(ttf().font_height(face()));
}

float Font_Impl::get_ascent() const {
  return static_cast<float>(ttf().font_ascent(face()));
}

const Font_Impl::Cached *Font_Impl::rendered(const std::string &text) const {
  // The text alone is key enough: size and style are fixed for the object, and colour is not in
  // the texture.
  auto it = cache_.find(text);
  if (it != cache_.end()) return &it->second;
  // Changing texts (a running score) would grow the cache without end.
  if (cache_.size() >= 256) {
    // Pending draws may still use these textures.
    context().video->flush();
    // Pointers returned by earlier calls dangle from here on, so a caller must finish with one
    // before asking for the next.
    for (auto &entry : cache_) SDL_DestroyTexture(entry.second.texture);
    cache_.clear();
  }
  // Rendered in white; the colour is applied per vertex.
  SDL_Surface *surface = ttf().render_utf8_blended(face(), text.c_str(), SDL_Color{255, 255, 255, 255});
  // A failure is not cached; the next draw of the same text tries again.
  if (!surface) return nullptr;
  Cached cached;
  cached.width = surface->w;
  cached.height = surface->h;
  cached.texture = SDL_CreateTextureFromSurface(context().renderer, surface);
  SDL_FreeSurface(surface);
  if (!cached.texture) return nullptr;
  SDL_SetTextureBlendMode(cached.texture, SDL_BLENDMODE_BLEND);
  // Later insertions do not move the elements of an unordered_map, so this pointer holds until the
  // cache is emptied.
  return &cache_.emplace(text, cached).first->second;
}

void Font_Impl::render_text(const std::string &text, const Point2f &position, const Color &color,
                            Justify justify) const {
  draw(text, position, color, color, color, justify);
}

void Font_Impl::render_text(const std::string &text, const Point2f &position, const Color &top,
                            const Color &middle, const Color &bottom, Justify justify) const {
  draw(text, position, top, middle, bottom, justify);
}

void Font_Impl::draw(const std::string &text, const Point2f &position, const Color &top, const Color &middle,
                     const Color &bottom, Justify justify) const {
  Video_Impl &video = *context().video;
  // Recorded before the checks below, so a text that draws nothing is listed too, with its
  // position before justification and only its middle colour.
  if (video.record_draws)
    video.texts.push_back(Text_Record{name_, text, position, middle, static_cast<int>(justify)});
  if (text.empty()) return;
  const Cached *cached = rendered(text);
  if (!cached) return;
  double x = position.x;
  // A text 101 pixels wide centred on x = 200 starts at 149.5.
  if (justify == Justify::Center) x -= cached->width / 2.0;
  if (justify == Justify::Right) x -= cached->width;
  const double y = position.y;
  Texture_Entry entry;
  entry.texture = cached->texture;
  entry.width = cached->width;
  entry.height = cached->height;
  const double x1 = x + cached->width, y1 = y + cached->height;
  const Video_Impl::Tri_Vertex a{x, y, 0, 0}, b{x1, y, 1, 0}, c{x1, y1, 1, 1}, d{x, y1, 0, 1};
  // One quadrilateral, not two triangles: the software renderer copies an
  // upright one texel for pixel, where two long triangles lose rows.
  if (top == middle && middle == bottom) {
    const Video_Impl::Tri_Vertex quad[4] = {a, b, c, d};
    const Color colors[4] = {top, top, top, top};
    video.draw_polygon(entry, quad, colors, 4);
    return;
  }
  // Two bands meeting at the middle colour: a gradient of three stops.
  const double ym = (y + y1) / 2.0;
  // With y = 100 and a height of 30 the bands meet at 115, halfway down the texture.
  const Video_Impl::Tri_Vertex l{x, ym, 0, 0.5}, r{x1, ym, 1, 0.5};
  const Video_Impl::Tri_Vertex upper[4] = {a, b, r, l}, lower[4] = {l, r, c, d};
  const Color upper_colors[4] = {top, top, middle, middle},
              lower_colors[4] = {middle, middle, bottom, bottom};
  video.draw_polygon(entry, upper, upper_colors, 4);
  video.draw_polygon(entry, lower, lower_colors, 4);
}

} // namespace detail
} // namespace Zeni
