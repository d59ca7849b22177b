/*
 * Plays the game without a person, turning the level's state into control flags on each call of
 * control. A call first rebuilds the floors and solids, then picks an aim for the slug or the
 * host, and that aim fills an intent which is copied into the player's controls at the end.
 * Getting about is a search over floors: hop judges a single jump or drop, firstHop chains them,
 * and navigate carries out the first one. A floor index holds good for one call, since the list is
 * rebuilt, while plans for the air, timers and the chosen or abandoned host last between calls. Y
 * grows downwards, so a smaller y is higher.
 */
#include "harness/AutoPlayer.h"

#include "play/PlayState.h"
#include "world/HealthPack.h"
#include "world/Platform.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace autoplay {

// Takes the extremes of the shape's vertices. A shape without vertices gives a box of no size at
// the object's position, so callers need no special case.
Box boxOf(const GameObject &object) {
  Box box{object.position.x, object.position.x, object.position.y, object.position.y};
  if (object.shape.vertices.empty()) return box;
  box.left = box.right = object.shape.vertices[0].x;
  box.top = box.bottom = object.shape.vertices[0].y;
  for (const Vector2 &v : object.shape.vertices) {
    box.left = std::min(box.left, v.x);
    box.right = std::max(box.right, v.x);
    box.top = std::min(box.top, v.y);
    box.bottom = std::max(box.bottom, v.y);
  }
  return box;
}

// Height gained by a jump, as speed squared over twice the pull: 360000 / 1000 = 360 for a human
// body and 562500 / 1000 = 562.5 for the slug. hop allows 90 per cent of it.
float jumpRise(bool humanBody) {
  const float v = humanBody ? 600.0f : 750.0f;
  return v * v / (2.0f * 500.0f);
}

void AutoPlayer::control(PlayState &state) {
  Player &me = *state.player;
  // A state at another address counts as a new level. The reset must come before countEvents, or
  // the old level's pack count would be compared with the new one's.
  if (&state != state_) startLevel(state);
  countEvents(state);
  noteAbandonedHost(state);

  // Starting from an empty intent lets go of every control that this frame's choice does not ask
  // for.
  intent_ = Intent{};
  // Set before floorsOf and any route test, because the clearance tests read it too. A body of 150
  // finds fewer gaps passable than one of 25.
  bodyHeight_ = me.humanBody ? 150.0f : 25.0f;
  floors_ = floorsOf(state, bodyHeight_);
  solids_.clear();
  for (const auto &platform : state.platforms) solids_.push_back(boxOf(*platform));
  const Box mine = boxOf(*me.body);
  // A plan for the air ends on landing.
  if (me.body->ground) air_ = AirPlan{};

  if (me.leapTarget) {
    goal = "leap";
  } else if (!me.humanBody) {
    playSlug(state, mine);
  } else {
    playHost(state, mine);
  }
  // Comes after the choice, since it may replace the chosen move or add a jump, and before apply,
  // which copies the result out.
  unstick(me, mine);
  apply(me);
}

// Seeds the host flag and the pack count from the new level, so the first countEvents sees no
// change and counts nothing.
void AutoPlayer::startLevel(PlayState &state) {
  state_ = &state;
  wasInHost_ = state.player->humanBody;
  packsSeen_ = state.healthPacks.size();
  air_ = AirPlan{};
  abandoned_.reset();
  replacement_.reset();
  waitTime_ = 0.0f;
  blocked_ = false;
  backingOff_ = false;
  stuckFrames_ = 0;
  lastX_ = state.player->body->position.x;
}

void AutoPlayer::countEvents(PlayState &state) {
  const bool inHost = state.player->humanBody;
  if (inHost && !wasInHost_) ++hostChanges;
  wasInHost_ = inHost;
  // Only the player's character takes health packs.
  if (state.healthPacks.size() < packsSeen_)
    healthPacksTaken += static_cast<int>(packsSeen_ - state.healthPacks.size());
  packsSeen_ = state.healthPacks.size();
}

void AutoPlayer::apply(Player &me) const {
  me.controls[Player::Left] = intent_.move < 0;
  me.controls[Player::Right] = intent_.move > 0;
  me.controls[Player::Up] = false;
  me.controls[Player::Down] = false;
  me.controls[Player::Jump] = intent_.jump;
  me.controls[Player::Fire] = intent_.fire;
  me.controls[Player::Latch] = intent_.latch;
}

