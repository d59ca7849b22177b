// The engine: configuration (config/zenilib.xml), window or headless target,
// audio, databases, the state stack and the main loop, and the harness options
// that make a run scripted and repeatable.
//
// Main loop pass (one frame): every pending input event to the top state, then
// its logic step, then the sound-source update, then its render step.
#pragma once

#include "engine/Events.h"
#include "engine/Gamestate.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Zeni {

struct Options {
  std::string data_dir; // --data DIR: the shipped data elsewhere
  bool headless = false;
  std::optional<std::int64_t> seed;                      // --seed N: the calendar time reported
  std::optional<int> step_ms;                            // --step-ms N: virtual clock step per frame
  std::string input_file;                                // --input FILE
  std::optional<long> frames;                            // --frames N
  std::vector<std::pair<long, std::string>> screenshots; // --screenshot N:FILE
  bool trace = false;                                    // --trace
  std::string record_file;                               // --record FILE
  bool help = false;
  bool version = false;
  std::ostream *trace_out = nullptr; // where trace lines go; standard output when null
};

// Parses the command line (without the program name); throws Error on a bad
// option.
Options parse_options(const std::vector<std::string> &args);
std::string usage_text();

class Engine {
public:
  // Reads config/zenilib.xml, opens the window (or the headless target) and
  // the audio device, and loads the databases on first use.
  explicit Engine(const Options &options);
  ~Engine(); // releases every state first, then audio and video
  Engine(const Engine &) = delete;
  Engine &operator=(const Engine &) = delete;

  // Queue an input event for the next frame (tests).
  void queue_event(const Event &event);
  // One main-loop pass. Returns false once the game has quit or the stack is
  // empty (a pass with an empty stack still advances the frame and clock).
  bool step();
  // Runs until quit (or --frames). Returns the exit code.
  int run();

  long frame() const;
  bool quit_requested() const;
  // The window's SDL id (SDL_GetWindowFromID); 0 headless.
  std::uint32_t window_id() const;
  void save_screenshot(const std::string &png_path);

  struct Impl;

private:
  std::unique_ptr<Impl> impl_;
};

// The program's entry: parses options, builds the engine, pushes the first
// state made by make_first (normally Gamestate_One), runs, and turns a
// Zeni::Error into a message on standard error and exit code 1.
int run_main(int argc, char **argv,
             const std::function<Gamestate(const std::vector<std::string> &)> &make_first);

} // namespace Zeni
