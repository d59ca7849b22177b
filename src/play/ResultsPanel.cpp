#include "play/ResultsPanel.h"

#include "engine/Databases.h"
#include "engine/Translate.h"
#include "engine/Video.h"
#include "play/FormatTime.h"

#include <vector>

using Zeni::Point2f;

namespace {

struct Line {
  std::string label;
  std::string value;
  Zeni::Color colour; // of a line without a value
};

constexpr float panelLeft = 160.0f, panelRight = 640.0f, lineHeight = 27.0f;

// A dark panel from top holding the lines: label left in white, value right
// in yellow; a line without a value centred in its own colour.
void drawPanel(float top, const std::vector<Line> &lines, float left = panelLeft, float right = panelRight) {
  const Zeni::Font &font = Zeni::get_Fonts()["titleButton"];
  const float bottom = top + 14.0f + lineHeight * static_cast<float>(lines.size());
  Zeni::get_Video().render_rectangle(Point2f(left, top), Point2f(right, bottom),
                                     Zeni::Color(0.72f, 0.04f, 0.04f, 0.08f));
  const Zeni::Color yellow = Zeni::get_Colors()["yellow"];
  float y = top + 8.0f;
  for (const Line &line : lines) {
    if (line.value.empty()) {
      font.render_text(line.label, Point2f(400.0f, y), line.colour, Zeni::Justify::Center);
    } else {
      font.render_text(line.label, Point2f(left + 16.0f, y), Zeni::Color());
      font.render_text(line.value, Point2f(right - 16.0f, y), yellow, Zeni::Justify::Right);
    }
    y += lineHeight;
  }
}

// Where the run stands among the table's best, as a line.
std::optional<Line> standing(const RecordAdded &added, bool game) {
  if (!added.error.empty())
    // TRANSLATORS: {0} is why the records file could not be written; {0} as "the file is read-only"; fits 450
    // px in titleButton.
    return Line{Zeni::fill(Zeni::tr("Not recorded: {0}"), {added.error}), "", Zeni::get_Colors()["red"]};
  if (!added.rank) return std::nullopt;
  if (*added.rank == 0)
    return Line{game ? Zeni::tr("A new best game!")
                     // TRANSLATORS: fits 450 px in titleButton.
                     : Zeni::tr("A new best for this level!"),
                "", Zeni::get_Colors()["green"]};
  // TRANSLATORS: the run's place among the ten best; {0} as "10"; fits 450 px in titleButton.
  return Line{Zeni::fill(Zeni::tr("Number {0} of the ten best"), {std::to_string(*added.rank + 1)}), "",
              Zeni::Color()};
}

void addAssists(std::vector<Line> &lines, const Zeni::Assists &assists) {
  const std::string text = assistsText(assists);
  // TRANSLATORS: followed by the assists a run was played with ("75 % speed, invulnerable"); fits 120 px in
  // titleButton.
  if (!text.empty()) lines.push_back({Zeni::tr("Assists"), text, {}});
}

} // namespace

void drawLevelResults(const CampaignRun &run, const std::string &saveProblem) {
  if (run.levels.empty()) return;
  const LevelResult &level = run.levels.back();
  const RunRecord &r = level.run;
  std::vector<Line> lines = {
      // TRANSLATORS: a row of the results of a won level, its value at the right; fits 280 px in titleButton.
      {Zeni::tr("Level score"), std::to_string(r.score), {}},
      // TRANSLATORS: a row of the results, its value at the right; fits 280 px in titleButton.
      {Zeni::tr("Time"), formatTime(r.seconds), {}},
      // TRANSLATORS: a row of the results, its value at the right; fits 280 px in titleButton.
      {Zeni::tr("Agents defeated"), std::to_string(r.agents), {}},
      // TRANSLATORS: a row of the results, its value at the right; fits 280 px in titleButton.
      {Zeni::tr("Civilians hurt"), std::to_string(r.civilians), {}},
  };
  addAssists(lines, r.assists);
  if (const std::optional<Line> line = standing(level.record, false)) {
    lines.push_back(*line);
  }
  if (level.record.rank != std::optional<std::size_t>(0) && level.record.bestBefore)
    // TRANSLATORS: a row of the results: the level's best score before; fits 280 px in titleButton.
    lines.push_back({Zeni::tr("Best so far"), std::to_string(level.record.bestBefore->score), {}});
  if (!saveProblem.empty())
    // TRANSLATORS: {0} is why the progress could not be saved; {0} as "the file is read-only"; fits 450 px in
    // titleButton.
    lines.push_back(
        {Zeni::fill(Zeni::tr("Progress not kept: {0}"), {saveProblem}), "", Zeni::get_Colors()["red"]});
  drawPanel(186.0f, lines);
}

void drawRunTotals(const CampaignRun &run, bool won) {
  const RunRecord total = run.total();
  if (!won) {
    // The lost game's picture has its figures high up: one line, above them.
    // TRANSLATORS: the totals of a lost game; {0} as "-12345"; {1} as "59:59"; {2} as "2"; fits 660 px in
    // titleButton.
    drawPanel(186.0f,
              {{Zeni::fill(Zeni::tr("Total score {0}    Time {1}    Levels won {2}"),
                           {std::to_string(total.score), formatTime(total.seconds),
                            std::to_string(run.levels.size())}),
                "",
                {}}},
              60.0f, 740.0f);
    return;
  }
  std::vector<Line> lines = {
      // TRANSLATORS: a row of the totals at the end of the game, its value at the right; fits 280 px in
      // titleButton.
      {Zeni::tr("Total score"), std::to_string(total.score), {}},
      // TRANSLATORS: a row of the totals, its value at the right; fits 280 px in titleButton.
      {Zeni::tr("Total time"), formatTime(total.seconds), {}},
      // TRANSLATORS: a row of the totals, its value at the right; fits 280 px in titleButton.
      {Zeni::tr("Agents defeated"), std::to_string(total.agents), {}},
      {Zeni::tr("Civilians hurt"), std::to_string(total.civilians), {}},
  };
  addAssists(lines, total.assists);
  if (run.gameRecord) {
    if (const std::optional<Line> line = standing(*run.gameRecord, true)) lines.push_back(*line);
  } else if (run.startLevel > 1) {
    // TRANSLATORS: why a won game is not among the records; fits 450 px in titleButton.
    lines.push_back({Zeni::tr("Begun later: not a whole game"), "", Zeni::Color()});
  }
  drawPanel(196.0f, lines);
}