// Starts with the whole top of a platform and cuts out the stretches where a body of this height
// cannot stand. With a top at 100 spanning 0 to 400 and a block on it from 150 to 200, the floors
// are 0 to 150 and 200 to 400.
std::vector<Floor> AutoPlayer::floorsOf(const PlayState &state, float bodyHeight) {
  std::vector<Floor> floors;
  for (const auto &platform : state.platforms) {
    if (platform->size.y > 10000.0f) continue; // a side wall
    const Box f = boxOf(*platform);
    std::vector<std::pair<float, float>> pieces{{f.left, f.right}};
    for (const auto &other : state.platforms) {
      if (other.get() == platform.get()) continue;
      const Box o = boxOf(*other);
      // An obstacle cuts only if it rises more than 1 above this top and its underside hangs lower
      // than the body's head. Platforms level with this one, or high enough overhead, leave it
      // whole.
      if (o.top >= f.top - 1.0f || o.bottom <= f.top - bodyHeight || o.right <= f.left || o.left >= f.right)
        continue;
      std::vector<std::pair<float, float>> cut;
      for (const auto &[l, r] : pieces) {
        if (o.right <= l || o.left >= r) {
          cut.emplace_back(l, r);
          continue;
        }
        if (o.left > l) cut.emplace_back(l, o.left);
        if (o.right < r) cut.emplace_back(o.right, r);
      }
      // The next obstacle cuts what is left by this one, so several obstacles can split one top
      // into many pieces.
      pieces = std::move(cut);
    }
    for (const auto &[l, r] : pieces) {
      if (r - l < 30.0f) continue;
      // The flags tell a real platform end, within 0.5, from an end made by a cut. Beside a cut
      // stands an obstacle, so hop does not drop off there.
      floors.push_back(Floor{platform.get(), l, r, f.top, l <= f.left + 0.5f, r >= f.right - 0.5f});
    }
  }
  return floors;
}

// Tests a column 2 wider than the body on both sides, up to where the head gets to. With a floor
// at 500, a rise of 100 and a body of 150, an underside above 250 and up to 499 blocks the jump.
bool AutoPlayer::clearAbove(float x, float halfWidth, float floorTop, float rise) const {
  for (const Box &b : solids_) {
    if (b.right <= x - halfWidth - 2.0f || b.left >= x + halfWidth + 2.0f) continue;
    if (b.bottom <= floorTop - 1.0f && b.bottom > floorTop - rise - bodyHeight_) return false;
  }
  return true;
}

// Tells whether a body with its feet at top can pass from x0 to x1. The span is drawn in by 0.5 at
// both ends, so the platform being climbed, which begins at the span's end, does not block its own
// approach.
bool AutoPlayer::clearAcross(float x0, float x1, float top) const {
  for (const Box &b : solids_) {
    if (b.right <= x0 + 0.5f || b.left >= x1 - 0.5f) continue;
    if (b.top < top + 2.0f && b.bottom > top - bodyHeight_) return false;
  }
  return true;
}

// One platform may have given several floors, so the piece with the smallest sideways gap to x
// wins; the gap is 0 when x lies within it. The result is -1 if the platform gave none, as with a
// side wall.
int AutoPlayer::floorIndex(const GameObject *platform, float x) const {
  int best = -1;
  float bestGap = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < floors_.size(); ++i) {
    if (floors_[i].platform != platform) continue;
    const float gap = std::max({floors_[i].left - x, x - floors_[i].right, 0.0f});
    if (gap < bestGap) {
      bestGap = gap;
      best = static_cast<int>(i);
    }
  }
  return best;
}

// Picks the highest floor under the box, or -1. A floor may lie up to 6 above the box's bottom,
// which allows for a body sunk slightly into it.
int AutoPlayer::floorBelow(const Box &box) const {
  int best = -1;
  for (std::size_t i = 0; i < floors_.size(); ++i) {
    const Floor &f = floors_[i];
    if (box.right < f.left || box.left > f.right || f.top < box.bottom - 6.0f) continue;
    if (best < 0 || f.top < floors_[static_cast<std::size_t>(best)].top) best = static_cast<int>(i);
  }
  return best;
}

// Trusts the ground contact first, and looks below the body when it is in the air or its ground
// gave no floor.
int AutoPlayer::floorOf(const SpriteObject &body) const {
  if (body.ground) {
    const int i = floorIndex(body.ground, body.position.x);
    if (i >= 0) return i;
  }
  return floorBelow(boxOf(body));
}

