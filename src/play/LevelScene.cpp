#include "play/LevelScene.h"

#include "engine/Error.h"
#include "engine/Files.h"
#include "engine/Paths.h"
#include "engine/Translate.h"
#include "play/LevelCheck.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

// The next word of rest, taken off its front.
std::string_view word(std::string_view &rest) {
  rest = trimmed(rest);
  std::size_t n = 0;
  while (n < rest.size() && !isSpace(rest[n])) ++n;
  const std::string_view w = rest.substr(0, n);
  rest.remove_prefix(n);
  return w;
}

// A whole word that is a finite number within limit either way.
bool number(std::string_view w, float limit, float &out) {
  if (w.empty()) return false;
  const char *first = w.data();
  if (*first == '+' && w.size() > 1) ++first;
  const auto [end, error] = std::from_chars(first, w.data() + w.size(), out);
  return error == std::errc() && end == w.data() + w.size() && std::isfinite(out) && std::fabs(out) <= limit;
}

bool plainName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (const char c : name) {
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

bool validText(std::string_view text) {
  for (const char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  return true;
}

} // namespace

LevelScene parseScene(std::string_view text, const std::string &source) {
  LevelScene scene;
  int lineNumber = 0;
  const auto problem = [&](const std::string &why) {
    scene.problems.push_back(source + ":" + std::to_string(lineNumber) + ": " + why);
  };
  while (!text.empty()) {
    ++lineNumber;
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    line = trimmed(line);
    if (line.empty() || line.front() == '#') continue;
    std::string_view rest = line;
    const std::string_view keyword = word(rest);
    if (keyword == "Backdrop") {
      const std::string_view nearName = word(rest);
      const std::string_view farName = word(rest);
      if (farName.empty() || !trimmed(rest).empty() || !validText(nearName) || !validText(farName)) {
        problem("a backdrop needs the names of two textures, the near band's and the far band's");
        continue;
      }
      scene.nearBackdrop = nearName;
      scene.farBackdrop = farName;
    } else if (keyword == "Music") {
      const std::string_view name = word(rest);
      if (!plainName(name) || !trimmed(rest).empty()) {
        problem("music needs one name of letters, digits, '-' and '_' (sounds/NAME.ogg)");
        continue;
      }
      const std::string path = "sounds/" + std::string(name) + ".ogg";
      std::error_code ec;
      if (!fs::is_regular_file(Zeni::data_file(path), ec)) {
        problem("there is no music " + path);
        continue;
      }
      scene.music = path;
    } else if (keyword == "Sign") {
      Sign sign;
      sign.line = lineNumber;
      const std::string_view x = word(rest);
      const std::string_view y = word(rest);
      const std::string_view words = trimmed(rest);
      if (!number(x, levelHorizontalLimit, sign.position.x) ||
          !number(y, levelVerticalLimit, sign.position.y)) {
        problem("a sign needs its x and y, then its text");
        continue;
      }
      if (words.empty() || words.size() > LevelScene::maxTextBytes || !validText(words)) {
        problem("a sign's text must be one line of at most " + std::to_string(LevelScene::maxTextBytes) +
                " bytes");
        continue;
      }
      if (scene.signs.size() == LevelScene::maxSigns) {
        problem("more than " + std::to_string(LevelScene::maxSigns) + " signs");
        continue;
      }
      sign.text = words;
      scene.signs.push_back(std::move(sign));
    } else {
      problem("unknown record \"" + std::string(keyword.substr(0, 40)) + "\"");
    }
  }
  return scene;
}

LevelScene readScene(const std::string &path) {
  std::error_code ec;
  if (fs::symlink_status(path, ec).type() == fs::file_type::not_found) return LevelScene();
  try {
    return parseScene(Zeni::read_regular_file(path, Zeni::tr_noop("scene file"), LevelScene::maxBytes), path);
  } catch (const Zeni::Error &e) {
    LevelScene scene;
    scene.problems.push_back(e.what());
    return scene;
  }
}

std::string sceneFileFor(const std::string &levelPath) {
  const std::string ending = ".txt";
  if (levelPath.size() >= ending.size() &&
      levelPath.compare(levelPath.size() - ending.size(), ending.size(), ending) == 0)
    return levelPath.substr(0, levelPath.size() - ending.size()) + ".scene";
  return levelPath + ".scene";
}

std::string sceneReadPath(int levelNumber) {
  // Beside the level file read; the shipped scene when the player's own level
  // has none (a level edited in the editor keeps its signs and look).
  const std::string level = Zeni::level_read_path(levelNumber);
  const std::string own = sceneFileFor(level);
  std::error_code ec;
  if (fs::symlink_status(own, ec).type() != fs::file_type::not_found) return own;
  return Zeni::data_file("levels/Level" + std::to_string(levelNumber) + ".scene");
}
