#include "game/LevelBrowser.h"

#include "editor/EditorNotices.h"
#include "editor/LevelEditor.h"
#include "engine/Databases.h"
#include "engine/Error.h"
#include "engine/Files.h"
#include "engine/Paths.h"
#include "engine/Timer.h"
#include "engine/Translate.h"
#include "engine/Video.h"
#include "game/TitleState.h"
#include "play/CampaignRun.h"
#include "play/FormatTime.h"
#include "play/LevelFile.h"
#include "play/PlayState.h"
#include "play/Progress.h"
#include "play/Records.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <iostream>
#include <system_error>
#include <utility>

using Zeni::Point2f;
namespace fs = std::filesystem;

namespace {

constexpr float rowLeft = 60.0f, rowRight = 740.0f, rowTop = 66.0f, rowHeight = 38.0f, rowGap = 5.0f;
constexpr float editWidth = 90.0f, editGap = 6.0f;
constexpr float messageTop = 418.0f, problemsTop = 468.0f;
constexpr std::size_t shownProblemLines = 3;

float slotTop(std::size_t slot) {
  return rowTop + static_cast<float>(slot) * (rowHeight + rowGap);
}

const Zeni::Color &yellow() {
  return Zeni::get_Colors()["yellow"];
}

} // namespace

// ------------------------------------------------------------------ rows

LevelBrowser::Row::Row(const Point2f &ul, const Point2f &lr, LevelBrowser &browser, std::size_t slot)
    : Zeni::Widget_Button(ul, lr), browser_(browser), slot_(slot) {}

const LevelBrowser::Entry *LevelBrowser::Row::entry() const {
  const std::size_t index = browser_.offset_ + slot_;
  return index < browser_.entries_.size() ? &browser_.entries_[index] : nullptr;
}

void LevelBrowser::Row::on_accept() {
  // Choosing may change the page or end the screen: it runs once this
  // button is done with the event.
  LevelBrowser &browser = browser_;
  const std::size_t index = browser_.offset_ + slot_;
  browser.pending_ = [&browser, index] { browser.choose(index); };
}

void LevelBrowser::Row::render() const {
  const Entry *shown = entry();
  if (!shown) return;
  Zeni::Video &video = Zeni::get_Video();
  video.render_rectangle(upper_left, lower_right,
                         is_hovered() && shown->enabled ? Zeni::get_Colors()["red"]
                                                        : Zeni::Color(0.85f, 0.17f, 0.17f, 0.2f));
  const Zeni::Font &font = Zeni::get_Fonts()["titleButton"];
  const float y = (upper_left.y + lower_right.y) / 2.0f - font.get_text_height() / 2.0f;
  const Zeni::Color grey(1.0f, 0.55f, 0.55f, 0.6f);
  font.render_text(shown->label, Point2f(upper_left.x + 14.0f, y), shown->enabled ? Zeni::Color() : grey);
  font.render_text(shown->detail, Point2f(lower_right.x - 14.0f, y), shown->enabled ? yellow() : grey,
                   Zeni::Justify::Right);
}

LevelBrowser::Edit_Button::Edit_Button(const Point2f &ul, const Point2f &lr, LevelBrowser &browser,
                                       std::size_t slot)
    : Zeni::Widget_Button(ul, lr), browser_(browser), slot_(slot) {}

void LevelBrowser::Edit_Button::on_accept() {
  LevelBrowser &browser = browser_;
  const std::size_t index = browser_.offset_ + slot_;
  browser.pending_ = [&browser, index] { browser.edit(index); };
}

void LevelBrowser::Edit_Button::render() const {
  Zeni::Video &video = Zeni::get_Video();
  video.render_rectangle(upper_left, lower_right,
                         is_hovered() ? Zeni::get_Colors()["red"] : Zeni::Color(0.85f, 0.25f, 0.25f, 0.3f));
  const Zeni::Font &font = Zeni::get_Fonts()["titleButton"];
  // TRANSLATORS: a button beside a level in the level choice; fits 80 px in titleButton.
  font.render_text(Zeni::tr("Edit"),
                   Point2f((upper_left.x + lower_right.x) / 2.0f,
                           (upper_left.y + lower_right.y) / 2.0f - font.get_text_height() / 2.0f),
                   Zeni::Color(), Zeni::Justify::Center);
}

// ------------------------------------------------------------------ screen