// Describes how to get from a to b in one move, or gives nothing. A higher b needs a take-off spot
// beside it, and a lower b needs an open edge of a to walk off.
std::optional<Hop> AutoPlayer::hop(const Floor &a, const Floor &b, float rise, float halfWidth) const {
  Hop h;
  if (b.top < a.top - 1.0f) {
    // The tenth held back leaves room to clear the edge: a human body tries climbs up to 324, not
    // 360.
    if (a.top - b.top > rise * 0.9f) return std::nullopt;
    h.climb = true;
    // Range for the body's centre that keeps it wholly on a with 2 to spare; a floor too narrow
    // for that gives no take-off.
    const float lo = a.left + halfWidth + 2.0f;
    const float hi = a.right - halfWidth - 2.0f;
    if (lo > hi) return std::nullopt;
    // Stand beside b, as close as a clear sky above allows.
    for (float gap = halfWidth + 14.0f; gap <= 200.0f; gap += 10.0f) {
      // Tries spots 10 apart, moving away from b. Clamping can push a spot back under b, and then
      // spots farther out would be no better, so the search ends. With b.left at 300, a half width
      // of 16 and room on a, the first try is 270.
      const float l = std::clamp(b.left - gap, lo, hi);
      if (l > b.left - halfWidth - 1.0f || b.left - l > 200.0f) break;
      if (clearAbove(l, halfWidth, a.top, a.top - b.top) && clearAcross(l + halfWidth, b.left, b.top)) {
        h.takeoffLeft = l;
        break;
      }
    }
    for (float gap = halfWidth + 14.0f; gap <= 200.0f; gap += 10.0f) {
      const float r = std::clamp(b.right + gap, lo, hi);
      if (r < b.right + halfWidth + 1.0f || r - b.right > 200.0f) break;
      if (clearAbove(r, halfWidth, a.top, a.top - b.top) && clearAcross(b.right, r - halfWidth, b.top)) {
        h.takeoffRight = r;
        break;
      }
    }
    if (!h.takeoffLeft && !h.takeoffRight) return std::nullopt;
    return h;
  }
  if (b.top > a.top + 1.0f) {
    // The body is taken to come down 30 beyond the edge, so b must reach under that point. A lower
    // floor that starts farther out is not accepted, even if a running fall might reach it.
    const float outLeft = a.left - 30.0f;
    const float outRight = a.right + 30.0f;
    const bool leftOk = a.edgeLeft && b.left <= outLeft && b.right >= outLeft;
    const bool rightOk = a.edgeRight && b.left <= outRight && b.right >= outRight;
    if (!leftOk && !rightOk) return std::nullopt;
    h.climb = false;
    // Off the edge nearer the middle of the lower floor.
    const float middle = (b.left + b.right) / 2.0f;
    const bool useLeft = leftOk && (!rightOk || std::fabs(middle - a.left) <= std::fabs(middle - a.right));
    h.edge = useLeft ? a.left : a.right;
    h.direction = useLeft ? -1 : 1;
    return h;
  }
  return std::nullopt; // floors at one height: walk (or not) along the ground
}

// Breadth-first search, so the route has the fewest hops, not the shortest walk. In previous, -2
// means not visited and -1 marks the start. Both indexes must be valid and must differ: with s
// equal to t the walk back below would step past the start.
std::optional<std::pair<int, Hop>> AutoPlayer::firstHop(int s, int t, float rise, float halfWidth) const {
  const std::size_t n = floors_.size();
  std::vector<int> previous(n, -2);
  std::vector<int> queue{s};
  previous[static_cast<std::size_t>(s)] = -1;
  for (std::size_t qi = 0; qi < queue.size(); ++qi) {
    const int a = queue[qi];
    if (a == t) break;
    for (std::size_t b = 0; b < n; ++b) {
      if (previous[b] != -2) continue;
      if (hop(floors_[static_cast<std::size_t>(a)], floors_[b], rise, halfWidth)) {
        previous[b] = a;
        queue.push_back(static_cast<int>(b));
      }
    }
  }
  if (previous[static_cast<std::size_t>(t)] == -2) return std::nullopt;
  // Walks back from the goal to the floor entered straight from s. For a route 0, 3, 5 it goes
  // from 5 to 3 and stops, since 3 was reached from 0.
  int step = t;
  while (previous[static_cast<std::size_t>(step)] != s) step = previous[static_cast<std::size_t>(step)];
  return std::make_pair(step, *hop(floors_[static_cast<std::size_t>(s)],
                                   floors_[static_cast<std::size_t>(step)], rise, halfWidth));
}

// Deals with unknown and equal floors first, which firstHop cannot take.
bool AutoPlayer::reachable(int from, int to, bool humanBody, float halfWidth) const {
  if (from < 0 || to < 0) return false;
  if (from == to) return true;
  return firstHop(from, to, jumpRise(humanBody), halfWidth).has_value();
}

