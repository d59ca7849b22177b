#include "game/RecordsScreen.h"

#include "engine/Databases.h"
#include "engine/Translate.h"
#include "engine/Video.h"
#include "play/FormatTime.h"
#include "play/PlayState.h"

#include <iostream>

using Zeni::Point2f;

namespace {

std::string tableName(std::size_t table) {
  return table < static_cast<std::size_t>(PlayState::lastLevel) ? levelTable(static_cast<int>(table) + 1)
                                                                : gameTable;
}

// The columns' left edges (the score and time right-aligned at theirs).
constexpr float placeX = 60.0f, scoreX = 200.0f, timeX = 290.0f, dateX = 315.0f, assistsX = 455.0f;
constexpr float tableTop = 150.0f, lineHeight = 30.0f;

} // namespace

RecordsScreen::RecordsScreen() : MenuScreen(Zeni::tr("Records")) {
  std::vector<Zeni::Widget_Button *> widgets;
  for (std::size_t i = 0; i < tableCount; ++i) {
    // TRANSLATORS: a tab of the records; {0} is a level's number; fits 170 px in titleButton.
    const std::string label = i < static_cast<std::size_t>(PlayState::lastLevel)
                                  ? Zeni::fill(Zeni::tr("Level {0}"), {std::to_string(i + 1)})
                                  // TRANSLATORS: a tab of the records: the game from level 1 to the end; fits
                                  // 170 px in titleButton.
                                  : Zeni::tr("Whole game");
    const float left = 40.0f + static_cast<float>(i) * 184.0f;
    tabs[i] = std::make_unique<Button>(Point2f(left, 62.0f), Point2f(left + 176.0f, 100.0f), label,
                                       [this, i] { showTable(i); });
    widgets.push_back(tabs[i].get());
  }
  setWidgets(widgets);
  showTable(0);
  if (!shown_.problem.empty()) std::cerr << shown_.problem << '\n';
}

RecordsScreen::~RecordsScreen() = default;

void RecordsScreen::showTable(std::size_t table) {
  table_ = table < tableCount ? table : 0;
  for (std::size_t i = 0; i < tableCount; ++i) tabs[i]->selected = i == table_;
  shown_ = readRecords(tableName(table_));
}

void RecordsScreen::on_key(const Zeni::Key_Event &event) {
  MenuScreen::on_key(event);
  // A tab shows its table as soon as the focus reaches it.
  for (std::size_t i = 0; i < tableCount; ++i)
    if (focus.focused() == tabs[i].get() && table_ != i) showTable(i);
}

void RecordsScreen::renderContent() {
  const Zeni::Font &font = Zeni::get_Fonts()["titleButton"];
  const Zeni::Color white, yellow = Zeni::get_Colors()["yellow"];
  const float headY = tableTop - 34.0f;
  // TRANSLATORS: a column heading of the records; fits 160 px in titleButton.
  font.render_text(Zeni::tr("Score"), Point2f(scoreX, headY), yellow, Zeni::Justify::Right);
  // TRANSLATORS: a column heading of the records; fits 90 px in titleButton.
  font.render_text(Zeni::tr("Time"), Point2f(timeX, headY), yellow, Zeni::Justify::Right);
  // TRANSLATORS: a column heading of the records; fits 130 px in titleButton.
  font.render_text(Zeni::tr("Date"), Point2f(dateX, headY), yellow);
  // TRANSLATORS: a column heading of the records; fits 260 px in titleButton.
  font.render_text(Zeni::tr("Assists"), Point2f(assistsX, headY), yellow);
  if (shown_.runs.empty()) {
    // TRANSLATORS: an empty table of records; fits 780 px in titleButton.
    drawLine(Zeni::tr("No runs yet. Win a level to set the first."), tableTop + 40.0f, white);
  }
  float y = tableTop;
  for (std::size_t i = 0; i < shown_.runs.size(); ++i, y += lineHeight) {
    const RunRecord &run = shown_.runs[i];
    Zeni::get_Video().render_rectangle(
        Point2f(placeX - 12.0f, y - 3.0f), Point2f(752.0f, y + lineHeight - 5.0f),
        i % 2 ? Zeni::Color(0.6f, 0.17f, 0.17f, 0.2f) : Zeni::Color(0.85f, 0.17f, 0.17f, 0.2f));
    const Zeni::Color colour = i == 0 ? Zeni::get_Colors()["green"] : white;
    font.render_text(std::to_string(i + 1) + ".", Point2f(placeX, y), colour);
    font.render_text(std::to_string(run.score), Point2f(scoreX, y), colour, Zeni::Justify::Right);
    font.render_text(formatTime(run.seconds), Point2f(timeX, y), colour, Zeni::Justify::Right);
    font.render_text(run.date, Point2f(dateX, y), colour);
    font.render_text(assistsText(run.assists), Point2f(assistsX, y), yellow);
  }
  if (!shown_.problem.empty()) drawLine(shown_.problem, 470.0f, Zeni::get_Colors()["red"]);
}