LevelBrowser::LevelBrowser()
    : MenuScreen(Zeni::tr("Levels")), firstHeading_(heading),
      // TRANSLATORS: a button of the level choice; fits 190 px in titleButton.
      newLevelButton(Point2f(105.0f, 540.0f), Point2f(305.0f, 585.0f), Zeni::tr("New level"),
                     [this] { pending_ = [this] { startNewLevel(); }; }),
      // TRANSLATORS: a button of the level choice; fits 190 px in titleButton.
      newPackButton(Point2f(495.0f, 540.0f), Point2f(695.0f, 585.0f), Zeni::tr("New pack"),
                    [this] { pending_ = [this] { startNewPack(); }; }),
      lender_(Zeni::get_Game().top_state()) {
  for (std::size_t slot = 0; slot < maxRows; ++slot) {
    const float top = slotTop(slot);
    rows_.push_back(std::make_unique<Row>(
        Point2f(rowLeft, top), Point2f(rowRight - editWidth - editGap, top + rowHeight), *this, slot));
    editButtons_.push_back(std::make_unique<Edit_Button>(Point2f(rowRight - editWidth, top),
                                                         Point2f(rowRight, top + rowHeight), *this, slot));
  }
  showFirstPage();
  const ProgressRead progress = readProgress();
  if (!progress.problem.empty()) {
    message = progress.problem;
    std::cerr << progress.problem << '\n';
  }
}

LevelBrowser::LevelBrowser(std::weak_ptr<LevelEditor> editor) : LevelBrowser() {
  editor_ = std::move(editor);
  forEditor_ = true;
  // TRANSLATORS: the heading of the level choice opened from the editor (Ctrl+O); fits 760 px in gameInfo.
  firstHeading_ = Zeni::tr("Edit another level");
  showFirstPage();
}

LevelBrowser::~LevelBrowser() {
  if (asking_ != Asking::Nothing) Zeni::stop_text_input();
}

