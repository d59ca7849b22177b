// Fuzzes the level editor's load and save: the bytes become levels/Level1.txt
// of a temporary folder, a headless editor loads and saves them, and a second
// editor loads that file. The second editor must hold the objects of the first
// (values rounded to the 6 significant digits the writer keeps), and saving
// it again must give the same bytes. One logic and render step of the first
// editor runs on each input too, so hangs in drawing odd levels show.
#include "editor/LevelEditor.h"
#include "engine/Engine.h"
#include "engine/Error.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Object {
  std::string kind;
  Vector2 position;
  Vector2 size;
  std::string texture;
};

struct Snapshot {
  std::string name;
  Vector2 player;
  std::vector<Object> objects;
};

Snapshot snapshot(const LevelEditor &editor) {
  Snapshot s;
  s.name = editor.levelName;
  s.player = editor.player->body->position;
  for (const auto &p : editor.platforms)
    s.objects.push_back({"Platform", p->position, p->size, p->textureNames.empty() ? "" : p->textureNames[0]});
  for (const auto &c : editor.characters)
    s.objects.push_back({"kind " + std::to_string(c->kind), c->body->position, Vector2(), ""});
  for (const auto &h : editor.healthPacks) s.objects.push_back({"HealthPack", h->position, Vector2(), ""});
  return s;
}

[[noreturn]] void fail(const std::string &what) {
  std::fprintf(stderr, "editor round trip: %s\n", what.c_str());
  std::abort();
}

// b is a read back after writing a with 6 significant digits.
bool closeEnough(float a, float b) {
  if (std::isnan(a)) return std::isnan(b);
  if (std::isinf(a)) return a == b;
  return std::fabs(b - a) <= 1e-5f * std::fabs(a) + 1e-43f;
}

bool closeEnough(const Vector2 &a, const Vector2 &b) {
  return closeEnough(a.x, b.x) && closeEnough(a.y, b.y);
}

std::string readFile(const char *path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::unique_ptr<Zeni::Engine> engine;
bool canRender = true;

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
  {
    std::ofstream out("levels/Level1.txt", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
  }

  Snapshot first;
  std::string savedOnce;
  {
    LevelEditor editor(1);
    first = snapshot(editor);
    editor.saveLevel();
    savedOnce = readFile("levels/Level1.txt");
    if (canRender) {
      try {
        editor.perform_logic();
        editor.render();
      } catch (const Zeni::Error &e) {
        // An installation without the fonts or textures yet: load and save only.
        std::fprintf(stderr, "editor round trip: not rendering (%s)\n", e.what());
        canRender = false;
      }
    }
  }
  if (readFile("levels/Level1.txt") != savedOnce) fail("leaving the editor saved something else than F5");

  Snapshot second;
  {
    LevelEditor editor(1);
    second = snapshot(editor);
    editor.saveLevel();
    if (readFile("levels/Level1.txt") != savedOnce) fail("saving the loaded file again changed it");
  }

  const std::string expectedName = first.name.empty() ? "Level1" : first.name;
  if (second.name != expectedName) fail("level name \"" + first.name + "\" read back as \"" + second.name + "\"");
  if (!closeEnough(first.player, second.player)) fail("the player's start moved");
  if (first.objects.size() != second.objects.size())
    fail(std::to_string(first.objects.size()) + " objects read back as " + std::to_string(second.objects.size()));
  for (std::size_t i = 0; i < first.objects.size(); ++i) {
    const Object &a = first.objects[i];
    const Object &b = second.objects[i];
    if (a.kind != b.kind || a.texture != b.texture) fail("object " + std::to_string(i) + " changed kind");
    if (!closeEnough(a.position, b.position) || !closeEnough(a.size, b.size))
      fail("object " + std::to_string(i) + " (" + a.kind + ") moved or changed size");
  }
  return 0;
}
