#include "game/LevelBrowser.h"

#include "engine/Databases.h"
#include "engine/Paths.h"
#include "engine/Translate.h"
#include "engine/Video.h"
#include "play/CampaignRun.h"
#include "play/LevelFile.h"
#include "play/PlayState.h"
#include "play/Progress.h"
#include "play/Records.h"

#include <iostream>
#include <utility>

using Zeni::Point2f;

namespace {

constexpr float rowLeft = 110.0f, rowRight = 690.0f, rowTop = 80.0f, rowHeight = 46.0f, rowGap = 8.0f;

} // namespace

LevelBrowser::Row::Row(const Point2f &ul, const Point2f &lr, LevelBrowser &browser, std::size_t index)
    : Zeni::Widget_Button(ul, lr), browser_(browser), index_(index) {}

void LevelBrowser::Row::on_accept() {
  browser_.choose(index_);
}

void LevelBrowser::Row::render() const {
  const Entry &entry = browser_.entries_[index_];
  Zeni::Video &video = Zeni::get_Video();
  video.render_rectangle(upper_left, lower_right,
                         is_hovered() && entry.enabled ? Zeni::get_Colors()["red"]
                                                       : Zeni::Color(0.85f, 0.17f, 0.17f, 0.2f));
  const Zeni::Font &font = Zeni::get_Fonts()["titleButton"];
  const float y = (upper_left.y + lower_right.y) / 2.0f - font.get_text_height() / 2.0f;
  const Zeni::Color grey(1.0f, 0.55f, 0.55f, 0.6f);
  font.render_text(entry.label, Point2f(upper_left.x + 14.0f, y), entry.enabled ? Zeni::Color() : grey);
  font.render_text(entry.detail, Point2f(lower_right.x - 14.0f, y),
                   entry.enabled ? Zeni::get_Colors()["yellow"] : grey, Zeni::Justify::Right);
}

LevelBrowser::LevelBrowser() : MenuScreen(Zeni::tr("Levels")) {
  setEntries(campaignEntries());
  const ProgressRead progress = readProgress();
  if (!progress.problem.empty()) {
    message = progress.problem;
    std::cerr << progress.problem << '\n';
  }
}

LevelBrowser::~LevelBrowser() = default;

std::vector<LevelBrowser::Entry> LevelBrowser::campaignEntries() {
  const int reached = readProgress().reached;
  std::vector<Entry> out;
  for (int level = 1; level <= PlayState::lastLevel; ++level) {
    Entry entry;
    const std::string name = readLevelFile(Zeni::level_read_path(level)).name;
    // TRANSLATORS: an entry of the level choice; {0} is the level's number, {1} its name; {1} as "Downtown";
    // fits 380 px in titleButton.
    entry.label = Zeni::fill(Zeni::tr("Level {0}: {1}"), {std::to_string(level), name});
    entry.enabled = level <= reached;
    if (entry.enabled) {
      const RecordsRead best = readRecords(levelTable(level));
      // TRANSLATORS: at the right of a level in the level choice; {0} as "12345"; fits 180 px in titleButton.
      entry.detail =
          best.runs.empty() ? "" : Zeni::fill(Zeni::tr("best {0}"), {std::to_string(best.runs[0].score)});
    } else {
      // TRANSLATORS: at the right of a level the player has not reached; fits 180 px in titleButton.
      entry.detail = Zeni::tr("not reached yet");
      // TRANSLATORS: {0} is the level before; fits 780 px in titleButton.
      entry.whyNot = Zeni::fill(Zeni::tr("Win level {0} to open this level."), {std::to_string(level - 1)});
    }
    entry.open = [level] {
      // The run ends back on the title menu, not here.
      Zeni::Gamestate self = Zeni::get_Game().pop_state();
      auto play = std::make_shared<PlayState>(level, 0);
      play->run = std::make_shared<CampaignRun>(level);
      Zeni::get_Game().push_state(play);
    };
    out.push_back(std::move(entry));
  }
  return out;
}

void LevelBrowser::setEntries(std::vector<Entry> entries) {
  entries_ = std::move(entries);
  if (entries_.size() > maxRows) entries_.resize(maxRows);
  rows_.clear();
  std::vector<Zeni::Widget_Button *> widgets;
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    const float top = rowTop + static_cast<float>(i) * (rowHeight + rowGap);
    rows_.push_back(
        std::make_unique<Row>(Point2f(rowLeft, top), Point2f(rowRight, top + rowHeight), *this, i));
    widgets.push_back(rows_.back().get());
  }
  setWidgets(widgets);
}

void LevelBrowser::choose(std::size_t index) {
  const Entry &entry = entries_[index];
  if (!entry.enabled) {
    message = entry.whyNot;
    return;
  }
  // The action may end this screen: it runs on a copy.
  const std::function<void()> open = entry.open;
  if (open) open();
}

void LevelBrowser::renderContent() {
  if (!message.empty()) drawLine(message, 470.0f, Zeni::get_Colors()["yellow"]);
}