std::vector<LevelBrowser::Entry> LevelBrowser::campaignEntries() {
  const int reached = readProgress().reached;
  std::vector<Entry> out;
  for (int level = 1; level <= PlayState::lastLevel; ++level) {
    Entry entry;
    const std::string name = campaignLevelName(readLevelFile(Zeni::level_read_path(level)).name);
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

LevelBrowser::Entry LevelBrowser::levelEntry(const LevelEntry &level, bool inPack) {
  Entry entry;
  entry.label = level.name;
  entry.detail = fs::path(level.path).filename().string();
  const std::string file = level.path;
  if (forEditor_) {
    entry.open = [this, file] { editFile(file); };
  } else {
    entry.open = [this, file, inPack] {
      play(file, inPack ? levelsAfter(file) : std::vector<std::string>{});
    };
    entry.edit = [this, file] { editFile(file); };
  }
  return entry;
}

std::vector<LevelBrowser::Entry> LevelBrowser::levelEntries(const std::vector<LevelEntry> &levels,
                                                            bool inPack) {
  std::vector<Entry> out;
  for (const LevelEntry &level : levels) out.push_back(levelEntry(level, inPack));
  return out;
}

void LevelBrowser::showFirstPage() {
  page_ = "first";
  heading = firstHeading_;
  problems.clear();
  std::vector<Entry> entries = campaignEntries();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const int number = static_cast<int>(i) + 1;
    if (forEditor_) {
      // Any level may be edited, reached or not.
      entries[i].enabled = true;
      entries[i].detail.clear();
      entries[i].open = [this, number] { editCampaign(number); };
    } else {
      entries[i].edit = [this, number] { editCampaign(number); };
    }
  }
  const LevelLibrary library = readLevelLibrary();
  Entry own;
  // TRANSLATORS: an entry of the level choice: the player's own levels; fits 380 px in titleButton.
  own.label = Zeni::tr("My levels");
  // TRANSLATORS: at the right of a shelf of levels; fits 180 px in titleButton.
  own.detail = Zeni::fill(Zeni::trn("{0} level", "{0} levels", library.own.size()),
                          {std::to_string(library.own.size())});
  own.open = [this] { showOwnLevels(); };
  entries.push_back(std::move(own));
  for (const LevelPack &pack : library.packs) {
    Entry entry;
    entry.label = pack.author.empty() ? pack.name
                                      // TRANSLATORS: a pack in the level choice; {0} its name, {1} its
                                      // author; fits 420 px in titleButton.
                                      : Zeni::fill(Zeni::tr("{0}, by {1}"), {pack.name, pack.author});
    entry.detail = Zeni::fill(Zeni::trn("{0} level", "{0} levels", pack.levels.size()),
                              {std::to_string(pack.levels.size())});
    if (!pack.problems.empty()) entry.detail += " (!)";
    const std::string folder = pack.folder;
    entry.open = [this, folder] { showPack(folder); };
    entries.push_back(std::move(entry));
  }
  problems = library.problems;
  setEntries(std::move(entries));
}

void LevelBrowser::showOwnLevels() {
  page_ = "own";
  heading = Zeni::tr("My levels");
  const LevelLibrary library = readLevelLibrary();
  problems = library.problems;
  message.clear();
  setEntries(levelEntries(library.own, false));
  if (entries_.empty())
    // TRANSLATORS: on the page of the player's own levels while there are none.
    message = Zeni::tr("None yet: New level makes one.");
}

void LevelBrowser::showPack(const std::string &folder) {
  page_ = folder;
  const LevelPack pack = readPack(folder);
  // The heading names the pack: its files go by their own names.
  problems.clear();
  const std::string inFolder = "\"" + (fs::path(folder) / "").string();
  for (std::string problem : pack.problems) {
    if (problem.rfind(inFolder, 0) == 0) problem = "\"" + problem.substr(inFolder.size());
    problems.push_back(problem);
  }
  message.clear();
  heading = pack.author.empty() ? pack.name : Zeni::fill(Zeni::tr("{0}, by {1}"), {pack.name, pack.author});
  setEntries(levelEntries(pack.levels, true));
}

void LevelBrowser::showDropped(const std::string &path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    showPack(path);
    if (!isPackFolder(path) && entries_.empty()) {
      // TRANSLATORS: {0} is a folder dropped on the window.
      message = Zeni::fill(Zeni::tr("{0} holds no level."), {Zeni::quoted(path)});
    }
    return;
  }
  Zeni::Open_Failure failure;
  Zeni::File_Descriptor fd = Zeni::open_regular_file(path, failure);
  if (!fd) {
    // TRANSLATORS: {0} is a file, {1} why it cannot be opened.
    message = Zeni::fill(Zeni::tr("Cannot open {0}: {1}"), {Zeni::quoted(path), failure.why});
    return;
  }
  if (fs::path(path).extension() != ".txt") {
    message = Zeni::fill(Zeni::tr("{0} is not a level file (those end in .txt)."), {Zeni::quoted(path)});
    return;
  }
  page_ = path;
  droppedPath_ = path;
  problems.clear();
  message.clear();
  heading = fs::path(path).filename().string();
  const std::string folder = fs::path(path).parent_path().string();
  setEntries({levelEntry(::levelEntry(path), isPackFolder(folder))});
}

void LevelBrowser::setEntries(std::vector<Entry> entries) {
  entries_ = std::move(entries);
  offset_ = 0;
  const bool focusShown = focus.focused() != nullptr;
  layOut();
  // A new page starts at its top.
  if (focusShown && !focus.items().empty()) focus.focus(focus.items().front());
}

void LevelBrowser::scrollTo(std::size_t first) {
  const std::size_t last = entries_.size() > maxRows ? entries_.size() - maxRows : 0;
  offset_ = std::min(first, last);
  layOut();
}

void LevelBrowser::layOut() {
  std::vector<Zeni::Widget_Button *> widgets;
  const Zeni::Widget_Button *focused = focus.focused();
  for (std::size_t slot = 0; slot < maxRows && offset_ + slot < entries_.size(); ++slot) {
    const bool editable = static_cast<bool>(entries_[offset_ + slot].edit);
    // A row without an "Edit" button takes the whole width.
    rows_[slot]->lower_right.x = editable ? rowRight - editWidth - editGap : rowRight;
    widgets.push_back(rows_[slot].get());
    if (editable) widgets.push_back(editButtons_[slot].get());
  }
  const bool shelf = page_ == "first" || page_ == "own" || (page_ != droppedPath_ && isPackFolder(page_));
  if (shelf) widgets.push_back(&newLevelButton);
  if (page_ == "first") widgets.push_back(&newPackButton);
  std::size_t initial = 0;
  for (std::size_t i = 0; i < widgets.size(); ++i)
    if (widgets[i] == focused) initial = i;
  setWidgets(widgets, initial);
}

