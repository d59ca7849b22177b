// The game-over screen: one full-window picture (the defeat, level-complete or
// victory texture, by name) and its short cue. Return removes it and uncovers the state below.
// Owned by the state stack; window pixels, y down.
#pragma once

#include "engine/Gamestate.h"
#include "engine/Sound.h"
#include "engine/Widget.h"

#include <memory>
#include <string>

struct CampaignRun;

class GameOver : public Zeni::Menu_Gamestate {
public:
  explicit GameOver(std::string textureName);
  ~GameOver() override;

  void render() override;
  void on_key(const Zeni::Key_Event &event) override;
  std::string trace_label() const override { return "GameOver " + textureName; }

  std::string textureName;
  // The defeat or victory cue, heard while the picture is up.
  Zeni::Sound_Source cue;
  // The run the picture ends or goes on with: its figures are drawn on the
  // picture (none when null).
  std::shared_ptr<const CampaignRun> run;
  // Why the progress could not be kept, when it could not.
  std::string saveProblem;
};
