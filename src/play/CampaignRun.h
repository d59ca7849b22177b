// One play of the campaign, from the level it began at ("Play": level 1,
// "Continue" or the level choice: a later one) to its end: what each level
// gave, carried from one level's play state to the next, and what the
// pictures between levels and at the end show. Owned by the play states of
// the run and the pictures that show it.
#pragma once

#include "play/Records.h"

#include <optional>
#include <vector>

struct LevelResult {
  int level = 1;
  RunRecord run;      // the level's own score and time
  RecordAdded record; // its place among the level's best
};

struct CampaignRun {
  explicit CampaignRun(int startLevel_ = 1) : startLevel(startLevel_) {}

  int startLevel;
  std::vector<LevelResult> levels; // the levels won, in order
  // The level lost, when the run ended so (its time counts in the total).
  std::optional<LevelResult> lost;
  // The whole game, when the run began at level 1 and won the last level.
  std::optional<RecordAdded> gameRecord;

  // The run so far as one record: the score carried to the end, every
  // level's time, agents and civilians, and every assist used.
  RunRecord total() const;
};