void LevelBrowser::refresh() {
  const std::size_t keep = offset_;
  if (page_ == "first")
    showFirstPage();
  else if (page_ == "own")
    showOwnLevels();
  else if (page_ == droppedPath_)
    showDropped(droppedPath_);
  else
    showPack(page_);
  scrollTo(keep);
}

void LevelBrowser::choose(std::size_t index) {
  if (index >= entries_.size()) return;
  const Entry &entry = entries_[index];
  if (!entry.enabled) {
    message = entry.whyNot;
    return;
  }
  // The action may end this screen or change its entries: it runs on a copy.
  const std::function<void()> open = entry.open;
  if (open) open();
}

void LevelBrowser::edit(std::size_t index) {
  if (index >= entries_.size()) return;
  const std::function<void()> action = entries_[index].edit;
  if (action) action();
}

void LevelBrowser::play(const std::string &file, std::vector<std::string> following) {
  auto state = std::make_shared<PlayState>(file, std::move(following), 0);
  outcome_ = std::make_shared<PlayOutcome>();
  state->outcome = outcome_;
  Zeni::get_Game().push_state(state);
}

void LevelBrowser::editFile(const std::string &file) {
  if (forEditor_) {
    const std::shared_ptr<LevelEditor> editor = editor_.lock();
    Zeni::Gamestate self = Zeni::get_Game().pop_state();
    if (editor) editor->openFile(file);
    return;
  }
  Zeni::get_Game().push_state(std::make_shared<LevelEditor>(file));
}

void LevelBrowser::editCampaign(int number) {
  if (forEditor_) {
    const std::shared_ptr<LevelEditor> editor = editor_.lock();
    Zeni::Gamestate self = Zeni::get_Game().pop_state();
    if (editor) editor->switchLevel(number);
    return;
  }
  auto editor = std::make_shared<LevelEditor>(number);
  Zeni::get_Game().push_state(editor);
}

void LevelBrowser::back() {
  if (asking_ != Asking::Nothing) {
    endAsking();
    return;
  }
  if (page_ != "first" && page_ != droppedPath_) {
    message.clear();
    showFirstPage();
    return;
  }
  MenuScreen::back();
}

void LevelBrowser::on_covered() {
  const Zeni::Gamestate cover = Zeni::get_Game().top_state();
  if (auto *title = dynamic_cast<TitleState *>(lender_.lock().get())) title->lendTo(cover);
  // An editor left comes back here: this screen says how its save went.
  if (auto *editor = dynamic_cast<LevelEditor *>(cover.get())) editor->leavingNotices = leftNotices_;
}

void LevelBrowser::on_uncovered() {
  // A pack's level won is uncovered for a moment before the next is pushed:
  // what happened is told once this screen runs again.
  uncovered_ = true;
}

void LevelBrowser::perform_logic() {
  if (!uncovered_) return;
  uncovered_ = false;
  if (outcome_ && outcome_->result != PlayOutcome::Result::None) {
    const PlayOutcome &o = *outcome_;
    const std::string points = std::to_string(o.score);
    switch (o.result) {
    case PlayOutcome::Result::Won:
      message =
          o.levelsWon > 1
              // TRANSLATORS: after a pack's run; {0} how many levels, {1} the points; fits 760 px in
              // titleButton in at most 2 lines.
              ? Zeni::fill(Zeni::tr("All {0} levels won, {1} points."), {std::to_string(o.levelsWon), points})
              // TRANSLATORS: {0} the level, {1} the points, {2} the time as "1:32"; fits 760 px in
              // titleButton in at most 2 lines.
              : Zeni::fill(Zeni::tr("{0} won: {1} points in {2}."),
                           {o.levelName, points, formatTime(o.elapsedTime)});
      if (o.noBoss) message += " " + Zeni::tr("The level has no Boss, so it is won at once.");
      break;
    case PlayOutcome::Result::Lost:
      // TRANSLATORS: {0} the level, {1} the points; fits 760 px in titleButton in at most 2 lines.
      message = Zeni::fill(Zeni::tr("Lost on {0}, with {1} points."), {o.levelName, points});
      break;
    case PlayOutcome::Result::Left:
      // TRANSLATORS: {0} the level left with Escape; fits 760 px in titleButton in at most 2 lines.
      message = Zeni::fill(Zeni::tr("Left {0}."), {o.levelName});
      break;
    case PlayOutcome::Result::None:
      break;
    }
    outcome_.reset();
  }
  // An editor may have renamed a level or made one.
  const std::string kept = message;
  refresh();
  if (!kept.empty()) message = kept;
}

