// The colour database: the colours listed in config/colors.xml as AARRGGBB
// hex, found by name.
#pragma once

#include "engine/Color.h"
#include "engine/Databases.h"

#include <map>
#include <string>
#include <vector>

namespace Zeni::detail {

class Color_Database : public Colors {
public:
  explicit Color_Database(const std::string &config_path);
  const Color &operator[](const std::string &name) const override;
  bool contains(const std::string &name) const override;
  std::vector<std::string> names() const override;

private:
  std::map<std::string, Color> colors_;
};

// Parses "AARRGGBB" (optionally with "#" or "0x"); false when malformed.
bool parse_argb(const std::string &text, Color &out);

} // namespace Zeni::detail
