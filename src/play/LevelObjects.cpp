#include "play/LevelObjects.h"

#include "characters/Boss.h"
#include "characters/Civilian.h"
#include "characters/Enemy.h"
#include "characters/Player.h"
#include "world/HealthPack.h"
#include "world/Platform.h"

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

std::unique_ptr<Platform> makePlatform(const LevelRecord &record) {
  if (record.keyword != "Platform") return nullptr;
  return std::make_unique<Platform>(record.position, record.size, record.texture);
}

std::unique_ptr<Player> makeCharacter(const LevelRecord &record) {
  if (record.keyword == "Civilian") {
    // The shirt is drawn at random all the same, so that naming one
    // civilian's shirt changes no other civilian's.
    auto civilian = std::make_unique<Civilian>(record.position);
    civilian->wearShirt(record.shirt);
    return civilian;
  }
  if (record.keyword == "Enemy") return std::make_unique<Enemy>(record.position);
  if (record.keyword == "Boss") return std::make_unique<Boss>(record.position);
  return nullptr;
}

std::unique_ptr<HealthPack> makeHealthPack(const LevelRecord &record) {
  if (record.keyword != "HealthPack") return nullptr;
  return std::make_unique<HealthPack>(record.position);
}

bool addLevelObject(const LevelRecord &record, std::vector<std::unique_ptr<Platform>> &platforms,
                    std::vector<std::unique_ptr<Player>> &characters,
                    std::vector<std::unique_ptr<HealthPack>> &healthPacks) {
  if (auto platform = makePlatform(record)) {
    platforms.push_back(std::move(platform));
    return true;
  }
  if (auto character = makeCharacter(record)) {
    characters.push_back(std::move(character));
    return true;
  }
  if (auto pack = makeHealthPack(record)) {
    healthPacks.push_back(std::move(pack));
    return true;
  }
  return false;
}

LevelRecord recordOf(const Platform &platform) {
  LevelRecord record;
  record.keyword = "Platform";
  record.position = platform.position;
  record.size = platform.size;
  if (!platform.textureNames.empty()) record.texture = platform.textureNames[0];
  return record;
}

LevelRecord recordOf(const Player &character) {
  LevelRecord record;
  if (const char *keyword = characterKeyword(character.kind)) record.keyword = keyword;
  if (character.body) record.position = character.body->position;
  if (const auto *civilian = dynamic_cast<const Civilian *>(&character)) record.shirt = civilian->levelShirt;
  return record;
}

LevelRecord recordOf(const HealthPack &pack) {
  LevelRecord record;
  record.keyword = "HealthPack";
  record.position = pack.position;
  return record;
}

std::vector<LevelRecord> levelRecords(const std::vector<std::unique_ptr<Platform>> &platforms,
                                      const std::vector<std::unique_ptr<Player>> &characters,
                                      const std::vector<std::unique_ptr<HealthPack>> &healthPacks) {
  std::vector<LevelRecord> records;
  records.reserve(platforms.size() + characters.size() + healthPacks.size());
  for (const auto &platform : platforms)
    if (platform) records.push_back(recordOf(*platform));
  for (const auto &character : characters)
    if (character && character->body && characterKeyword(character->kind))
      records.push_back(recordOf(*character));
  for (const auto &pack : healthPacks)
    if (pack) records.push_back(recordOf(*pack));
  return records;
}
