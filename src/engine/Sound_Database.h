// The sound database: the sounds listed in config/sounds.xml (WAV or Ogg
// Vorbis), read whole at start-up, with their lengths in seconds; each is
// decoded for the mixer when first played on an open sound device, so the
// list is read while the device opens. Engine-private (it includes SDL).
#pragma once

#include "engine/Databases.h"

#include <SDL_mixer.h>

#include <map>
#include <string>
#include <vector>

namespace Zeni::detail {

struct Sound_Entry {
  std::string file;
  double length = 0.0; // seconds
  // The file's bytes until the mixer has decoded them into the chunk.
  mutable std::string bytes;
  mutable Mix_Chunk *chunk = nullptr;
};

class Sound_Database : public Sounds {
public:
  // Touches nothing of the engine's: it may be made on a helper thread.
  explicit Sound_Database(const std::string &config_path);
  ~Sound_Database() override;
  bool contains(const std::string &name) const override;
  double length(const std::string &name) const override;
  std::vector<std::string> names() const override;
  const Sound_Entry &get(const std::string &name) const;
  // The sound decoded for the open device (decoded now the first time;
  // throws Error naming the sound and its file when the mixer cannot);
  // nullptr without a device.
  Mix_Chunk *chunk(const std::string &name) const;

private:
  void free_chunks();
  std::map<std::string, Sound_Entry> entries_;
};

} // namespace Zeni::detail
