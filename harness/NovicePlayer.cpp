/*
 * Plays one frame per call of control() by building an intent and turning it into key states. A
 * leap in progress comes first, then a sign being tried, then the slug's or the host's play.
 * Whichever runs fills intent_, and watchProgress() follows, because it judges the movement chosen
 * and may add a jump or begin a trial for later frames. Timers advance by a fixed step per call,
 * so control() has to be called once per 16 ms frame.
 */
#include "harness/NovicePlayer.h"

#include "harness/AutoPlayer.h"
#include "play/LevelScene.h"
#include "play/PlayMarks.h"
#include "play/PlayState.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace autoplay {

namespace {

constexpr float frameTime = 0.016f;

// Guards the later reads of position and size: a character may have no body.
bool alive(const Player &c) {
  return c.body && c.body->health > 0;
}

// y grows downwards, so a smaller result means feet that stand higher.
float bottomOf(const Player &c) {
  return c.body->position.y + c.body->size.y / 2.0f;
}

// The {word} keys of a sign's text, in the order they are named.
std::vector<std::string> keysOf(const std::string &text) {
  // "Press {left}, then {jump}" gives left and jump; a brace that is not closed ends the scan and
  // keeps the keys found before it.
  std::vector<std::string> keys;
  std::size_t at = 0;
  while ((at = text.find('{', at)) != std::string::npos) {
    const std::size_t end = text.find('}', at);
    if (end == std::string::npos) break;
    keys.push_back(text.substr(at + 1, end - at - 1));
    at = end + 1;
  }
  return keys;
}

} // namespace

void NovicePlayer::control(PlayState &state) {
  Player &me = *state.player;
  // Has to precede countEvents(), which would otherwise compare this level's packs with the last
  // level's.
  if (&state != state_) startLevel(state);
  countEvents(state);
  intent_ = Intent{};
  viewTopLeft_ = state.viewTopLeft;
  viewBottomRight_ = state.viewBottomRight;
  if (viewBottomRight_.x <= viewTopLeft_.x) {
    // Before the first frame has placed the camera.
    viewTopLeft_ = me.body->position - Vector2(400.0f, 300.0f);
    viewBottomRight_ = me.body->position + Vector2(400.0f, 300.0f);
  }
  if (packGivenUpTime_ > 0.0f) {
    packGivenUpTime_ -= frameTime;
    if (packGivenUpTime_ <= 0.0f) packGivenUp_ = nullptr;
  }
  if (turnedBackTime_ > 0.0f) {
    turnedBackTime_ -= frameTime;
    if (turnedBackTime_ <= 0.0f) direction_ = 1;
  }

  if (me.leapTarget) {
    goal = "leap";
  } else if (!trial_.keys.empty() || trial_.timeLeft > 0.0f) {
    goal = "try the sign";
    // Once the keys run out the trial is dropped and this frame has no movement, which also
    // restarts the stuck timer in watchProgress().
    if (!tryNextKey(me)) trial_ = Trial{};
  } else if (!me.humanBody) {
    playSlug(state);
  } else {
    playHost(state);
  }
  watchProgress(state);

  // All seven controls are rewritten each frame, so a key stays down only while the intent repeats
  // it.
  me.controls[Player::Left] = intent_.move < 0;
  me.controls[Player::Right] = intent_.move > 0;
  me.controls[Player::Up] = false;
  me.controls[Player::Down] = false;
  me.controls[Player::Jump] = intent_.jump;
  me.controls[Player::Fire] = intent_.fire;
  me.controls[Player::Latch] = intent_.latch;
}

void NovicePlayer::startLevel(PlayState &state) {
  state_ = &state;
  // Starting from the present host and pack count keeps what the level begins with from counting
  // as an event.
  wasInHost_ = state.player->humanBody;
  packsSeen_ = state.healthPacks.size();
  packSought_ = packGivenUp_ = nullptr;
  packTime_ = packGivenUpTime_ = 0.0f;
  trial_ = Trial{};
  markedTime_ = 0.0f;
  lastX_ = anchorX_ = state.player->body->position.x;
  blockedTime_ = anchorTime_ = 0.0f;
  direction_ = 1;
  turnedBackTime_ = 0.0f;
}

