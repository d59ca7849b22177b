// One font of the font database: a TrueType face at one size and style
// (TTF_STYLE_*: italic is slanted from the upright face), drawing text at a
// pixel position with a colour. Each text is rendered once into a
// texture and kept in a bounded cache. The face is opened when first used
// (or by open()). Engine-private (it includes SDL).
#pragma once

#include "engine/Databases.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <unordered_map>

namespace Zeni::detail {

class Font_Impl : public Font {
public:
  Font_Impl(std::string name, std::string file, int size, int style = TTF_STYLE_NORMAL);
  ~Font_Impl() override;
  // Opens the face if it is not open; throws Error naming the font and why.
  void open() const;
  float get_text_width(const std::string &text) const override;
  float get_text_height() const override;
  float get_ascent() const override;
  void render_text(const std::string &text, const Point2f &position, const Color &color,
                   Justify justify = Justify::Left) const override;
  void render_text(const std::string &text, const Point2f &position, const Color &top, const Color &middle,
                   const Color &bottom, Justify justify = Justify::Left) const override;

private:
  struct Cached {
    SDL_Texture *texture = nullptr;
    int width = 0;
    int height = 0;
  };
  const Cached *rendered(const std::string &text) const;
  void draw(const std::string &text, const Point2f &position, const Color &top, const Color &middle,
            const Color &bottom, Justify justify) const;

  TTF_Font *face() const;

  std::string name_;
  std::string file_;
  int size_ = 0;
  int style_ = TTF_STYLE_NORMAL;
  mutable TTF_Font *font_ = nullptr;
  mutable std::unordered_map<std::string, Cached> cache_;
};

} // namespace Zeni::detail
