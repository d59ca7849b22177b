/*
 * Fills a Config from the XML file, starting from the struct's defaults and replacing them only
 * from a video element.
 */
#include "engine/Config.h"

#include "engine/Limits.h"
#include "engine/Xml_Reading.h"

#include <cerrno>

#include <sys/stat.h>

namespace Zeni::detail {

Config read_config(const std::string &path) {
  Config config;
  struct stat info {};
  // Only a file that does not exist gives the defaults silently; after another stat failure the
  // load is still tried.
  if (::stat(path.c_str(), &info) != 0 && errno == ENOENT) return config;
  pugi::xml_document doc;
  const pugi::xml_node root = load_xml(doc, path, "zenilib");
  const pugi::xml_node video = root.child("video");
  if (video) {
    config.width = parse_size(video, "width", config.width, max_window_side, path);
    config.height = parse_size(video, "height", config.height, max_window_side, path);
    config.fullscreen = parse_bool(video, "fullscreen", config.fullscreen, path);
    config.vsync = parse_bool(video, "vsync", config.vsync, path);
  }
  return config;
}

} // namespace Zeni::detail