void AutoPlayer::walkTowards(Intent &intent, float x, float goalX, float tolerance) {
  if (goalX > x + tolerance)
    intent.move = 1;
  else if (goalX < x - tolerance)
    intent.move = -1;
  else
    intent.move = 0;
  // Marks the move as a journey rather than a turn on the spot; unstick jumps over obstacles only
  // for journeys.
  intent.travel = intent.move != 0;
}

// Fills the intent for one frame of the way to goalX on goalFloor, and is called again on later
// frames with a fresh route. On the ground it walks, jumps or steps off an edge; in the air it
// hands over to steerInAir, which follows the plan made at take-off.
bool AutoPlayer::navigate(const Player &me, const Box &mine, int goalFloor, float goalX, float tolerance) {
  const SpriteObject &body = *me.body;
  const float x = body.position.x;
  const float half = mine.halfWidth();
  if (!body.ground) {
    steerInAir(mine, goalX);
    return false;
  }
  air_ = AirPlan{};
  const int here = floorOf(body);
  // On the goal's floor, or when either floor is unknown, there is nothing to search for and
  // walking straight at the goal is the best guess.
  if (here < 0 || goalFloor < 0 || here == goalFloor) {
    walkTowards(intent_, x, goalX, tolerance);
    return intent_.move == 0 && here == goalFloor;
  }
  const auto route = firstHop(here, goalFloor, jumpRise(me.humanBody), half);
  if (!route) {
    walkTowards(intent_, x, goalX, tolerance);
    return false;
  }
  const Floor &from = floors_[static_cast<std::size_t>(here)];
  const Floor &to = floors_[static_cast<std::size_t>(route->first)];
  const Hop &h = route->second;
  if (h.climb) {
    float takeoff;
    if (h.takeoffLeft && h.takeoffRight)
      takeoff =
          std::fabs(*h.takeoffLeft - x) <= std::fabs(*h.takeoffRight - x) ? *h.takeoffLeft : *h.takeoffRight;
    else
      takeoff = h.takeoffLeft ? *h.takeoffLeft : *h.takeoffRight;
    // The walk stops within 4 of the spot and the jump starts within 5, so the body cannot come to
    // rest just outside the jumping range.
    if (std::fabs(takeoff - x) > 5.0f) {
      walkTowards(intent_, x, takeoff, 4.0f);
    } else {
      intent_.move = 0;
      intent_.jump = true;
      // The plan keeps copies of both floors, because floors_ is rebuilt while the body is still
      // in the air.
      air_ = AirPlan{true, true, to, from, 0, goalX};
    }
  } else {
    intent_.move = h.direction;
    intent_.travel = true;
    air_ = AirPlan{true, false, to, from, h.direction, goalX};
  }
  return false;
}

// Without a plan, as after a fall, it drifts towards the goal. A climb rises beside the floor and
// moves over it once the feet are above; a drop holds its direction until clear of the edge.
void AutoPlayer::steerInAir(const Box &mine, float goalX) {
  const float x = mine.centreX();
  const float half = mine.halfWidth();
  if (!air_.active) {
    walkTowards(intent_, x, goalX, 6.0f);
    return;
  }
  const Floor &to = air_.to;
  if (air_.climb) {
    if (mine.bottom < to.top - 2.0f) {
      // Aims at least 6 inside the ends of the floor. For a floor from 100 to 300 and a half width
      // of 16, a goal at 500 becomes 278; a floor too narrow for this is aimed at in its middle.
      const float lo = to.left + half + 6.0f;
      const float hi = to.right - half - 6.0f;
      const float aim = lo <= hi ? std::clamp(air_.goalX, lo, hi) : (to.left + to.right) / 2.0f;
      walkTowards(intent_, x, aim, 3.0f);
    } else if (mine.right > to.left && mine.left < to.right) {
      // Under the floor we are climbing to: get out from beneath it.
      intent_.move = x < (to.left + to.right) / 2.0f ? -1 : 1;
    } else {
      intent_.move = 0;
    }
    return;
  }
  const Floor &from = air_.from;
  // Keep going until well clear of the edge: a body that stops while its
  // corner still rubs the edge is pushed back onto it.
  const bool overFrom = (mine.right > from.left && mine.left < from.right) || mine.bottom < from.top + 20.0f;
  if (overFrom) {
    intent_.move = air_.direction;
  } else if ((air_.goalX - x) * static_cast<float>(air_.direction) > 0.0f) {
    walkTowards(intent_, x, air_.goalX, 6.0f);
  } else {
    intent_.move = 0;
  }
}

