// The Records screen, from the title menu: the ten best runs of each level
// and of the whole game, one table at a time (a tab each): place, score,
// time, date and the assists a run was played with. A records file that
// could not be read is said under the table. Owned by the state stack;
// window pixels, y down.
#pragma once

#include "play/MenuScreen.h"
#include "play/Records.h"

#include <array>
#include <memory>
#include <string>

class RecordsScreen : public MenuScreen {
public:
  static constexpr std::size_t tableCount = 4; // levels 1 to 3, the whole game

  RecordsScreen();
  ~RecordsScreen() override;

  void showTable(std::size_t table);
  std::size_t table() const { return table_; }
  const RecordsRead &shown() const { return shown_; }
  void on_key(const Zeni::Key_Event &event) override;
  std::string trace_label() const override { return "RecordsScreen"; }

  std::array<std::unique_ptr<Button>, tableCount> tabs;

private:
  void renderContent() override;

  std::size_t table_ = 0;
  RecordsRead shown_;
};
