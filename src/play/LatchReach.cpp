/*
 * Picks the civilian to latch onto in one pass over the characters; the shorter overload only
 * supplies the factor, looked up from the settings on each call.
 */
#include "play/LatchReach.h"

#include "engine/Preferences.h"

float latchReachFactorFor(const Player &searcher) {
  if (searcher.kind == Player::PlayerKind && Zeni::get_settings().assists.wide_leap)
    return wideLatchReachFactor;
  return latchReachFactor;
}

Player *latchTarget(const Player &searcher, const std::vector<std::unique_ptr<Player>> &characters) {
  return latchTarget(searcher, characters, latchReachFactorFor(searcher));
}

Player *latchTarget(const Player &searcher, const std::vector<std::unique_ptr<Player>> &characters,
                    float reachFactor) {
  Player *best = nullptr;
  // Also a cap: a civilian 60000 or farther away is not taken, however large the radii.
  float bestDistance = 60000.0f;
  for (const auto &candidate : characters) {
    if (candidate->kind != Player::CivilianKind || candidate->body->health <= 0) continue;
    if (candidate.get() == &searcher) continue;
    const float d = searcher.distanceTo(*candidate);
    // Radii 20 and 30 reach 75 at factor 1.5 and 125 at 2.5, so a civilian 100 away needs the
    // wider one.
    const float reach = reachFactor * (candidate->body->boundingRadius() + searcher.body->boundingRadius());
    if (d < bestDistance && d < reach) {
      best = candidate.get();
      bestDistance = d;
    }
  }
  // The list still owns the result, which dangles once that character is erased.
  return best;
}
