// A first-time player, for judging how the levels teach. It knows only what
// the screen shows (the 800 x 600 view: nothing beyond it, no routes, no
// look-ahead) and what the signs say. As the bare slug it walks toward the
// nearest civilian it sees, jumping when that one stands higher or the way is
// blocked, and presses the latch key once the arrow shows over one; in a host
// it walks on to the right, where the levels go on, and fires at an agent or
// the boss level with its shots. Hurt, it fetches a health pack it sees. When
// it has made no headway for a while it tries the keys the nearest sign
// names, one after another, and else turns back for a while. It reacts a
// quarter of a second late, as a person does. World pixels, y down; seconds.
#pragma once

#include "harness/Driver.h"
#include "world/Vector2.h"

#include <string>
#include <vector>

class Player;
struct Sign;

namespace autoplay {

class NovicePlayer : public Driver {
public:
  void control(PlayState &state) override;

  // How long the arrow shows before the latch key is pressed.
  static constexpr float reactionTime = 0.25f;
  // Seconds of trying to move without getting 80 pixels anywhere.
  static constexpr float stuckTime = 5.0f;

private:
  struct Intent {
    int move = 0;
    bool jump = false;
    bool fire = false;
    bool latch = false;
  };
  // Doing what a sign said: its keys in turn, each for a while.
  struct Trial {
    std::vector<std::string> keys;
    std::size_t next = 0;
    float timeLeft = 0.0f;
    int direction = 0; // the way it walks meanwhile
  };

  void startLevel(PlayState &state);
  void countEvents(const PlayState &state);
  void playSlug(const PlayState &state);
  void playHost(const PlayState &state);
  bool fetchPack(const PlayState &state);
  void walkTo(const Player &me, const Vector2 &at, float tolerance);
  // Jumps up toward something higher, first stepping out from under a
  // platform right overhead (a head knocks against it otherwise).
  void jumpUpTo(const PlayState &state, const Vector2 &at);
  bool visible(const Vector2 &p) const;
  // Something solid between it and the foe at the height of its shots: it
  // sees them end there.
  bool shotsStopped(const PlayState &state, const Player &foe) const;
  void watchProgress(const PlayState &state);
  bool tryNextKey(const Player &me);
  const Sign *nearestSign(const PlayState &state) const;

  const PlayState *state_ = nullptr;
  Intent intent_;
  Trial trial_;
  Vector2 viewTopLeft_, viewBottomRight_;
  bool wasInHost_ = false;
  std::size_t packsSeen_ = 0;
  float markedTime_ = 0.0f;
  float lastX_ = 0.0f;
  float blockedTime_ = 0.0f;
  float anchorX_ = 0.0f;
  float anchorTime_ = 0.0f;
  int direction_ = 1;                // where it goes when it has nothing else in sight
  float turnedBackTime_ = 0.0f;      // how long it keeps going the other way
  int firePhase_ = 0;                // fire is pressed and released in turn, as keys are
  const void *packSought_ = nullptr; // the pack it goes for, and for how long
  float packTime_ = 0.0f;
  const void *packGivenUp_ = nullptr; // one it could not reach, left alone for a while
  float packGivenUpTime_ = 0.0f;
};

} // namespace autoplay
