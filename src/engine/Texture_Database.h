// The texture database: the pictures listed in config/textures.xml, found by
// name (sizes in pixels, from the pictures' headers at start-up). Each is
// decoded and made an SDL texture when first drawn (those the list marks
// start="true", the first screen's, decoded while the window opens); from
// the first frame on a helper thread decodes the smaller ones ahead.
// Engine-private (it includes SDL).
#pragma once

#include "engine/Databases.h"

#include <SDL.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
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
  // What the picture shows a few pixels large: the colour most of its
  // texels show (alpha 0 when no texel shows), and the texels seen_x0..
  // seen_x1 - 1 x seen_y0..seen_y1 - 1 outside which every texel is fully
  // transparent.
  SDL_Color main{128, 128, 128, 255};
  int seen_x0 = 0, seen_y0 = 0, seen_x1 = 0, seen_y1 = 0;
};

class Texture_Database : public Textures {
public:
  // Reads the list and every picture's header; with decode_start, decodes
  // the start pictures first, before the other headers are read. Uses no
  // renderer: it may be made on a helper thread while the window opens.
  explicit Texture_Database(const std::string &config_path, bool decode_start = false);
  ~Texture_Database() override;
  bool contains(const std::string &name) const override;
  bool wraps(const std::string &name) const override;
  Point2i size(const std::string &name) const override;
  std::vector<std::string> names() const override;
  std::vector<std::string> names_for(const std::string &use) const override;
  // Its texture, made (decoded first, or waited for) if need be; throws
  // naming it.
  const Texture_Entry &get(const std::string &name) const;
  // Between frames (the first one started): sets the helper on the pictures
  // not decoded yet and makes textures of those it has decoded; throws the
  // fault of the first that could not be, in list order.
  void between_frames();
  // The engine's own picture for missing_texture_name when the list has
  // none: made on the main thread once the database is there.
  void add_stand_in();

private:
  struct Picture;
  const Texture_Entry &listed(const std::string &name) const; // throws naming it
  void make(Picture &picture) const;
  void decode_helper();

  // Every name, its texture made or not yet.
  mutable std::unordered_map<std::string, Texture_Entry> entries_;
  // The list in order, and the last picture of each name.
  std::vector<std::unique_ptr<Picture>> pictures_;
  std::unordered_map<std::string, Picture *> picture_of_;
  mutable std::size_t unmade_ = 0;
  std::thread helper_;
  std::atomic<bool> stop_{false};
  bool helper_started_ = false;
  struct Recent {
    std::string name;
    const Texture_Entry *entry = nullptr;
  };
  mutable std::array<Recent, 64> recent_; // names found lately
};

} // namespace Zeni::detail
