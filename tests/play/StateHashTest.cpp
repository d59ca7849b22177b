// The world's state frame for frame over scripted runs of fixed levels, held
// to reference hashes. The levels are copies kept beside this test (the three
// levels as they were when the references were taken, and a crowded level of
// 362 characters on 160 overlapping platforms), so new shipped levels or art
// do not move them; what is hashed is the state (positions, velocities,
// angles, health, ground contact, score, every list in its order), never
// pixels.
//
// A change that alters the world on purpose updates the references below in
// the same commit and says why. A change meant to leave the world as it was
// (a faster collision search, say) must leave them alone.
#include "play/PlayState.h"

#include "engine/Events.h"
#include "harness/StateHash.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

constexpr int checkpointEvery = 50;
constexpr float frameTime = 0.016f;

using harness::StateHash;

void hashObject(const GameObject &o, StateHash &hash) {
  hash.add(o.position);
  hash.add(o.velocity);
  hash.add(o.angle);
  hash.add(o.angularVelocity);
  hash.add(o.size);
  hash.add(o.flipped);
  hash.add(static_cast<int>(o.shape.vertices.size()));
  for (const Vector2 &v : o.shape.vertices) hash.add(v);
}

void hashBody(const SpriteObject &b, const std::unordered_map<const GameObject *, int> &platformIndex,
              StateHash &hash) {
  hashObject(b, hash);
  hash.add(b.health);
  hash.add(b.maxHealth);
  hash.add(b.moving);
  hash.add(b.expired);
  hash.add(b.frameIndex);
  const auto found = b.ground ? platformIndex.find(b.ground) : platformIndex.end();
  hash.add(b.ground == nullptr ? -1 : found == platformIndex.end() ? -2 : found->second);
}

void hashCharacter(const Player &c, const std::unordered_map<const GameObject *, int> &platformIndex,
                   StateHash &hash) {
  hash.add(c.kind);
  hash.add(c.active);
  hash.add(c.humanBody);
  hash.add(c.colourIndex);
  hash.add(c.toRemove);
  hash.add(c.hurtTimer);
  hash.add(c.walkSpeed);
  hash.add(c.leapTarget.get() != nullptr);
  for (bool control : c.controls) hash.add(control);
  hashBody(*c.body, platformIndex, hash);
  hash.add(c.storedBody != nullptr);
  if (c.storedBody) hashBody(*c.storedBody, platformIndex, hash);
  hash.add(c.weapon != nullptr);
  if (c.weapon) hashObject(*c.weapon, hash);
}

void hashFrame(const PlayState &ps, StateHash &hash) {
  std::unordered_map<const GameObject *, int> platformIndex;
  for (std::size_t i = 0; i < ps.platforms.size(); ++i)
    platformIndex.emplace(ps.platforms[i].get(), static_cast<int>(i));
  hash.add(ps.score);
  hash.add(ps.elapsedTime);
  hash.add(ps.cameraTop);
  hashCharacter(*ps.player, platformIndex, hash);
  hash.add(static_cast<int>(ps.characters.size()));
  for (const auto &c : ps.characters) hashCharacter(*c, platformIndex, hash);
  hash.add(static_cast<int>(ps.projectiles.size()));
  for (const auto &p : ps.projectiles) {
    hash.add(p->kind);
    hash.add(p->damage);
    hash.add(p->ownerKind);
    hashObject(*p, hash);
  }
  hash.add(static_cast<int>(ps.effects.size()));
  for (const auto &e : ps.effects) {
    hash.add(e->frameIndex);
    hashObject(*e, hash);
  }
  hash.add(static_cast<int>(ps.healthPacks.size()));
  for (const auto &h : ps.healthPacks) hash.add(h->position);
}

// Mostly walks right with short turns back, jumps, fires and latches on
// fixed rhythms that do not share a period, so the run meets platforms from
// every side, shoots agents and civilians and changes hosts.
void scriptedKeys(PlayState &ps, int frame) {
  const auto key = [&](int sym, bool down) {
    Zeni::Key_Event event;
    event.pressed = down;
    event.sym = sym;
    ps.on_key(event);
  };
  if (frame % 240 == 1) key(Zeni::Key::D, true);
  if (frame % 240 == 200) key(Zeni::Key::D, false);
  if (frame % 240 == 201) key(Zeni::Key::A, true);
  if (frame % 240 == 0) key(Zeni::Key::A, false);
  if (frame % 37 == 0) key(Zeni::Key::Space, true);
  if (frame % 37 == 2) key(Zeni::Key::Space, false);
  if (frame % 9 == 0) key(Zeni::Key::J, true);
  if (frame % 9 == 1) key(Zeni::Key::J, false);
  // Latch on whenever the slug is bare; leave the host once, mid-run.
  if ((frame % 20 == 10 && !ps.player->humanBody) || frame == 250) key(Zeni::Key::K, true);
  if (frame % 20 == 11 || frame == 251) key(Zeni::Key::K, false);
}