void NovicePlayer::countEvents(const PlayState &state) {
  const bool inHost = state.player->humanBody;
  // Counts only the change from slug to host, so staying in a host adds nothing.
  if (inHost && !wasInHost_) ++hostChanges;
  wasInHost_ = inHost;
  if (state.healthPacks.size() < packsSeen_)
    healthPacksTaken += static_cast<int>(packsSeen_ - state.healthPacks.size());
  packsSeen_ = state.healthPacks.size();
}

bool NovicePlayer::visible(const Vector2 &p) const {
  return p.x > viewTopLeft_.x && p.x < viewBottomRight_.x && p.y > viewTopLeft_.y && p.y < viewBottomRight_.y;
}

void NovicePlayer::walkTo(const Player &me, const Vector2 &at, float tolerance) {
  const float dx = at.x - me.body->position.x;
  // The dead band stops it from swinging to and fro over the goal: with a tolerance of 6, dx = 5
  // stands still and dx = 7 walks right.
  intent_.move = dx > tolerance ? 1 : dx < -tolerance ? -1 : 0;
}

void NovicePlayer::playSlug(const PlayState &state) {
  const Player &me = *state.player;
  if (markedLeapTarget(state)) {
    markedTime_ += frameTime;
    goal = "latch";
    // At 0.016 s a frame the 16th marked frame reaches 0.256 s and presses latch for that frame
    // alone. The timer then restarts, so a mark that persists gets another press 16 frames later.
    // Until then it keeps walking.
    if (markedTime_ >= reactionTime) {
      intent_.latch = true;
      markedTime_ = 0.0f;
      return;
    }
  } else {
    markedTime_ = 0.0f;
  }
  if (me.body->health * 2 < me.body->maxHealth && fetchPack(state)) return;
  const Player *nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (const auto &c : state.characters) {
    if (c->kind != Player::CivilianKind || !alive(*c) || !visible(c->body->position)) continue;
    const Vector2 d = c->body->position - me.body->position;
    const float distance = std::sqrt(d.x * d.x + d.y * d.y);
    if (distance < best) {
      best = distance;
      nearest = c.get();
    }
  }
  if (!nearest) {
    goal = "look for a civilian";
    intent_.move = direction_;
    return;
  }
  if (goal != "latch") goal = "civilian";
  walkTo(me, nearest->body->position, 6.0f);
  // Feet are compared rather than centres, so bodies of different height on one floor count as
  // level. With its own feet at 450, a civilian's at 400 are worth a jump, at 420 not.
  const float dx = std::fabs(nearest->body->position.x - me.body->position.x);
  // It stands higher up: jump up to it.
  if (bottomOf(*nearest) < bottomOf(me) - 40.0f && dx < 160.0f) jumpUpTo(state, nearest->body->position);
}

// False means that no pack is being fetched and the intent is untouched, so the caller goes on to
// its next choice.
bool NovicePlayer::fetchPack(const PlayState &state) {
  const Player &me = *state.player;
  const HealthPack *nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (const auto &pack : state.healthPacks) {
    if (!visible(pack->position) || pack.get() == packGivenUp_) continue;
    const float d = std::fabs(pack->position.x - me.body->position.x);
    if (d < best) {
      best = d;
      nearest = pack.get();
    }
  }
  if (!nearest) return false;
  // One it has tried to reach for a long while is left alone for a while.
  if (nearest != packSought_) {
    // Packs are remembered by address and only compared, never read through, so one that has since
    // been taken does no harm here. A change of nearest pack restarts the ten seconds.
    packSought_ = nearest;
    packTime_ = 0.0f;
  }
  packTime_ += frameTime;
  if (packTime_ > 10.0f) {
    packGivenUp_ = nearest;
    packGivenUpTime_ = 30.0f;
    packSought_ = nullptr;
    return false;
  }
  goal = "health";
  walkTo(me, nearest->position, 4.0f);
  if (nearest->position.y < bottomOf(me) - 80.0f && best < 160.0f) jumpUpTo(state, nearest->position);
  return true;
}

