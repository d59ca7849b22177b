// The level choice, from the title menu's "Levels": a list of entries, each
// a level to play with a word about it at the right. The campaign's levels
// come first, each open once reached (the player's progress) and showing its
// best score; one not reached yet is shown and says how to reach it.
// Choosing an entry runs its action (for a campaign level: a new run from it,
// score 0, with this screen gone so the run ends back on the title menu).
// Owned by the state stack; window pixels, y down.
#pragma once

#include "play/MenuScreen.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class LevelBrowser : public MenuScreen {
public:
  struct Entry {
    std::string label;
    std::string detail; // at the right: a best score, "not reached yet"
    bool enabled = true;
    std::string whyNot; // said when a disabled entry is chosen
    std::function<void()> open;
  };

  // A row of the list: the entry's label and detail; greyed when disabled.
  class Row : public Zeni::Widget_Button {
  public:
    Row(const Zeni::Point2f &upper_left, const Zeni::Point2f &lower_right, LevelBrowser &browser,
        std::size_t index);
    void on_accept() override;
    void render() const override;

  private:
    LevelBrowser &browser_;
    std::size_t index_;
  };

  // The campaign's levels.
  LevelBrowser();
  ~LevelBrowser() override;

  // The entries shown, in order (at most maxRows).
  void setEntries(std::vector<Entry> entries);
  const std::vector<Entry> &entries() const { return entries_; }
  static constexpr std::size_t maxRows = 8;
  // The campaign's levels 1..lastLevel as entries, from the progress and records.
  static std::vector<Entry> campaignEntries();

  // A line under the list: why an entry cannot be chosen, a file that could
  // not be read.
  std::string message;

  std::string trace_label() const override { return "LevelBrowser"; }

private:
  void renderContent() override;
  void choose(std::size_t index);

  std::vector<Entry> entries_;
  std::vector<std::unique_ptr<Row>> rows_;
};