// Adds up time spent within 25 of an anchor point and reports once per 3 seconds of it. Moving
// farther sets a new anchor. unstick calls it only when a move is wanted, so deliberate waiting
// does not count.
bool AutoPlayer::noProgress(const Vector2 &p) {
  const Vector2 d = p - progressAnchor_;
  if (d.x * d.x + d.y * d.y > 25.0f * 25.0f) {
    progressAnchor_ = p;
    progressTime_ = 0.0f;
    return false;
  }
  progressTime_ += frameTime;
  if (progressTime_ < 3.0f) return false;
  progressTime_ = 0.0f;
  return true;
}

void AutoPlayer::unstick(const Player &me, const Box &) {
  const SpriteObject &body = *me.body;
  const float x = body.position.x;
  // A wiggle under way overrides the chosen move until its frames run out; otherwise the next
  // choice would steer straight back into the corner.
  if (wiggleFrames_ > 0) {
    // Caught on a corner for a while: step the other way and jump.
    --wiggleFrames_;
    intent_.move = wiggleDirection_;
    intent_.jump = body.ground != nullptr;
  } else if (intent_.move != 0 && noProgress(body.position)) {
    wiggleFrames_ = 25;
    wiggleDirection_ = -intent_.move;
  } else if (intent_.move != 0 && std::fabs(x - lastX_) < 0.5f && !me.leapTarget) {
    ++stuckFrames_;
    if (intent_.travel && body.ground && stuckFrames_ % 4 == 0) intent_.jump = true;
    if (stuckFrames_ >= 40) {
      wiggleFrames_ = 20;
      wiggleDirection_ = -intent_.move;
      stuckFrames_ = 0;
    }
  } else {
    stuckFrames_ = 0;
  }
  lastX_ = x;
}

// Lower is better, and no value means unsuitable. Height counts double and missing health four
// times: 300 across, 50 up and a health of 60 cost 300 + 100 + 80 = 480.
std::optional<float> AutoPlayer::hostCost(const Player &me, const Player &c, int myFloor,
                                          bool needReach) const {
  if (c.kind != Player::CivilianKind || !alive(c)) return std::nullopt;
  // Keeps the slug from going straight back into the worn-out host it has just left.
  if (abandoned_.refersTo(&c) && c.body->health < 40) return std::nullopt;
  const Vector2 d = c.body->position - me.body->position;
  const int theirFloor = floorOf(*c.body);
  // An unknown floor on either side does not rule a civilian out, as it may just be in the air.
  if (needReach && myFloor >= 0 && theirFloor >= 0 && !reachable(myFloor, theirFloor, me.humanBody, 12.5f))
    return std::nullopt;
  float cost = std::fabs(d.x) + 2.0f * std::fabs(d.y);
  cost += static_cast<float>(80 - c.body->health) * 4.0f;
  return cost;
}

float AutoPlayer::latchReach(const Player &me, const Player &c) {
  return 1.5f * (c.body->boundingRadius() + me.body->boundingRadius());
}

// Looks after low health, then settles on a host, then latches or walks to it. The civilian that
// playHost picked before leaving is kept without comparing costs, for as long as it is alive and
// still a civilian.
void AutoPlayer::playSlug(PlayState &state, const Box &mine) {
  const Player &me = *state.player;
  const int myFloor = floorOf(*me.body);

  // Health first when it is low and a pack is close.
  if (me.body->health < 40 && goForPack(state, mine, 900.0f)) return;

  const Player *best = nullptr;
  float bestCost = std::numeric_limits<float>::max();
  if (replacement_ && alive(*replacement_.get()) && replacement_->kind == Player::CivilianKind)
    best = replacement_.get();
  else
    replacement_.reset();
  const bool chosen = best != nullptr;
  for (const auto &c : state.characters) {
    if (chosen) break;
    const auto cost = hostCost(me, *c, myFloor, true);
    if (cost && *cost < bestCost) {
      bestCost = *cost;
      best = c.get();
    }
  }
  if (!best) {
    // Unreachable civilians are still worth walking towards.
    for (const auto &c : state.characters) {
      const auto cost = hostCost(me, *c, myFloor, false);
      if (cost && *cost < bestCost) {
        bestCost = *cost;
        best = c.get();
      }
    }
  }
  if (!best) {
    goal = "no host left";
    keepAwayFromFoes(state, mine);
    return;
  }
  goal = "host";
  const float reach = latchReach(me, *best);
  const float distance = me.distanceTo(*best);
  // The latch takes the nearest civilian in reach: only press it when that
  // is the one chosen (or any decent one, once the chosen one is close).
  const Player *nearest = nullptr;
  float nearestDistance = 60000.0f;
  for (const auto &c : state.characters) {
    if (c->kind != Player::CivilianKind || !alive(*c)) continue;
    const float d = me.distanceTo(*c);
    if (d < nearestDistance && d < latchReach(me, *c)) {
      nearestDistance = d;
      nearest = c.get();
    }
  }
  // Pressing 4 inside the reach leaves a margin for movement. Another civilian may be nearer than
  // the chosen one and is accepted, unless it is the abandoned host.
  if (distance < reach - 4.0f && nearest && (nearest == best || !abandoned_.refersTo(nearest))) {
    intent_.latch = true;
    intent_.move = 0;
    return;
  }
  navigate(me, mine, floorOf(*best->body), best->body->position.x, 4.0f);
}

