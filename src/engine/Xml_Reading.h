// Reading the engine's XML configuration files (config/*.xml): each file is
// read as a bounded regular file, and every fault is an Error naming it.
// Shared by the databases and the engine's own configuration.
#pragma once

#include <pugixml.hpp>

#include <string>
#include <vector>

namespace Zeni::detail {

// Loads an XML file whose root is root_name; throws Error naming the file.
pugi::xml_node load_xml(pugi::xml_document &doc, const std::string &path, const char *root_name);

// A non-empty attribute of at most max_name_bytes.
std::string required(const pugi::xml_node &node, const char *attribute, const std::string &path);

// true/1/yes or false/0/no; fallback when the attribute is absent.
bool parse_bool(const pugi::xml_node &node, const char *attribute, bool fallback, const std::string &path);

// A whole number from 1 to largest; fallback when the attribute is absent.
int parse_size(const pugi::xml_node &node, const char *attribute, int fallback, int largest,
               const std::string &path);

// The keys of a map, in its order.
template <typename Map> std::vector<std::string> keys(const Map &map) {
  std::vector<std::string> out;
  for (const auto &entry : map) out.push_back(entry.first);
  return out;
}

} // namespace Zeni::detail
