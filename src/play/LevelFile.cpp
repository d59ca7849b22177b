#include "play/LevelFile.h"

#include "characters/Player.h"
#include "world/HealthPack.h"
#include "world/Platform.h"

#include <fstream>
#include <istream>
#include <ostream>

namespace {

bool readPoint(std::istream &in, Vector2 &point) {
  float x = 0.0f;
  float y = 0.0f;
  if (!(in >> x >> y)) return false;
  point = Vector2(x, y);
  return true;
}

const char *characterKeyword(int kind) {
  switch (kind) {
  case Player::CivilianKind:
    return "Civilian";
  case Player::EnemyKind:
    return "Enemy";
  case Player::BossKind:
    return "Boss";
  default:
    return nullptr;
  }
}

} // namespace

LevelData readLevel(std::istream &in) {
  LevelData level;
  if (!(in >> level.name)) return level;

  std::string playerKeyword;
  Vector2 start;
  if (!(in >> playerKeyword) || !readPoint(in, start)) return level;
  level.playerStart = start;

  while (!in.eof()) {
    LevelRecord record;
    if (!(in >> record.keyword)) break;
    if (record.keyword == "Platform") {
      float width = 0.0f;
      float height = 0.0f;
      if (!readPoint(in, record.position) || !(in >> width >> height) || !(in >> record.texture)) break;
      record.size = Vector2(width, height);
    } else if (record.keyword == "Civilian" || record.keyword == "Enemy" || record.keyword == "Boss" ||
               record.keyword == "HealthPack") {
      if (!readPoint(in, record.position)) break;
    } else {
      break; // "End", or anything the format does not know
    }
    level.records.push_back(std::move(record));
  }
  return level;
}

LevelData readLevelFile(const std::string &path) {
  try {
    std::ifstream in(path);
    if (!in) return LevelData();
    return readLevel(in);
  } catch (...) {
    // Reading a level never fails the game; what could not be read is empty.
    return LevelData();
  }
}

void writeLevel(std::ostream &out, const std::string &levelName, Vector2 playerPosition,
                const std::vector<std::unique_ptr<Platform>> &platforms,
                const std::vector<std::unique_ptr<Player>> &characters,
                const std::vector<std::unique_ptr<HealthPack>> &healthPacks) {
  out << levelName << '\n';
  out << "Player " << playerPosition.x << ' ' << playerPosition.y << '\n';
  for (const auto &platform : platforms) {
    if (!platform) continue;
    const std::string texture = platform->textureNames.empty() ? std::string() : platform->textureNames[0];
    out << "Platform " << platform->position.x << ' ' << platform->position.y << ' ' << platform->size.x
        << ' ' << platform->size.y << ' ' << texture << '\n';
  }
  for (const auto &character : characters) {
    if (!character || !character->body) continue;
    const char *keyword = characterKeyword(character->kind);
    if (!keyword) continue;
    out << keyword << ' ' << character->body->position.x << ' ' << character->body->position.y << '\n';
  }
  for (const auto &pack : healthPacks) {
    if (!pack) continue;
    out << "HealthPack " << pack->position.x << ' ' << pack->position.y << '\n';
  }
  out << "End";
}

std::string levelFileName(int levelNumber) {
  return "levels/Level" + std::to_string(levelNumber) + ".txt";
}