// Looks at sideways distance alone. With foes within 250 on both sides, the last one in the list
// decides the direction.
void AutoPlayer::keepAwayFromFoes(PlayState &state, const Box &mine) {
  const Player &me = *state.player;
  for (const auto &c : state.characters) {
    if (c->kind < Player::EnemyKind || !alive(*c)) continue;
    const float dx = c->body->position.x - mine.centreX();
    if (std::fabs(dx) < 250.0f) intent_.move = dx > 0 ? -1 : 1;
  }
  (void)me;
}

// Height at which this player's shots are taken to fly, chosen by colourIndex. At a position of
// 500, index 3 gives 463, which is above the body's position.
float shotHeight(const Player &me) {
  const float y = me.body->position.y;
  switch (me.colourIndex) {
  case 1:
    return y - 21.0f;
  case 3:
    return y - 37.0f;
  case 2:
    return y - 22.0f;
  default:
    return y - 31.0f;
  }
}

bool inLine(const Player &me, const Player &target) {
  const Box t = boxOf(*target.body);
  const float y = shotHeight(me);
  // The 4 taken off at top and bottom rules out shots that would barely graze the target.
  return y > t.top + 4.0f && y < t.bottom - 4.0f;
}

// Checks a level line at y between the two x values, given in either order. Platforms are
// thickened by 6 above and below, so a line that just skims one counts as blocked.
bool AutoPlayer::lineClear(const PlayState &state, float y, float x0, float x1) {
  const float lo = std::min(x0, x1);
  const float hi = std::max(x0, x1);
  for (const auto &platform : state.platforms) {
    if (platform->size.y > 10000.0f) continue;
    const Box b = boxOf(*platform);
    if (b.right > lo && b.left < hi && y > b.top - 6.0f && y < b.bottom + 6.0f) return false;
  }
  return true;
}

bool AutoPlayer::civilianInTheWay(const PlayState &state, const Player &me, float x) {
  const float from = me.body->position.x;
  const float lo = std::min(from, x);
  const float hi = std::max(from, x);
  const float y = shotHeight(me);
  for (const auto &c : state.characters) {
    if (c->kind != Player::CivilianKind || !alive(*c)) continue;
    const Box b = boxOf(*c->body);
    if (b.right > lo && b.left < hi && y > b.top && y < b.bottom) return true;
  }
  return false;
}

// The range limits a weighted cost, not a true distance: a foe 300 across and 200 up costs 300 +
// 1.5 * 200 = 600. Foes are the kinds from EnemyKind upwards.
const Player *AutoPlayer::nearestFoe(const PlayState &state, float range) const {
  const Player &me = *state.player;
  const Player *best = nullptr;
  float bestCost = range;
  for (const auto &c : state.characters) {
    if (c->kind < Player::EnemyKind || !alive(*c)) continue;
    const Vector2 d = c->body->position - me.body->position;
    const float cost = std::fabs(d.x) + 1.5f * std::fabs(d.y);
    if (cost < bestCost) {
      bestCost = cost;
      best = c.get();
    }
  }
  return best;
}

bool AutoPlayer::facingLeftAfterMove(const Player &me) const {
  if (intent_.move < 0) return true;
  if (intent_.move > 0) return false;
  return me.body->flipped;
}

// Call it after the move is chosen, since the move decides which way the shot goes. The first foe
// in list order that passes the tests settles the matter, whether by firing or by holding fire.
void AutoPlayer::fireIfInLine(const PlayState &state) {
  const Player &me = *state.player;
  if (!me.weapon) return;
  const bool left = facingLeftAfterMove(me);
  for (const auto &c : state.characters) {
    if (c->kind < Player::EnemyKind || !alive(*c)) continue;
    const float dx = c->body->position.x - me.body->position.x;
    if (std::fabs(dx) > 750.0f || (dx < 0) != left || !inLine(me, *c)) continue;
    if (!lineClear(state, shotHeight(me), me.body->position.x, c->body->position.x)) continue;
    // Shots would hit a civilian first: hold fire unless the foe is close.
    if (std::fabs(dx) > 250.0f && civilianInTheWay(state, me, c->body->position.x)) {
      // Makes the next fight close in to 200 instead of about 400. That is inside the 250 above,
      // so the civilian no longer holds back the shot.
      blocked_ = true;
      return;
    }
    intent_.fire = true;
    return;
  }
}