void NovicePlayer::jumpUpTo(const PlayState &state, const Vector2 &at) {
  const Player &me = *state.player;
  const SpriteObject &body = *me.body;
  // A body 48 wide gives 14 pixels to either side of its centre.
  const float half = body.size.x / 4.0f + 2.0f; // about the collision shape's half width
  const float top = body.position.y - body.size.y / 2.0f;
  for (const auto &platform : state.platforms) {
    if (platform->size.y > 10000.0f) continue; // a side wall
    const Box b = boxOf(*platform);
    // Only a platform that overlaps the body sideways and whose underside is at most 360 pixels
    // above the head counts as overhead.
    if (b.right < body.position.x - half || b.left > body.position.x + half) continue;
    if (b.bottom > top + 1.0f || b.bottom < top - 360.0f) continue;
    // Out from under it, on the side nearer the goal.
    const bool leftSide = std::fabs(at.x - b.left) < std::fabs(at.x - b.right);
    // For a platform from 100 to 300 and a goal at 250, the right edge is 50 away and the left
    // 150, so it steps right. The jump waits for a later frame, when nothing is overhead.
    intent_.move = leftSide ? -1 : 1;
    return;
  }
  walkTo(me, at, 4.0f);
  if (body.ground) intent_.jump = true;
}

void NovicePlayer::playHost(const PlayState &state) {
  const Player &me = *state.player;
  const float x = me.body->position.x;
  const Player *foe = nullptr;
  float best = std::numeric_limits<float>::max();
  for (const auto &c : state.characters) {
    // Relies on the order of the kinds: those from EnemyKind upwards are taken as foes.
    if (c->kind < Player::EnemyKind || !alive(*c) || !visible(c->body->position)) continue;
    const float d = std::fabs(c->body->position.x - x);
    if (d < best) {
      best = d;
      foe = c.get();
    }
  }
  if (foe && inLine(me, *foe) && shotsStopped(state, *foe)) {
    // Its shots end on something in between: go round it.
    goal = "go round the cover";
    // Walking into the cover is intended: once it blocks the way, watchProgress() adds the jump.
    walkTo(me, foe->body->position, 20.0f);
    return;
  }
  if (foe && inLine(me, *foe)) {
    goal = foe->kind == Player::BossKind ? "shoot the boss" : "shoot";
    // Too near, facing wrong and too far are tested in that order; between 70 and 450 pixels and
    // facing the foe, it stands and fires.
    const float dx = foe->body->position.x - x;
    const bool facingLeft = me.body->flipped;
    if (std::fabs(dx) < 70.0f)
      intent_.move = dx < 0.0f ? 1 : -1; // standing in it, the shots fly past: step away
    else if ((dx < 0.0f) != facingLeft)
      intent_.move = dx < 0.0f ? -1 : 1; // turn round to it
    else if (std::fabs(dx) > 450.0f)
      intent_.move = dx < 0.0f ? -1 : 1; // closer, to hit it
    // Fire is down on every second frame, giving separate presses instead of one held key.
    firePhase_ = (firePhase_ + 1) % 2;
    intent_.fire = firePhase_ == 0;
    return;
  }
  const int host = me.body->health;
  const int slug = me.storedBody ? me.storedBody->health : 0;
  // Host and stored slug are pooled: with maxima of 100 and 70, a combined 84 sends it for a pack
  // and 85 does not.
  const int most = me.body->maxHealth + (me.storedBody ? me.storedBody->maxHealth : 0);
  if ((host + slug) * 2 < most && fetchPack(state)) return;
  if (foe && foe->kind == Player::BossKind && best < 500.0f) {
    // A big one, not in line: keep some room and face it, no walking into it.
    goal = "watch the boss";
    // From 220 pixels outwards it moves only to turn round, and otherwise stands still.
    const float dx = foe->body->position.x - x;
    if (std::fabs(dx) < 220.0f)
      intent_.move = dx < 0.0f ? 1 : -1;
    else if ((dx < 0.0f) != me.body->flipped)
      intent_.move = dx < 0.0f ? -1 : 1;
    return;
  }
  if (foe && bottomOf(*foe) < bottomOf(me) - 40.0f && best < 250.0f) {
    // It stands higher: jump up to get level with it.
    goal = "jump to the agent";
    jumpUpTo(state, foe->body->position);
    return;
  }
  goal = "walk on";
  intent_.move = direction_;
}

