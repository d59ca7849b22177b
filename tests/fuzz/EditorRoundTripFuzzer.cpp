// Fuzzes the level editor's load, save and drawing (see LevelChecks.h) in a headless
// engine whose working folder is a temporary one that links the shipped
// configuration and assets.
#include "engine/Engine.h"
#include "fuzz/LevelChecks.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const std::string &what) {
  std::fprintf(stderr, "editor round trip: %s\n", what.c_str());
  std::abort();
}

std::unique_ptr<Zeni::Engine> engine;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  // Memory-backed when possible: the editor syncs every save to disk.
  const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::string pattern = (base / "velquor-fuzz-XXXXXX").string();
  if (!mkdtemp(pattern.data())) fail("cannot make a temporary folder");
  const fs::path dir = pattern;
  const fs::path data = VELQUOR_DATA_DIR;
  for (const char *sub : {"config", "textures", "sounds", "fonts"})
    if (fs::exists(data / sub)) fs::create_directory_symlink(data / sub, dir / sub);
  fs::create_directory(dir / "levels");
  fs::current_path(dir);
  Zeni::Options options;
  options.headless = true;
  options.seed = 1;
  options.step_ms = 16;
  engine = std::make_unique<Zeni::Engine>(options);
  std::atexit([] {
    engine.reset();
    std::error_code ignored;
    const fs::path here = fs::current_path(ignored);
    fs::current_path("/", ignored);
    fs::remove_all(here, ignored);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  // Drawing costs more than loading and saving: one input in four is drawn.
  const std::string problem = level_checks::checkEditorRoundTrip(
      std::string(reinterpret_cast<const char *>(data), size), size % 4 == 0);
  if (!problem.empty()) fail(problem);
  return 0;
}