// Returns false with the intent untouched when no reachable pack costs less than range, so the
// caller can go on to its next aim. Shooting continues on the way.
bool AutoPlayer::goForPack(PlayState &state, const Box &mine, float range) {
  const Player &me = *state.player;
  const int myFloor = floorOf(*me.body);
  const HealthPack *best = nullptr;
  float bestCost = range;
  for (const auto &pack : state.healthPacks) {
    const Box pb = boxOf(*pack);
    const int packFloor = floorBelow(pb);
    if (!reachable(myFloor, packFloor, me.humanBody, mine.halfWidth())) continue;
    const float cost =
        std::fabs(pack->position.x - me.body->position.x) + std::fabs(pack->position.y - me.body->position.y);
    if (cost < bestCost) {
      bestCost = cost;
      best = pack.get();
    }
  }
  if (!best) return false;
  goal = "health";
  navigate(me, mine, floorBelow(boxOf(*best)), best->position.x, 6.0f);
  fireIfInLine(state);
  return true;
}

const Player *AutoPlayer::replacementHost(const PlayState &state) const {
  const Player &me = *state.player;
  const int myFloor = floorOf(*me.body);
  const Player *best = nullptr;
  float bestCost = 700.0f;
  for (const auto &c : state.characters) {
    if (c->kind != Player::CivilianKind || !alive(*c) || c->body->health < 50) continue;
    const int theirFloor = floorOf(*c->body);
    if (!reachable(myFloor, theirFloor, true, 16.0f)) continue;
    const float cost = std::fabs(c->body->position.x - me.body->position.x);
    if (cost < bestCost) {
      bestCost = cost;
      best = c.get();
    }
  }
  return best;
}

// Works down a list of needs: a new host when this one is nearly spent, then health, then the
// fight. The slug must have more than 20 health to change hosts, because it is exposed in between.
void AutoPlayer::playHost(PlayState &state, const Box &mine) {
  Player &me = *state.player;
  const int host = me.body->health;
  const int slug = me.storedBody ? me.storedBody->health : 0;

  // A dying host: walk over to a fresh civilian and move into it.
  if (host <= 16 && slug > 20) {
    // Keep the civilian chosen while it can still be reached from here.
    const Player *next = replacement_.get();
    if (next && me.body->ground &&
        !reachable(floorOf(*me.body), floorOf(*next->body), true, mine.halfWidth()))
      next = nullptr;
    if (!next) next = replacementHost(state);
    if (!next) replacement_.reset();
    if (next && alive(*next) && next->kind == Player::CivilianKind) {
      // Kept beyond this frame so that playSlug makes for the same civilian once the slug is out.
      replacement_ = const_cast<Player *>(next)->ref();
      goal = "new host";
      if (debug)
        goal += " @" + std::to_string(static_cast<int>(next->body->position.x)) + " floors " +
                std::to_string(floorOf(*me.body)) + "->" + std::to_string(floorOf(*next->body));
      if (std::fabs(next->body->position.x - me.body->position.x) < 90.0f && me.body->ground) {
        intent_.latch = true; // leave the host; the slug then takes the next one
        prepareToLeave(state);
        return;
      }
      navigate(me, mine, floorOf(*next->body), next->body->position.x, 20.0f);
      fireIfInLine(state);
      return;
    }
  }

  // Goes by the sum, so a host at 70 with a slug at 25 looks for a pack; the next test does so for
  // a weak slug even when the host is at full health.
  if (host + slug <= 100 && goForPack(state, mine, 1600.0f)) return;
  if (slug < 40 && goForPack(state, mine, 1600.0f)) return;

  const Player *foe = nearestFoe(state, 1400.0f);
  if (!foe) foe = nearestFoe(state, std::numeric_limits<float>::max());
  if (!foe) {
    goal = "wait";
    return;
  }
  fight(state, mine, *foe);
}

void AutoPlayer::prepareToLeave(PlayState &state) {
  // The body left behind becomes a new civilian at the end of the list.
  abandoned_.reset();
  // The leaving takes effect after the controls are applied, so the body can be looked up no
  // sooner than the next call of control.
  pendingAbandon_ = true;
  (void)state;
}