bool NovicePlayer::shotsStopped(const PlayState &state, const Player &foe) const {
  const Player &me = *state.player;
  // Shots are taken to fly level, so one height serves for the whole span between the two.
  const float y = shotHeight(me);
  const float lo = std::min(me.body->position.x, foe.body->position.x);
  const float hi = std::max(me.body->position.x, foe.body->position.x);
  for (const auto &platform : state.platforms) {
    if (platform->size.y > 10000.0f) continue; // a side wall
    const Box b = boxOf(*platform);
    if (b.right > lo && b.left < hi && y > b.top && y < b.bottom) return true;
  }
  return false;
}

void NovicePlayer::watchProgress(const PlayState &state) {
  const Player &me = *state.player;
  const float x = me.body->position.x;
  // Pressed against something while walking: tap jump.
  if (intent_.move != 0 && std::fabs(x - lastX_) < 0.5f && me.body->ground) {
    // The tenth blocked frame in a row passes 0.15 s and taps jump; the count then starts again.
    blockedTime_ += frameTime;
    if (blockedTime_ > 0.15f) {
      intent_.jump = true;
      blockedTime_ = 0.0f;
    }
  } else {
    blockedTime_ = 0.0f;
  }
  lastX_ = x;
  if (std::fabs(x - anchorX_) > 80.0f || intent_.move == 0 || me.leapTarget) {
    // The anchor follows after 80 pixels, or when it stands still or leaps, so only unbroken
    // walking near one spot counts as stuck.
    anchorX_ = x;
    anchorTime_ = 0.0f;
    return;
  }
  anchorTime_ += frameTime;
  if (anchorTime_ < stuckTime || !trial_.keys.empty()) return;
  anchorTime_ = 0.0f;
  // Stuck: read the nearest sign and do what it says; with none, turn back.
  const Sign *sign = nearestSign(state);
  // Recorded whether or not a sign is in sight, so that places without help show up too.
  stuck.push_back({x, me.body->position.y, sign != nullptr});
  if (sign) {
    trial_ = Trial{};
    trial_.keys = keysOf(sign->text);
    trial_.direction = intent_.move;
  }
  if (trial_.keys.empty()) {
    // A sign that names no keys ends here as well. control() restores the way right when the time
    // is up.
    direction_ = -direction_;
    turnedBackTime_ = 15.0f;
  }
}

bool NovicePlayer::tryNextKey(const Player &me) {
  // Takes up the next key when the last one's time is over: {left}{jump} walks left for about 4 s,
  // then jumps once and keeps walking left for about 1.5 s.
  if (trial_.timeLeft <= 0.0f) {
    if (trial_.next >= trial_.keys.size()) return false;
    const std::string &key = trial_.keys[trial_.next++];
    trial_.timeLeft = key == "left" || key == "right" ? 4.0f : 1.5f;
    if (key == "left" || key == "right") {
      // Told which way to go: it keeps going that way for a while.
      trial_.direction = key == "left" ? -1 : 1;
      direction_ = trial_.direction;
      turnedBackTime_ = 15.0f;
    }
    // Latch and jump are pressed only on the frame their key is taken up, while fire is tapped
    // throughout its time.
    if (key == "latch") intent_.latch = true;
    if (key == "jump" && me.body->ground) intent_.jump = true;
    goal = "try " + key;
  }
  trial_.timeLeft -= frameTime;
  intent_.move = trial_.direction;
  // next is at least 1 here, since time is left only after a key was taken.
  const std::string &current = trial_.keys[trial_.next - 1];
  if (current == "fire") {
    firePhase_ = (firePhase_ + 1) % 2;
    intent_.fire = firePhase_ == 0;
  }
  return true;
}

const Sign *NovicePlayer::nearestSign(const PlayState &state) const {
  const Sign *nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (const Sign &sign : state.scene.signs) {
    if (!visible(sign.position)) continue;
    // Nearest by horizontal distance alone; null when no sign is in view.
    const float d = std::fabs(sign.position.x - state.player->body->position.x);
    if (d < best) {
      best = d;
      nearest = &sign;
    }
  }
  return nearest;
}

} // namespace autoplay
