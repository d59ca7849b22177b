/*
 * Reads the named colours from XML into a map and answers lookups from it. The database is built
 * on the first get_Colors() and then lives in the engine's context; a malformed colour stops the
 * whole load with an error naming it.
 */
#include "engine/Color_Database.h"

#include "engine/Context.h"
#include "engine/Error.h"
#include "engine/Paths.h"
#include "engine/Xml_Reading.h"

#include <cstdint>

namespace Zeni {

Colors::~Colors() = default;

namespace detail {

bool parse_argb(const std::string &text, Color &out) {
  std::string hex = text;
  if (!hex.empty() && hex[0] == '#')
    hex = hex.substr(1);
  else if (hex.size() > 2 && hex[0] == '0' && (hex[1] == 'x' || hex[1] == 'X'))
    hex = hex.substr(2);
  // Exactly eight digits, so the shifts below fill the 32 bits and lose none.
  if (hex.size() != 8) return false;
  std::uint32_t value = 0;
  for (char c : hex) {
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return false;
    value = (value << 4) | static_cast<std::uint32_t>(digit);
  }
  // Color takes alpha first, as the text does: "80FF0000" gives alpha 128 / 255, about 0.5, with
  // red 1 and green and blue 0.
  out = Color(((value >> 24) & 0xFF) / 255.0f, ((value >> 16) & 0xFF) / 255.0f,
              ((value >> 8) & 0xFF) / 255.0f, (value & 0xFF) / 255.0f);
  return true;
}

Color_Database::Color_Database(const std::string &path) {
  pugi::xml_document doc;
  const pugi::xml_node root = load_xml(doc, path, "colors");
  for (const pugi::xml_node node : root.children("color")) {
    const std::string name = required(node, "name", path);
    const std::string argb = required(node, "argb", path);
    Color color;
    if (!parse_argb(argb, color))
      throw Error("Cannot read " + Zeni::quoted(path) + ": colour " + Zeni::quoted(name) +
                  " has argb=" + Zeni::quoted(argb) + ", expected 8 hex digits AARRGGBB");
    // A name listed twice keeps its last colour.
    colors_[name] = color;
  }
}

const Color &Color_Database::operator[](const std::string &name) const {
  auto it = colors_.find(name);
  if (it == colors_.end())
    throw Error("Zeni Color " + Zeni::quoted(name) + " not found in config/colors.xml");
  return it->second;
}
bool Color_Database::contains(const std::string &name) const {
  return colors_.count(name) != 0;
}
std::vector<std::string> Color_Database::names() const {
  return keys(colors_);
}

} // namespace detail

Colors &get_Colors() {
  detail::Context &ctx = detail::context();
  // If loading throws, the pointer stays empty and the next call reads the file again.
  if (!ctx.colors) ctx.colors = std::make_unique<detail::Color_Database>(data_file("config/colors.xml"));
  return *ctx.colors;
}

} // namespace Zeni