// With a clear line it holds a shooting distance. Otherwise it closes in on a frozen foe, waits
// for a while beside a foe's higher floor, or goes over to that floor. The order matters, as the
// waiting place is useless against a foe that is frozen.
void AutoPlayer::fight(PlayState &state, const Box &mine, const Player &foe) {
  const Player &me = *state.player;
  const float x = me.body->position.x;
  const float dx = foe.body->position.x - x;
  const Box fb = boxOf(*foe.body);
  const bool boss = foe.kind == Player::BossKind;
  goal = boss ? "boss" : "agent";
  if (debug)
    goal += " @" + std::to_string(static_cast<int>(foe.body->position.x)) + "," +
            std::to_string(static_cast<int>(foe.body->position.y)) + " air" + std::to_string(air_.active) +
            std::to_string(air_.climb) + " to" + std::to_string(static_cast<int>(air_.to.left)) + "-" +
            std::to_string(static_cast<int>(air_.to.right)) + "/" +
            std::to_string(static_cast<int>(air_.to.top));

  const bool clear = lineClear(state, shotHeight(me), x, foe.body->position.x);
  // Feet within 30 of each other also count as in line, so a small step or a foe's jump does not
  // start a new route.
  if (clear && (inLine(me, foe) || (me.body->ground && std::fabs(fb.bottom - mine.bottom) < 30.0f))) {
    waitTime_ = 0.0f;
    goal += " in line";
    const float far = blocked_ ? 200.0f : boss ? 380.0f : 420.0f;
    // Used up here; fireIfInLine sets it again below if a civilian is still in the way.
    blocked_ = false;
    // Shots start beyond the body's edge: one standing on the foe misses it.
    if (std::fabs(dx) < 60.0f) backingOff_ = true;
    // Two limits keep it from flickering: backing off starts below 60 and lasts until the gap is
    // over 150, so at 100 it goes on if already begun.
    if (std::fabs(dx) > 150.0f) backingOff_ = false;
    if (backingOff_) {
      intent_.move = dx > 0 ? -1 : 1;
      intent_.travel = true;
      goal += " back off";
      return;
    }
    if (std::fabs(dx) > far) {
      intent_.move = dx > 0 ? 1 : -1;
      intent_.travel = true;
    } else if ((dx < 0) != me.body->flipped) {
      intent_.move = dx > 0 ? 1 : -1; // one step to turn round
    }
    fireIfInLine(state);
    return;
  }

  const int foeFloor = floorOf(*foe.body);
  const int myFloor = floorOf(*me.body);
  // A foe 1000 or more away stands frozen wherever it is: go closer.
  const bool frozen = me.distanceTo(foe) > 950.0f;
  const bool above = fb.bottom < mine.bottom - 30.0f;
  if (frozen) {
    navigate(me, mine, foeFloor, foe.body->position.x, 30.0f);
    fireIfInLine(state);
    return;
  }
  if (above && foeFloor >= 0 && waitTime_ < 8.0f) {
    // Agents come down to a player who is not above them: wait beside the
    // floor they stand on.
    waitTime_ += frameTime;
    goal += " above";
    const Floor &f = floors_[static_cast<std::size_t>(foeFloor)];
    // Waits 220 beyond the nearer end. For a floor from 400 to 700 and a player at 300, that is
    // 180.
    const float side = std::fabs(x - f.left) < std::fabs(x - f.right) ? f.left - 220.0f : f.right + 220.0f;
    navigate(me, mine, myFloor, side, 15.0f);
    if (intent_.move == 0 && (dx < 0) != me.body->flipped) intent_.move = dx > 0 ? 1 : -1;
    fireIfInLine(state);
    return;
  }
  goal += " go";
  // After 8 seconds of waiting the timer runs on while it goes over to the foe, and past 20 it
  // returns to 0. So about 12 seconds of approach pass before it may wait again.
  if (waitTime_ >= 8.0f) waitTime_ += frameTime;
  if (waitTime_ > 20.0f) waitTime_ = 0.0f;
  // Out of line or behind cover: go over to the foe's floor.
  const float stand = clear ? foe.body->position.x - (dx > 0 ? 250.0f : -250.0f) : foe.body->position.x;
  navigate(me, mine, foeFloor, stand, 30.0f);
  fireIfInLine(state);
}

// Serves one request from prepareToLeave and drops it whatever the outcome. It must run before
// other code reads the list's end as the body left behind, and it notes nothing if the player is
// still in a host.
void AutoPlayer::noteAbandonedHost(PlayState &state) {
  if (!pendingAbandon_) return;
  pendingAbandon_ = false;
  if (!state.player->humanBody && !state.characters.empty()) {
    Player &left = *state.characters.back();
    if (left.kind == Player::CivilianKind) abandoned_ = left.ref();
  }
}
} // namespace autoplay
