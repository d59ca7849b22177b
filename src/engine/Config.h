// The engine's own configuration, config/zenilib.xml: the window's size in
// pixels, fullscreen and vertical sync.
#pragma once

#include <string>

namespace Zeni::detail {

struct Config {
  int width = 800;
  int height = 600;
  bool fullscreen = false;
  bool vsync = true;
};

// Reads config/zenilib.xml (defaults when the file is absent).
Config read_config(const std::string &path);

} // namespace Zeni::detail
