// The texture database: the pictures listed in config/textures.xml, made into
// SDL textures at start-up and found by name (sizes in pixels). Engine-private
// (it includes SDL).
#pragma once

#include "engine/Databases.h"

#include <SDL.h>

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace Zeni::detail {

struct Texture_Entry {
  std::string file;
  bool wrap = false;
  std::string use; // what the picture is for (use="..."), "" when not said
  SDL_Texture *texture = nullptr;
  int width = 0;
  int height = 0;
  bool opaque = false; // every pixel fully opaque
  // The texels as SDL holds them (ARGB8888, pitch in pixels) where the
  // engine may read them to draw them itself; nullptr otherwise.
  const std::uint32_t *pixels = nullptr;
  int pitch = 0;
};

class Texture_Database : public Textures {
public:
  explicit Texture_Database(const std::string &config_path);
  ~Texture_Database() override;
  bool contains(const std::string &name) const override;
  bool wraps(const std::string &name) const override;
  Point2i size(const std::string &name) const override;
  std::vector<std::string> names() const override;
  std::vector<std::string> names_for(const std::string &use) const override;
  const Texture_Entry &get(const std::string &name) const; // throws naming it

private:
  void add_stand_in(SDL_Renderer *renderer);

  std::unordered_map<std::string, Texture_Entry> entries_;
  struct Recent {
    std::string name;
    const Texture_Entry *entry = nullptr;
  };
  mutable std::array<Recent, 64> recent_; // names found lately
};

} // namespace Zeni::detail
