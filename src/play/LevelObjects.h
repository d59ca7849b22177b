// Level records and the objects they describe, both ways: the one mapping
// used by the play state, the editor, the level checks and the writer. A
// record's keyword decides the object ("Platform", "Civilian", "Enemy",
// "Boss", "HealthPack"); positions are centres, sizes full width and height,
// in world pixels (y down). The caller decides what to do with values it
// does not trust (play keeps them within the walls' reach first).
#pragma once

#include "play/LevelFile.h"

#include <memory>
#include <string>
#include <vector>

class HealthPack;
class Platform;
class Player;

// "Civilian", "Enemy" or "Boss" for kinds 1 to 3; null for the player's slug
// and any other kind, which have no record.
const char *characterKeyword(int kind);

// The object a record describes; null when its keyword names another kind
// of object.
std::unique_ptr<Platform> makePlatform(const LevelRecord &record);
std::unique_ptr<Player> makeCharacter(const LevelRecord &record);
std::unique_ptr<HealthPack> makeHealthPack(const LevelRecord &record);

// Appends the object the record describes to the list of its kind; false
// (nothing added) for a keyword that names no object.
bool addLevelObject(const LevelRecord &record, std::vector<std::unique_ptr<Platform>> &platforms,
                    std::vector<std::unique_ptr<Player>> &characters,
                    std::vector<std::unique_ptr<HealthPack>> &healthPacks);

// The record of an object as it stands. A character of a kind without a
// keyword gives a record with an empty keyword.
LevelRecord recordOf(const Platform &platform);
LevelRecord recordOf(const Player &character);
LevelRecord recordOf(const HealthPack &pack);

// The records of a level's lists in the order the writer keeps: the
// platforms, then the characters, then the health packs, each in list
// order; characters without a record and empty entries are left out.
std::vector<LevelRecord> levelRecords(const std::vector<std::unique_ptr<Platform>> &platforms,
                                      const std::vector<std::unique_ptr<Player>> &characters,
                                      const std::vector<std::unique_ptr<HealthPack>> &healthPacks);
