#include "engine/Xml_Reading.h"

#include "engine/Error.h"
#include "engine/Files.h"
#include "engine/Limits.h"
#include "engine/Paths.h"

#include <charconv>
#include <system_error>

namespace Zeni::detail {

pugi::xml_node load_xml(pugi::xml_document &doc, const std::string &path, const char *root_name) {
  // Read it ourselves, as a regular file of bounded size: pugixml would wait
  // on a FIFO and size its buffer from whatever stands in the file's place.
  const std::string text = read_regular_file(path, "", max_config_bytes);
  const pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
  if (!result) throw Error("Cannot read " + Zeni::quoted(path) + ": " + result.description());
  pugi::xml_node root = doc.child(root_name);
  if (!root)
    throw Error("Cannot read " + Zeni::quoted(path) + ": no <" + std::string(root_name) + "> element");
  return root;
}

std::string required(const pugi::xml_node &node, const char *attribute, const std::string &path) {
  const pugi::xml_attribute a = node.attribute(attribute);
  if (!a || !*a.value()) {
    throw Error("Cannot read " + Zeni::quoted(path) + ": <" + node.name() + "> without " + attribute +
                " at offset " + std::to_string(node.offset_debug()));
  }
  const std::string value = a.value();
  if (value.size() > max_name_bytes)
    throw Error("Cannot read " + Zeni::quoted(path) + ": <" + node.name() + "> at offset " +
                std::to_string(node.offset_debug()) + " has a " + attribute + " longer than " +
                std::to_string(max_name_bytes) + " bytes: " + Zeni::quoted(value));
  return value;
}

bool parse_bool(const pugi::xml_node &node, const char *attribute, bool fallback, const std::string &path) {
  const pugi::xml_attribute a = node.attribute(attribute);
  if (!a) return fallback;
  const std::string v = a.value();
  if (v == "true" || v == "1" || v == "yes") return true;
  if (v == "false" || v == "0" || v == "no") return false;
  throw Error("Cannot read " + Zeni::quoted(path) + ": " + attribute + "=" + Zeni::quoted(v) +
              " is not true or false");
}

int parse_size(const pugi::xml_node &node, const char *attribute, int fallback, int largest,
               const std::string &path) {
  const pugi::xml_attribute a = node.attribute(attribute);
  if (!a) return fallback;
  const std::string v = a.value();
  const auto bad = [&](const std::string &why) {
    return Error("Cannot read " + Zeni::quoted(path) + ": " + attribute + "=" + Zeni::quoted(v) + " " + why);
  };
  long long n = 0;
  const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), n);
  if (v.empty() || end != v.data() + v.size() ||
      (error != std::errc() && error != std::errc::result_out_of_range))
    throw bad("is not a whole number");
  if (error == std::errc::result_out_of_range)
    throw bad(v[0] == '-' ? "is not a positive size"
                          : "is too large (at most " + std::to_string(largest) + ")");
  if (n <= 0) throw bad("is not a positive size");
  if (n > largest) throw bad("is too large (at most " + std::to_string(largest) + ")");
  return static_cast<int>(n);
}

} // namespace Zeni::detail