std::string readFixture(const std::string &name) {
  std::ifstream in(std::string(VELQUOR_SOURCE_DIR) + "/tests/play/fixtures/" + name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct Session {
  int frames = 0;
  std::vector<std::uint64_t> checkpoints; // the running hash after every 50th frame and the last
};

// The level is played straight through the play state's frame (no drawing),
// so the run stays cheap under the sanitizers.
Session play(const std::string &fixture, int levelNumber, int frames) {
  velquor_test::HeadlessEngine engine;
  engine.dir().writeFile("levels/Level" + std::to_string(levelNumber) + ".txt", readFixture(fixture));
  engine.push(std::make_shared<Zeni::Gamestate_Base>());
  std::srand(16);
  auto ps = std::make_shared<PlayState>(levelNumber, 0);
  engine.push(ps);
  StateHash hash;
  Session run;
  hashFrame(*ps, hash);
  for (int frame = 1; frame <= frames && Zeni::get_Game().top_state() == ps; ++frame) {
    scriptedKeys(*ps, frame);
    ps->runFrame(frameTime);
    hashFrame(*ps, hash);
    run.frames = frame;
    if (frame % checkpointEvery == 0) run.checkpoints.push_back(hash.value());
  }
  if (run.frames % checkpointEvery != 0) run.checkpoints.push_back(hash.value());
  Zeni::get_Game().clear();
  return run;
}

std::string describe(const Session &run) {
  std::string text = std::to_string(run.frames) + ", {";
  char buffer[32];
  for (std::size_t i = 0; i < run.checkpoints.size(); ++i) {
    std::snprintf(buffer, sizeof buffer, "%s0x%016" PRIx64 "ull", i ? ", " : "", run.checkpoints[i]);
    text += buffer;
  }
  return text + "}";
}

struct Reference {
  const char *fixture;
  int levelNumber;
  int length; // frames to play (16 ms each)
  int frames; // frames played before the level ended, or length
  std::vector<std::uint64_t> checkpoints;
};

void PrintTo(const Reference &reference, std::ostream *out) {
  *out << reference.fixture;
}

// Taken with the collision search that tried every platform against every
// character.
const Reference references[] = {
    {"Level1.txt",
     1,
     400,
     400,
     {0x359a568293507ab5ull, 0x3830b88af60dc9a0ull, 0xdc026415ecbbb9bfull, 0x09cda8ffddeb0a04ull,
      0x27ad519c4af52c4full, 0x85225b3212fbf24cull, 0xde1938244248aff3ull, 0xde7ff348e1972518ull}},
    {"Level2.txt",
     2,
     400,
     400,
     {0xe6b1f82e322d2b14ull, 0xf93bcc185720d2a6ull, 0xdb2b645370be353aull, 0x73570bb925740610ull,
      0xfc69bb0356253163ull, 0xbfef99a3d8889996ull, 0x2bfbe3b556ec4dceull, 0xc250e8f253fb42acull}},
    {"Level3.txt",
     3,
     400,
     400,
     {0x13304b64be093e97ull, 0xbc1b7bd85e177921ull, 0x8d33fe52e34807efull, 0x17787c7baf6c14a2ull,
      0xc09c00292478aad4ull, 0x78410e06a2e90558ull, 0x4e706bd7907d1592ull, 0xfec7293e074a2dd0ull}},
    {"Crowd.txt",
     3,
     300,
     300,
     {0x8a1403dae7e91e06ull, 0x993e7865cd6b3218ull, 0x7b9ce973f7428868ull, 0x64727822c21204cfull,
      0x8f6732c72e070a0full, 0x749ddcd67f1cdc1aull}},
};

class WorldState : public ::testing::TestWithParam<Reference> {};

TEST_P(WorldState, ScriptedRunMatchesTheReferenceFrameForFrame) {
  const Reference &reference = GetParam();
  const Session run = play(reference.fixture, reference.levelNumber, reference.length);
  EXPECT_GT(run.frames, 100) << "the run should last long enough to mean something";
  EXPECT_EQ(run.frames, reference.frames) << "now: " << describe(run);
  for (std::size_t i = 0; i < run.checkpoints.size() && i < reference.checkpoints.size(); ++i) {
    if (run.checkpoints[i] != reference.checkpoints[i]) {
      ADD_FAILURE() << "the state first differs by frame " << (i + 1) * checkpointEvery
                    << "; now: " << describe(run);
      break;
    }
  }
  EXPECT_EQ(run.checkpoints.size(), reference.checkpoints.size()) << "now: " << describe(run);
}

INSTANTIATE_TEST_SUITE_P(Levels, WorldState, ::testing::ValuesIn(references),
                         [](const ::testing::TestParamInfo<Reference> &info) {
                           std::string name = info.param.fixture;
                           return name.substr(0, name.find('.'));
                         });

} // namespace
