// The font database: the fonts listed in config/fonts.xml (file and size in
// pixels), found by name. It starts the font library (engine/Ttf.h) for as
// long as it lives.
#pragma once

#include "engine/Databases.h"
#include "engine/Font_Impl.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Zeni::detail {

class Font_Database : public Fonts {
public:
  explicit Font_Database(const std::string &config_path);
  ~Font_Database() override;
  const Font &operator[](const std::string &name) const override;
  bool contains(const std::string &name) const override;
  std::vector<std::string> names() const override;

private:
  // Started first, ended last (after every font is closed).
  struct Library {
    Library();
    ~Library();
    Library(const Library &) = delete;
    Library &operator=(const Library &) = delete;
  } library_;
  std::map<std::string, std::unique_ptr<Font_Impl>> fonts_;
};

} // namespace Zeni::detail
