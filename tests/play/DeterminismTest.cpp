// A fixed seed and the virtual clock make a level play out the same way every
// time: a scripted session is hashed frame by frame and must repeat exactly.
// The level is a copy of level 1 as it was when the session's length was
// chosen (tests/play/fixtures/Downtown.txt), so reworking the shipped levels
// leaves this test's meaning alone.
#include "play/PlayState.h"

#include "engine/Events.h"
#include "harness/StateHash.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using harness::StateHash;

// Folds one frame's state into the running hash in a fixed order. Each list's size goes in before
// its elements, so an element that vanishes from one list and appears in another cannot leave the
// same sequence of values. The score is widened through a signed type first, so a negative score
// keeps its sign bits.
void hashFrame(const PlayState &ps, StateHash &hash) {
  hash.add(static_cast<std::uint64_t>(static_cast<std::int64_t>(ps.score)));
  hash.add(ps.elapsedTime);
  hash.add(ps.player->body->position);
  hash.add(static_cast<std::uint64_t>(ps.player->body->health));
  hash.add(static_cast<std::uint64_t>(ps.characters.size()));
  for (const auto &c : ps.characters) {
    hash.add(c->body->position);
    hash.add(c->body->velocity);
    hash.add(static_cast<std::uint64_t>(c->body->health));
  }
  hash.add(static_cast<std::uint64_t>(ps.projectiles.size()));
  for (const auto &p : ps.projectiles) hash.add(p->position);
  hash.add(static_cast<std::uint64_t>(ps.effects.size()));
  hash.add(ps.cameraTop);
}

struct Session {
  std::uint64_t hash = 0;
  int frames = 0;
  int score = 0;
};

std::string fixtureLevel() {
  std::ifstream in(std::string(VELQUOR_SOURCE_DIR) + "/tests/play/fixtures/Downtown.txt", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Walks back and forth, jumps, fires and latches on a fixed rhythm.
Session playScripted(unsigned seed) {
  velquor_test::HeadlessEngine engine;
  engine.dir().writeFile("levels/Level1.txt", fixtureLevel());
  engine.push(std::make_shared<Zeni::Gamestate_Base>());
  std::srand(seed);
  auto ps = std::make_shared<PlayState>(1, 0);
  engine.push(ps);
  StateHash hash;
  Session session;
  for (int frame = 1; frame <= 1000 && Zeni::get_Game().top_state() == ps; ++frame) {
    if (frame % 180 == 1) engine.send(Zeni::Event::key_down(Zeni::Key::D));
    if (frame % 180 == 120) engine.send(Zeni::Event::key_up(Zeni::Key::D));
    if (frame % 180 == 121) engine.send(Zeni::Event::key_down(Zeni::Key::A));
    if (frame % 180 == 150) engine.send(Zeni::Event::key_up(Zeni::Key::A));
    if (frame % 45 == 0) engine.send(Zeni::Event::key_down(Zeni::Key::Space));
    if (frame % 45 == 2) engine.send(Zeni::Event::key_up(Zeni::Key::Space));
    if (frame % 12 == 0) engine.send(Zeni::Event::key_down(Zeni::Key::J));
    if (frame % 12 == 1) engine.send(Zeni::Event::key_up(Zeni::Key::J));
    if (frame % 100 == 50) engine.send(Zeni::Event::key_down(Zeni::Key::K));
    if (frame % 100 == 51) engine.send(Zeni::Event::key_up(Zeni::Key::K));
    engine.step();
    hashFrame(*ps, hash);
    session.frames = frame;
  }
  session.hash = hash.value();
  session.score = ps->score;
  Zeni::get_Game().clear();
  return session;
}

// The static runs the seed 7 session once, on first use, and both tests share it.
const Session &seedSeven() {
  static const Session session = playScripted(7);
  return session;
}

TEST(Determinism, TheSameSeedPlaysTheSameLevelFrameForFrame) {
  const Session &first = seedSeven();
  const Session second = playScripted(7);
  EXPECT_GT(first.frames, 600) << "the session should last long enough to mean something";
  EXPECT_EQ(first.frames, second.frames);
  EXPECT_EQ(first.score, second.score);
  EXPECT_EQ(first.hash, second.hash);
}

TEST(Determinism, AnotherSeedPlaysDifferently) {
  EXPECT_NE(seedSeven().hash, playScripted(8).hash);
}

} // namespace