// ------------------------------------------------------------------ names

std::string LevelBrowser::newLevelFolder() const {
  if (page_ != "first" && page_ != "own" && page_ != droppedPath_ && isPackFolder(page_)) return page_;
  return "";
}

void LevelBrowser::startNewLevel() {
  asking_ = Asking::LevelName;
  field_.set_text("");
  Zeni::start_text_input();
}

void LevelBrowser::startNewPack() {
  asking_ = Asking::PackName;
  field_.set_text("");
  Zeni::start_text_input();
}

void LevelBrowser::endAsking() {
  asking_ = Asking::Nothing;
  Zeni::stop_text_input();
}

void LevelBrowser::answer() {
  std::string why;
  switch (asking_) {
  case Asking::LevelName: {
    const std::string pack = newLevelFolder();
    std::string folder = pack;
    try {
      if (folder.empty()) folder = Zeni::own_levels_dir().string();
    } catch (const std::exception &e) {
      why = e.what();
    }
    const std::string path = why.empty() ? createLevel(folder, field_.text(), !pack.empty(), why) : "";
    if (path.empty()) {
      // TRANSLATORS: {0} is the name typed, {1} why the level was not made.
      message = Zeni::fill(Zeni::tr("Could not make the level {0}: {1}"), {Zeni::quoted(field_.text()), why});
      if (field_.text().empty()) return; // ask again
      endAsking();
      return;
    }
    endAsking();
    message.clear();
    if (!forEditor_) refresh();
    editFile(path);
    return;
  }
  case Asking::PackName:
    if (levelNameForFile(field_.text()).empty()) {
      message = Zeni::tr("a pack needs a name");
      return;
    }
    packName_ = field_.text();
    asking_ = Asking::PackAuthor;
    field_.set_text("");
    return;
  case Asking::PackAuthor: {
    endAsking();
    const std::string folder = createPack(packName_, field_.text(), why);
    if (folder.empty()) {
      // TRANSLATORS: {0} is the pack's name, {1} why it was not made.
      message = Zeni::fill(Zeni::tr("Could not make the pack {0}: {1}"), {Zeni::quoted(packName_), why});
      return;
    }
    showPack(folder);
    // TRANSLATORS: after New pack; {0} is its folder.
    message = Zeni::fill(Zeni::tr("The pack is in {0}: New level adds its levels."), {Zeni::quoted(folder)});
    return;
  }
  case Asking::Nothing:
    return;
  }
}

void LevelBrowser::on_text_input(const std::string &text) {
  if (asking_ != Asking::Nothing) field_.type(text);
}

void LevelBrowser::on_key(const Zeni::Key_Event &event) {
  if (asking_ != Asking::Nothing) {
    switch (field_.on_key(event)) {
    // The release of the key that ended the asking finds the focus unarmed.
    case Zeni::Text_Field::Key_Result::Accepted:
      answer();
      break;
    case Zeni::Text_Field::Key_Result::Cancelled:
      endAsking();
      break;
    default:
      break;
    }
  } else if (event.pressed && (event.sym == Zeni::Key::PageDown || event.sym == Zeni::Key::PageUp)) {
    const std::size_t page = maxRows;
    scrollTo(event.sym == Zeni::Key::PageDown ? offset_ + page : (offset_ > page ? offset_ - page : 0));
  } else {
    // The arrows past the last (or first) row shown scroll the list.
    const Zeni::Widget_Button *at = focus.focused();
    std::size_t slot = maxRows;
    for (std::size_t i = 0; i < maxRows; ++i)
      if (at == rows_[i].get() || at == editButtons_[i].get()) slot = i;
    const std::size_t shown = std::min(maxRows, entries_.size() - offset_);
    if (event.pressed && event.sym == Zeni::Key::Down && slot + 1 == shown &&
        offset_ + shown < entries_.size())
      scrollTo(offset_ + 1);
    else if (event.pressed && event.sym == Zeni::Key::Up && slot == 0 && offset_ > 0)
      scrollTo(offset_ - 1);
    else
      MenuScreen::on_key(event);
  }
  runPending();
}

