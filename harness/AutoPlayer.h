// An automatic player for Velquor: it looks at the running PlayState the way
// a person looks at the screen and sets only the player's seven control flags
// (left, right, up, down, jump, fire, latch), as the keyboard would. It finds
// a civilian, leaps onto it, fights its way to the boss, picks up health when
// hurt and leaves a dying host: the expert, who knows the game and looks
// ahead over the whole level. World pixels, y down; seconds.
// Used by tools/autoplay.cpp, the level tests and the play benchmark; owns
// nothing of the game.
#pragma once

#include "characters/Player.h"
#include "harness/Driver.h"
#include "world/GameObject.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

class PlayState;

namespace autoplay {

// Axis-aligned bounds of an object's collision shape.
struct Box {
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  float bottom = 0.0f;
  float centreX() const { return (left + right) / 2.0f; }
  float halfWidth() const { return (right - left) / 2.0f; }
};

Box boxOf(const GameObject &object);

// Something to stand on: the top surface of a platform (the side walls are
// left out).
struct Floor {
  const GameObject *platform = nullptr;
  float left = 0.0f;
  float right = 0.0f;
  float top = 0.0f;
  bool edgeLeft = true;  // the left end is the platform's edge (one can step off)
  bool edgeRight = true; // likewise the right end
};

// One hop of a route between floors. A climb jumps from a spot beside the
// higher floor (left or right of it); a drop walks off an edge.
struct Hop {
  bool climb = false;
  std::optional<float> takeoffLeft;  // climb: stand here, left of the floor
  std::optional<float> takeoffRight; // climb: or here, right of it
  float edge = 0.0f;                 // drop: the edge walked off
  int direction = 0;                 // drop: -1 off the left edge, +1 off the right
};

// How high a jump lifts a body: v^2 / 2g with the take-off speeds of the
// characters (600 for a human body, 750 for the bare slug) and gravity 500.
float jumpRise(bool humanBody);

// Where this character's shots fly: the height of its weapon's projectile.
float shotHeight(const Player &me);
// Its shots, fired level, would meet the target's body.
bool inLine(const Player &me, const Player &target);

class AutoPlayer : public Driver {
public:
  void control(PlayState &state) override;

private:
  struct Intent {
    int move = 0;        // -1 left, 0 stand, +1 right
    bool travel = false; // the move is meant to get somewhere (not a turn)
    bool jump = false;
    bool fire = false;
    bool latch = false;
  };

  // The airborne half of a hop, remembered from take-off to landing.
  struct AirPlan {
    bool active = false;
    bool climb = false;
    Floor to;
    Floor from;
    int direction = 0;
    float goalX = 0.0f;
  };

  const PlayState *state_ = nullptr;
  Intent intent_;
  std::vector<Floor> floors_;
  std::vector<Box> solids_; // every platform and wall
  float bodyHeight_ = 25.0f;
  AirPlan air_;
  bool wasInHost_ = false;
  std::size_t packsSeen_ = 0;
  float lastX_ = 0.0f;
  int stuckFrames_ = 0;
  int wiggleFrames_ = 0;
  Vector2 progressAnchor_;
  float progressTime_ = 0.0f;
  int wiggleDirection_ = 0;
  WeakRef<Player> abandoned_;   // the host body just left, not to be taken again
  WeakRef<Player> replacement_; // the civilian chosen to move into next
  float waitTime_ = 0.0f;       // seconds spent waiting for a foe to come down
  bool blocked_ = false;        // a civilian stood in the line of fire last time
  bool backingOff_ = false;     // too close to the foe to hit it: stepping back
  bool pendingAbandon_ = false; // the latch just left a host: note that body next frame

  static constexpr float frameTime = 0.016f;

  void startLevel(PlayState &state);

  void countEvents(PlayState &state);

  void apply(Player &me) const;

  // ------------------------------------------------------------ the scene

  // The floors a body of the given height can walk along: each platform's
  // top, cut where another platform stands on it or hangs too low to pass
  // under (a crate, a wall). The side walls only cut.
  static std::vector<Floor> floorsOf(const PlayState &state, float bodyHeight);

  // Nothing solid over a body standing at x on a floor at floorTop, up to
  // the height it must jump (its own height aside).
  bool clearAbove(float x, float halfWidth, float floorTop, float rise) const;

  // Nothing solid between x0 and x1 that a body passing just above a floor
  // at height top would run into.
  bool clearAcross(float x0, float x1, float top) const;

  // The piece of this platform's top nearest x.
  int floorIndex(const GameObject *platform, float x) const;

  // The floor right under a box: the highest top at or below its bottom.
  int floorBelow(const Box &box) const;

  int floorOf(const SpriteObject &body) const;

  static bool alive(const Player &c) { return c.body && c.body->health > 0; }

  // ------------------------------------------------------------- routes

  std::optional<Hop> hop(const Floor &a, const Floor &b, float rise, float halfWidth) const;

  // The first hop of the shortest route (fewest hops) from floor s to t.
  std::optional<std::pair<int, Hop>> firstHop(int s, int t, float rise, float halfWidth) const;

  bool reachable(int from, int to, bool humanBody, float halfWidth) const;

  static void walkTowards(Intent &intent, float x, float goalX, float tolerance);

  // Moves towards (goalFloor, goalX). Returns true once standing there.
  bool navigate(const Player &me, const Box &mine, int goalFloor, float goalX, float tolerance = 10.0f);

  void steerInAir(const Box &mine, float goalX);

  // A body pressed against something while walking on the ground jumps it.
  // True once the body has stayed within 25 pixels of one spot for three
  // seconds of trying to move.
  bool noProgress(const Vector2 &p);

  void unstick(const Player &me, const Box &);

  // ---------------------------------------------------------- bare slug

  // How much the slug would like this civilian as its next host: near, on a
  // floor it can reach, healthy, not the host just left.
  std::optional<float> hostCost(const Player &me, const Player &c, int myFloor, bool needReach) const;

  static float latchReach(const Player &me, const Player &c);

  void playSlug(PlayState &state, const Box &mine);

  void keepAwayFromFoes(PlayState &state, const Box &mine);

  // ---------------------------------------------------------- in a host

  // No platform stops a shot at height y between x0 and x1.
  static bool lineClear(const PlayState &state, float y, float x0, float x1);

  // A living civilian between the player and x at the height of the shots.
  static bool civilianInTheWay(const PlayState &state, const Player &me, float x);

  const Player *nearestFoe(const PlayState &state, float range) const;

  // The facing after this frame's move: walking sets it, standing keeps it.
  bool facingLeftAfterMove(const Player &me) const;

  // Fires at any foe in line on the side faced, unless a civilian is in the
  // way (for a while: in the end the foe matters more).
  void fireIfInLine(const PlayState &state);

  bool goForPack(PlayState &state, const Box &mine, float range);

  // A fresh civilian close by to move into when the host is nearly dead.
  const Player *replacementHost(const PlayState &state) const;

  void playHost(PlayState &state, const Box &mine);

  void prepareToLeave(PlayState &state);

  void fight(PlayState &state, const Box &mine, const Player &foe);

  // The frame after the latch left a host: that body is the newest
  // civilian of the level.
  void noteAbandonedHost(PlayState &state);
};

} // namespace autoplay
