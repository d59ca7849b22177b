// The level choice, from the title menu's "Levels", from the editor
// (Ctrl+O) and for a file dropped on the window: a list of entries, each a
// level to play (and beside it an "Edit" button) or a shelf of levels to
// open, with a word about it at the right.
//
// The first page holds the campaign's levels (each open to play once
// reached, showing its best score; one not reached yet says how to reach
// it), then "My levels" (the player's own, mylevels/) and each level pack.
// Choosing a shelf shows its levels; Back (or Escape) goes back to the first
// page. "New level" makes a level in the shelf shown (the player's own on
// the first page) and opens it in the editor; "New pack" makes a pack. A
// level of a pack plays to the end of the pack; one of the player's own
// plays alone; either comes back here, which says how it went. A campaign
// level starts a new run from it, score 0, with this screen gone so the run
// ends back on the title menu.
//
// Opened from the editor, choosing a level (or making one) opens it in that
// editor instead, and the screen goes. Longer lists scroll (the wheel, Page
// Up and Down, the arrows past the last row). Owned by the state stack;
// window pixels, y down.
#pragma once

#include "editor/EditorNotices.h"
#include "engine/Text_Field.h"
#include "play/LevelLibrary.h"
#include "play/MenuScreen.h"
#include "play/PlayOutcome.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class EditorNotices;
class LevelEditor;

class LevelBrowser : public MenuScreen {
public:
  struct Entry {
    std::string label;
    std::string detail; // at the right: a best score, "not reached yet", "3 levels"
    bool enabled = true;
    std::string whyNot; // said when a disabled entry is chosen
    std::function<void()> open;
    // When set, the row has an "Edit" button that runs it.
    std::function<void()> edit;
  };

  // A row of the list: the entry's label and detail; greyed when disabled.
  class Row : public Zeni::Widget_Button {
  public:
    Row(const Zeni::Point2f &upper_left, const Zeni::Point2f &lower_right, LevelBrowser &browser,
        std::size_t slot);
    void on_accept() override;
    void render() const override;
    // The entry shown in this row now, or null.
    const Entry *entry() const;

  private:
    LevelBrowser &browser_;
    std::size_t slot_;
  };

  // The "Edit" button at the right end of a row.
  class Edit_Button : public Zeni::Widget_Button {
  public:
    Edit_Button(const Zeni::Point2f &upper_left, const Zeni::Point2f &lower_right, LevelBrowser &browser,
                std::size_t slot);
    void on_accept() override;
    void render() const override;

  private:
    LevelBrowser &browser_;
    std::size_t slot_;
  };

  // The first page, from the title menu.
  LevelBrowser();
  // From the editor: a level chosen opens in it.
  explicit LevelBrowser(std::weak_ptr<LevelEditor> editor);
  ~LevelBrowser() override;

  // The entries of the page, in order; maxRows of them shown at a time.
  void setEntries(std::vector<Entry> entries);
  const std::vector<Entry> &entries() const { return entries_; }
  static constexpr std::size_t maxRows = 8;
  // The first entry shown.
  std::size_t firstShown() const { return offset_; }
  void scrollTo(std::size_t first);
  // The campaign's levels 1..lastLevel as entries, from the progress and records.
  static std::vector<Entry> campaignEntries();

  // The pages.
  void showFirstPage();
  void showOwnLevels();
  void showPack(const std::string &folder);
  // A level file or a pack's folder dropped on the window (or given on the
  // command line): its page, with what is wrong with it said.
  void showDropped(const std::string &path);
  // The page shown, for tests: "first", "own", a pack's folder, or a file.
  const std::string &page() const { return page_; }

  // A line under the list: why an entry cannot be chosen, how a level went,
  // a file that could not be read. Under it, smaller: what a shelf holds that
  // could not be used.
  std::string message;
  std::vector<std::string> problems;

  // Asks for a name over the list (New level, New pack and its author);
  // keys and typed text go to it until Return or Escape.
  enum class Asking { Nothing, LevelName, PackName, PackAuthor };
  Asking asking() const { return asking_; }
  const Zeni::Text_Field &field() const { return field_; }
  void startNewLevel();
  void startNewPack();

  // Plays a level file (and those after it) over this screen, which then
  // says how it went.
  void play(const std::string &file, std::vector<std::string> following);
  // Edits a level file (or campaign level number) over this screen, or in the
  // editor this screen came from.
  void editFile(const std::string &file);
  void editCampaign(int number);

  // Back from a level played (how it went) or edited (its name may have
  // changed, a level may have been made): told and shown anew on the next
  // logic step here.
  void on_uncovered() override;
  void perform_logic() override;
  // Lends what the title menu keeps for the run to the play state or editor
  // pushed over this screen.
  void on_covered() override;
  void on_key(const Zeni::Key_Event &event) override;
  void on_mouse_button(const Zeni::Mouse_Button_Event &event) override;
  void on_mouse_motion(const Zeni::Mouse_Motion_Event &event) override;
  void on_text_input(const std::string &text) override;
  void on_drop_file(const std::string &path) override;
  // From a shelf's page back to the first page; from there, off the screen.
  void back() override;

  std::string trace_label() const override { return "LevelBrowser"; }
  // The screen, then over it what leaving an editor said and the name asked.
  void render() override;

  // The heading of the first page; the others show their shelf's name.
  std::string firstHeading_;
  // The "New level" and "New pack" buttons beside "Back".
  MenuScreen::Button newLevelButton;
  MenuScreen::Button newPackButton;

private:
  void renderContent() override;
  void choose(std::size_t index);
  void edit(std::size_t index);
  // The widgets of the rows shown, and the buttons.
  void layOut();
  void refresh();
  std::vector<Entry> levelEntries(const std::vector<LevelEntry> &levels, bool inPack);
  Entry levelEntry(const LevelEntry &level, bool inPack);
  void answer();
  void endAsking();
  // Where "New level" puts the level on the page shown ("" for the player's own).
  std::string newLevelFolder() const;

  // Widgets' choices run once the event that made them is handled, as they
  // may change the page or end the screen.
  std::function<void()> pending_;
  void runPending();
  // The screen below when this one came (the title menu, which lends what
  // it keeps for the run).
  std::weak_ptr<Zeni::Gamestate_Base> lender_;
  std::weak_ptr<LevelEditor> editor_;
  bool forEditor_ = false;
  std::vector<Entry> entries_;
  std::size_t offset_ = 0;
  std::vector<std::unique_ptr<Row>> rows_;
  std::vector<std::unique_ptr<Edit_Button>> editButtons_;
  std::string page_ = "first";
  std::string droppedPath_;
  // How the level played from here ends.
  std::shared_ptr<PlayOutcome> outcome_;
  // What an editor opened from here ended with, shown at the top.
  std::shared_ptr<EditorNotices> leftNotices_ = std::make_shared<EditorNotices>();
  bool uncovered_ = false;
  Asking asking_ = Asking::Nothing;
  Zeni::Text_Field field_{40};
  std::string packName_;
};
