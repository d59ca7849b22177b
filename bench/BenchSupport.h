// Shared set-up of the benchmarks: a temporary working directory that sees
// the shipped assets, one headless engine per benchmark executable, generated
// levels and the path of the game binary. World pixels, y down; seconds.
// Header-only: every bench/*.cpp is its own executable.
#pragma once

#include "engine/Databases.h"
#include "engine/Engine.h"
#include "engine/Gamestate.h"
#include "engine/Sound.h"
#include "engine/Testing.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace velquor_bench {

namespace fs = std::filesystem;

inline fs::path dataDir() {
  return fs::path(VELQUOR_DATA_DIR);
}

inline fs::path shippedLevelPath(int level) {
  return dataDir() / "levels" / ("Level" + std::to_string(level) + ".txt");
}

inline bool levelShipped(int level) {
  return fs::exists(shippedLevelPath(level));
}

// A fresh directory under the system's temporary folder with config/,
// textures/, sounds/ and fonts/ linked from data/ and an empty levels/ of its
// own; the process works in it while the object lives, so nothing is written
// into data/.
class WorkDir {
public:
  WorkDir() : previous_(fs::current_path()) {
    std::string pattern = (fs::temp_directory_path() / "velquor-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary directory");
    path_ = pattern;
    for (const char *sub : {"config", "textures", "sounds", "fonts"}) {
      if (fs::exists(dataDir() / sub)) fs::create_directory_symlink(dataDir() / sub, path_ / sub);
    }
    fs::create_directory(path_ / "levels");
    fs::current_path(path_);
  }
  ~WorkDir() {
    std::error_code ignored;
    fs::current_path(previous_, ignored);
    fs::remove_all(path_, ignored); // does not follow the links into data/
  }
  WorkDir(const WorkDir &) = delete;
  WorkDir &operator=(const WorkDir &) = delete;

  const fs::path &path() const { return path_; }

  void writeFile(const std::string &relative, const std::string &contents) const {
    const fs::path target = path_ / relative;
    fs::create_directories(target.parent_path());
    std::ofstream out(target, std::ios::binary);
    out << contents;
    if (!out) throw std::runtime_error("cannot write " + target.string());
  }

  // Copies the shipped level `from` to levels/Level<as>.txt here.
  void copyLevel(int from, int as) const {
    fs::copy_file(shippedLevelPath(from), path_ / "levels" / ("Level" + std::to_string(as) + ".txt"),
                  fs::copy_options::overwrite_existing);
  }

private:
  fs::path path_;
  fs::path previous_;
};

inline Zeni::Options headlessOptions() {
  Zeni::Options options;
  options.headless = true;
  options.seed = 1;
  options.step_ms = 16;
  return options;
}

// The working directory and the engine of this executable, made on first use
// and kept until exit (loading the databases once, not once per benchmark).
struct Session {
  WorkDir dir;
  std::unique_ptr<Zeni::Engine> engine;
  // The sound singletons are made first, so that they outlive the engine
  // and the states it still holds when the program exits.
  Session()
      : engine((Zeni::get_Sound_Source_Pool(), Zeni::get_Sound(),
                std::make_unique<Zeni::Engine>(headlessOptions()))) {}
  ~Session() {
    Zeni::get_Game().clear();
    engine.reset(); // before the directory goes
  }
};

inline Session &session() {
  static Session s;
  return s;
}

// A level for load tests: `characters` characters (about one in four an
// agent, the rest civilians, and one boss at the far right so that the level
// goes on) spread over `platforms` platforms in rows, the player in the
// middle. Deterministic for a given size.
inline std::string stressLevel(int characters, int platforms) {
  std::ostringstream out;
  const float width = 300.0f * static_cast<float>(platforms / 4 + 1);
  out << "Stress\n";
  out << "Player " << width / 2.0f << " 537.5\n";
  unsigned state = 12345u;
  const auto next = [&state](unsigned n) {
    state = state * 1103515245u + 12345u;
    return (state >> 16) % n;
  };
  for (int i = 0; i < platforms; ++i) {
    const float x = 150.0f + 300.0f * static_cast<float>(i / 4);
    const float y = 450.0f - 150.0f * static_cast<float>(i % 4);
    out << "Platform " << x << ' ' << y << " 200 30 Platform\n";
  }
  for (int i = 0; i < characters - 1; ++i) {
    const float x = 60.0f + static_cast<float>(next(static_cast<unsigned>(width - 120.0f)));
    const float y = 475.0f - 150.0f * static_cast<float>(next(4));
    out << (next(4) == 0 ? "Enemy " : "Civilian ") << x << ' ' << y - 90.0f << '\n';
  }
  out << "Boss " << width - 60.0f << " 450\n";
  out << "End";
  return out.str();
}

// n characters near the start (within 1,800 pixels of the left wall, so
// nearly all are awake around the player) over n platforms spread as in
// stressLevel; the boss waits at the far end.
inline std::string crowdLevel(int n) {
  std::ostringstream out;
  const float width = 300.0f * static_cast<float>(n / 4 + 1);
  out << "Crowd\nPlayer 400 537.5\n";
  unsigned state = 54321u;
  const auto next = [&state](unsigned m) {
    state = state * 1103515245u + 12345u;
    return (state >> 16) % m;
  };
  for (int i = 0; i < n; ++i) {
    const float x = 150.0f + 300.0f * static_cast<float>(i / 4);
    const float y = 450.0f - 150.0f * static_cast<float>(i % 4);
    out << "Platform " << x << ' ' << y << " 200 30 Platform\n";
  }
  for (int i = 0; i < n - 1; ++i) {
    const float x = 60.0f + static_cast<float>(next(1740));
    const float y = 475.0f - 150.0f * static_cast<float>(next(4));
    out << (next(4) == 0 ? "Enemy " : "Civilian ") << x << ' ' << y - 90.0f << '\n';
  }
  out << "Boss " << width - 60.0f << " 450\nEnd";
  return out.str();
}

// n bosses on one point a little ahead of the player, on a floor.
inline std::string bossPile(int n) {
  std::ostringstream out;
  out << "Pile\nPlayer 100 537.5\nPlatform 400 600 1600 40 Platform\n";
  for (int i = 0; i < n; ++i) out << "Boss 700 450\n";
  out << "End";
  return out.str();
}

// The name of an SDL texture of the texture database ("(none)" for
// untextured geometry, "(text)" for everything else, which is text).
inline std::string textureName(const void *texture) {
  if (!texture) return "(none)";
  for (const std::string &name : Zeni::get_Textures().names())
    if (Zeni::Testing::texture(name) == texture) return name;
  return "(text)";
}

// The game binary beside this benchmark in the build directory.
inline std::string gameBinary() {
  return (fs::canonical("/proc/self/exe").parent_path() / "velquor").string();
}

} // namespace velquor_bench
