// What drives the player's character in an automatic run: something that
// looks at the running play state before every frame, as a person looks at
// the screen, and sets only the player's seven control flags, as the keyboard
// would. The expert (AutoPlayer) plans routes over the whole level; the
// novice (NovicePlayer) plays as a first-time player does.
#pragma once

#include <string>
#include <vector>

class PlayState;

namespace autoplay {

class Driver {
public:
  virtual ~Driver() = default;

  // Reads the scene and sets the player's control flags for the next frame.
  // Call it once before every engine step while the play state is on top.
  virtual void control(PlayState &state) = 0;

  // Filled in while playing, for the report.
  int hostChanges = 0;
  int healthPacksTaken = 0;
  // Where it made no headway for a while, and whether a sign was on the
  // screen there to say what to try.
  struct Stuck {
    float x = 0.0f;
    float y = 0.0f;
    bool signShown = false;
  };
  std::vector<Stuck> stuck;
  // What the player is after this frame, for traces.
  std::string goal;
  bool debug = false;
};

} // namespace autoplay
