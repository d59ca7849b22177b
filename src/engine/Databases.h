// Assets addressed by name, read from the working directory's config/:
// textures.xml, fonts.xml, sounds.xml, colors.xml. A missing name or an
// unreadable file is a Zeni::Error naming it.
#pragma once

#include "engine/Color.h"
#include "engine/Coordinate.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Zeni {

enum class Justify { Left = 0, Center = 1, Right = 2 };

// A picture the engine makes itself (magenta and black squares) to draw in
// place of one that is not installed; a texture of this name in the
// configuration takes its place.
inline constexpr const char *missing_texture_name = "Missing";

class Textures {
public:
  virtual ~Textures();
  virtual bool contains(const std::string &name) const = 0;
  virtual bool wraps(const std::string &name) const = 0;
  virtual Point2i size(const std::string &name) const = 0;
  virtual std::vector<std::string> names() const = 0;
  // The names of the textures whose configuration says use="<use>" (for
  // example "platform": the pictures a level's platforms may wear), sorted.
  virtual std::vector<std::string> names_for(const std::string &use) const = 0;
};

class Font {
public:
  virtual ~Font();
  virtual float get_text_width(const std::string &text) const = 0;
  virtual float get_text_height() const = 0;
  // From the top of a line to its baseline.
  virtual float get_ascent() const = 0;
  // Draw text with its top-left (Left), top-centre (Center) or top-right
  // (Right) at position, in the current 2D view.
  virtual void render_text(const std::string &text, const Point2f &position, const Color &color,
                           Justify justify = Justify::Left) const = 0;
  // The same with a colour running from top over middle (half the line's
  // height) to bottom.
  virtual void render_text(const std::string &text, const Point2f &position, const Color &top,
                           const Color &middle, const Color &bottom,
                           Justify justify = Justify::Left) const = 0;
};

class Fonts {
public:
  virtual ~Fonts();
  virtual const Font &operator[](const std::string &name) const = 0;
  virtual bool contains(const std::string &name) const = 0;
  virtual std::vector<std::string> names() const = 0;
};

class Sounds {
public:
  virtual ~Sounds();
  virtual bool contains(const std::string &name) const = 0;
  // Length in seconds of the named sound.
  virtual double length(const std::string &name) const = 0;
  virtual std::vector<std::string> names() const = 0;
};

class Colors {
public:
  virtual ~Colors();
  virtual const Color &operator[](const std::string &name) const = 0;
  virtual bool contains(const std::string &name) const = 0;
  virtual std::vector<std::string> names() const = 0;
};

// Obtaining a database the first time loads it.
Textures &get_Textures();
Fonts &get_Fonts();
Sounds &get_Sounds();
Colors &get_Colors();

} // namespace Zeni
