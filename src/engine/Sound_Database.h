// The sound database: the sounds listed in config/sounds.xml (WAV or Ogg
// Vorbis), read whole at start-up, with their lengths in seconds; decoded
// for the mixer only when audio is open. Engine-private (it includes SDL).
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
  Mix_Chunk *chunk = nullptr;
};

class Sound_Database : public Sounds {
public:
  // With audio, each sound is also decoded for the open mixer. Touches
  // nothing of the engine's: it may be made on a helper thread.
  Sound_Database(const std::string &config_path, bool audio);
  ~Sound_Database() override;
  bool contains(const std::string &name) const override;
  double length(const std::string &name) const override;
  std::vector<std::string> names() const override;
  const Sound_Entry &get(const std::string &name) const;

private:
  void free_chunks();
  std::map<std::string, Sound_Entry> entries_;
};

} // namespace Zeni::detail
