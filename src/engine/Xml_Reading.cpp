/*
 * Turns XML files and their attributes into checked values, or throws an Error that names the file
 * and what is wrong with it. load_xml() comes first and gives the root node; the other functions
 * then read single attributes of nodes under it, taking path only for their messages. An absent
 * attribute is an error in required() but gives the fallback in parse_bool() and parse_size().
 */
#include "engine/Xml_Reading.h"

#include "engine/Error.h"
#include "engine/Files.h"
#include "engine/Limits.h"
#include "engine/Parse.h"
#include "engine/Paths.h"

namespace Zeni::detail {

// The node returned points into doc, so doc must outlive it and every node reached from it.
pugi::xml_node load_xml(pugi::xml_document &doc, const std::string &path, const char *root_name) {
  // Read it ourselves, as a regular file of bounded size: pugixml would wait
  // on a FIFO and size its buffer from whatever stands in the file's place.
  const std::string text = read_regular_file(path, "", max_config_bytes);
  // load_buffer parses a copy of its own, so text may go when this returns.
  const pugi::xml_parse_result result = doc.load_buffer(text.data(), text.size());
  if (!result) throw Error("Cannot read " + Zeni::quoted(path) + ": " + result.description());
  pugi::xml_node root = doc.child(root_name);
  if (!root)
    throw Error("Cannot read " + Zeni::quoted(path) + ": no <" + std::string(root_name) + "> element");
  return root;
}

std::string required(const pugi::xml_node &node, const char *attribute, const std::string &path) {
  const pugi::xml_attribute a = node.attribute(attribute);
  // Absent and empty count as the same fault. The offset in the message is the element's place in
  // the file's text.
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
  bool value = fallback;
  // A value present but not understood throws; it does not quietly become the fallback.
  if (parse_switch(v, value)) return value;
  throw Error("Cannot read " + Zeni::quoted(path) + ": " + attribute + "=" + Zeni::quoted(v) +
              " is not true or false");
}

int parse_size(const pugi::xml_node &node, const char *attribute, int fallback, int largest,
               const std::string &path) {
  const pugi::xml_attribute a = node.attribute(attribute);
  if (!a) return fallback;
  const std::string v = a.value();
  // Builds the Error without throwing it, so that each throw stays visible in the switch.
  const auto bad = [&](const std::string &why) {
    return Error("Cannot read " + Zeni::quoted(path) + ": " + attribute + "=" + Zeni::quoted(v) + " " + why);
  };
  int n = 0;
  switch (parse_whole(v, n, 1, largest)) {
  case Parse_Status::ok:
    return n;
  case Parse_Status::not_a_number:
    throw bad("is not a whole number");
  case Parse_Status::out_of_range:
    break;
  }
  // Sorts values out of range into too small and too large by their text, since n holds no usable
  // number. "-5" and "000" are not positive; "5000" with a largest of 4096 is too large.
  throw bad(v[0] == '-' || v == "0" || v == "+0" || v.find_first_not_of("-+0") == std::string::npos
                ? "is not a positive size"
                : "is too large (at most " + std::to_string(largest) + ")");
}

} // namespace Zeni::detail