void LevelBrowser::on_mouse_button(const Zeni::Mouse_Button_Event &event) {
  if (asking_ != Asking::Nothing) return; // the name is answered first
  if (event.pressed && (event.button == 4 || event.button == 5)) {
    scrollTo(event.button == 5 ? offset_ + 1 : (offset_ > 0 ? offset_ - 1 : 0));
    return;
  }
  MenuScreen::on_mouse_button(event);
  runPending();
}

void LevelBrowser::on_mouse_motion(const Zeni::Mouse_Motion_Event &event) {
  if (asking_ == Asking::Nothing) MenuScreen::on_mouse_motion(event);
}

void LevelBrowser::on_drop_file(const std::string &path) {
  if (asking_ != Asking::Nothing) return;
  showDropped(path);
}

void LevelBrowser::runPending() {
  std::function<void()> action = std::move(pending_);
  pending_ = nullptr;
  if (action) action();
}

// ------------------------------------------------------------------ drawing

void LevelBrowser::renderContent() {
  const Zeni::Font &small = Zeni::get_Fonts()["hudSmall"];
  if (offset_ > 0)
    small.render_text("\u25b2", Point2f(rowRight + 10.0f, rowTop), yellow(), Zeni::Justify::Left);
  if (offset_ + maxRows < entries_.size())
    small.render_text("\u25bc", Point2f(rowRight + 10.0f, slotTop(maxRows - 1) + 10.0f), yellow(),
                      Zeni::Justify::Left);
  if (!message.empty()) drawLine(message, messageTop, yellow());
  // What a shelf holds that cannot be used, as far as the room goes.
  std::vector<std::string> lines;
  std::size_t told = 0;
  for (; told < problems.size(); ++told) {
    const std::vector<std::string> wrapped = wrapText(problems[told], "hudSmall", 760.0f);
    if (lines.size() + wrapped.size() > (message.empty() ? shownProblemLines + 3 : shownProblemLines)) break;
    lines.insert(lines.end(), wrapped.begin(), wrapped.end());
  }
  if (told < problems.size())
    lines.push_back(Zeni::fill(Zeni::tr("... and {0} more"), {std::to_string(problems.size() - told)}));
  float y = message.empty() ? messageTop : problemsTop;
  for (const std::string &line : lines) {
    small.render_text(line, Point2f(400.0f, y), Zeni::Color(), Zeni::Justify::Center);
    y += small.get_text_height() + 1.0f;
  }
}

void LevelBrowser::render() {
  MenuScreen::render();
  // How leaving an editor opened from here went ("Saved", or where the edits are).
  leftNotices_->render(Zeni::get_Timer().get_time_ms(), 62.0f, 800.0f);
  if (asking_ == Asking::Nothing) return;
  // Over the list and its buttons.
  const Zeni::Font &small = Zeni::get_Fonts()["hudSmall"];
  Zeni::Video &video = Zeni::get_Video();
  const float left = 150.0f, right = 650.0f, top = 200.0f;
  video.render_rectangle(Point2f(left, top), Point2f(right, top + 130.0f),
                         Zeni::Color(0.95f, 0.0f, 0.0f, 0.1f));
  const Zeni::Font &font = Zeni::get_Fonts()["titleButton"];
  std::string question;
  if (asking_ == Asking::LevelName)
    // TRANSLATORS: over the name field of New level; fits 480 px in titleButton.
    question = Zeni::tr("Name of the new level");
  else if (asking_ == Asking::PackName)
    // TRANSLATORS: over the name field of New pack; fits 480 px in titleButton.
    question = Zeni::tr("Name of the new pack");
  else
    // TRANSLATORS: over the field of New pack's author; fits 480 px in titleButton.
    question = Zeni::tr("Its author (may stay empty)");
  font.render_text(question, Point2f(400.0f, top + 12.0f), Zeni::Color(), Zeni::Justify::Center);
  field_.render("titleButton", Point2f(left + 20.0f, top + 45.0f), Point2f(right - 20.0f, top + 85.0f),
                Zeni::get_Timer().get_time_ms());
  small.render_text(Zeni::tr("Return: take it    Escape: cancel"), Point2f(400.0f, top + 100.0f),
                    Zeni::Color(), Zeni::Justify::Center);
}
