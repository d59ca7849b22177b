// The figures drawn on the pictures between levels and at the end of the
// game, in the band between their words and their scene: a won level's
// score, time, agents defeated and civilians hurt and how it stands among
// the level's best; the whole run's totals when the game is won or lost.
// Window pixels, y down, over an 800 x 600 picture.
#pragma once

#include "play/CampaignRun.h"

#include <string>

// The last level won of the run ("LevelComplete"); saveProblem: why the
// progress could not be kept, if it could not.
void drawLevelResults(const CampaignRun &run, const std::string &saveProblem);
// The totals ("YouWin" when won, "Lose" when not).
void drawRunTotals(const CampaignRun &run, bool won);
