/*
 * Folds the won levels, then the lost one if set, into one record.
 */
#include "play/CampaignRun.h"

#include <algorithm>

RunRecord CampaignRun::total() const {
  RunRecord sum;
  std::vector<const LevelResult *> all;
  for (const LevelResult &level : levels) all.push_back(&level);
  if (lost) all.push_back(&*lost);
  for (const LevelResult *level : all) {
    const RunRecord &r = level->run;
    sum.score += r.score;
    sum.seconds += r.seconds;
    sum.agents += r.agents;
    sum.civilians += r.civilians;
    // Overwritten each time, so the last level in the list gives the date.
    sum.date = r.date;
    // The slowest speed stands for the run, never above a fresh record's default.
    sum.assists.game_speed = std::min(sum.assists.game_speed, r.assists.game_speed);
    sum.assists.invulnerable = sum.assists.invulnerable || r.assists.invulnerable;
    sum.assists.wide_leap = sum.assists.wide_leap || r.assists.wide_leap;
  }
  return sum;
}
