// Sound sources and background music. A source holds one sound buffer from
// the sound database by name; the engine keeps every source in the
// Sound_Source_Pool and updates them once a frame. Headless, the audio is
// silent and a source reports stopped once its sound's length has passed in
// the engine's clock.
#pragma once

#include <string>
#include <vector>

namespace Zeni {

class Sound_Source {
public:
  Sound_Source();
  ~Sound_Source();
  Sound_Source(const Sound_Source &) = delete;
  Sound_Source &operator=(const Sound_Source &) = delete;

  void set_buffer(const std::string &sound_name);
  const std::string &buffer() const { return buffer_; }
  void play();
  void stop();
  // Refresh the state from the audio system.
  void update();
  bool is_playing() const;
  // Neither playing nor paused.
  bool is_stopped() const;

  // Engine-internal state.
  std::string buffer_;
  int channel_ = -1;
  bool playing_ = false;
  long long started_ms_ = 0;
  long long length_ms_ = 0;
};

class Sound_Source_Pool {
public:
  void add(Sound_Source *source);
  void remove(Sound_Source *source);
  // Once a frame.
  void update();
  std::size_t size() const { return sources_.size(); }

private:
  std::vector<Sound_Source *> sources_;
};

Sound_Source_Pool &get_Sound_Source_Pool();

// The background-music source.
class Sound {
public:
  void set_BGM(const std::string &name); // stops, loads (name relative to the data), rewinds
  void set_BGM_looping(bool looping);
  void play_BGM();
  void pause_BGM();
  void stop_BGM();
  bool BGM_playing() const;
  const std::string &BGM_path() const { return bgm_path_; }

  std::string bgm_path_;
  bool looping_ = false;
  bool playing_ = false;
};

Sound &get_Sound();

} // namespace Zeni
