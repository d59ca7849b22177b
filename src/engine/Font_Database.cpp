#include "engine/Font_Database.h"

#include "engine/Context.h"
#include "engine/Error.h"
#include "engine/Limits.h"
#include "engine/Paths.h"
#include "engine/Translate.h"
#include "engine/Ttf.h"
#include "engine/Xml_Reading.h"

#include <set>

namespace Zeni {

Fonts::~Fonts() = default;

namespace detail {

Font_Database::Library::Library() {
  const Ttf *library = load_ttf();
  if (!library || library->init() != 0) throw Error(fill(tr("Cannot start SDL_ttf: {0}"), {SDL_GetError()}));
}

Font_Database::Library::~Library() {
  ttf().quit();
}

Font_Database::Font_Database(const std::string &path) {
  pugi::xml_document doc;
  const pugi::xml_node root = load_xml(doc, path, "fonts");
  // Each file's first font is opened here, so a missing or broken file is
  // told now, naming that font; the others at their sizes (each a face of
  // its own, a fifth of a millisecond) when first used.
  std::set<std::string> opened;
  for (const pugi::xml_node node : root.children("font")) {
    const std::string name = required(node, "name", path);
    const std::string file = data_file(required(node, "file", path));
    const int size = parse_size(node, "size", 0, max_font_size, path);
    if (size == 0)
      throw Error("Cannot read " + Zeni::quoted(path) + ": font " + Zeni::quoted(name) + " without size");
    const std::string style = node.attribute("style").value();
    int ttf_style = TTF_STYLE_NORMAL;
    if (style == "italic")
      ttf_style = TTF_STYLE_ITALIC;
    else if (!style.empty() && style != "normal")
      throw Error("Cannot read " + Zeni::quoted(path) + ": font " + Zeni::quoted(name) + " has style " +
                  Zeni::quoted(style) + ", not normal or italic");
    auto font = std::make_unique<Font_Impl>(name, file, size, ttf_style);
    if (opened.insert(file).second) font->open();
    fonts_[name] = std::move(font);
  }
}

Font_Database::~Font_Database() = default;

const Font &Font_Database::operator[](const std::string &name) const {
  auto it = fonts_.find(name);
  if (it == fonts_.end()) throw Error("Zeni Font " + Zeni::quoted(name) + " not found in config/fonts.xml");
  return *it->second;
}
bool Font_Database::contains(const std::string &name) const {
  return fonts_.count(name) != 0;
}
std::vector<std::string> Font_Database::names() const {
  return keys(fonts_);
}

} // namespace detail

Fonts &get_Fonts() {
  detail::Context &ctx = detail::context();
  if (!ctx.fonts)
    ctx.fonts = ctx.fonts_ahead.valid()
                    ? ctx.fonts_ahead.get() // read while the window opened; rethrows its fault
                    : std::make_unique<detail::Font_Database>(data_file("config/fonts.xml"));
  return *ctx.fonts;
}

} // namespace Zeni
