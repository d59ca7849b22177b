// The monkey: drives the headless game in-process (Zeni::Engine with the
// game's bootstrap state, a virtual clock and a fixed seed) with random keys
// and mouse events for a given span of game time, across every screen. The
// randomness is seeded, so a run repeats exactly; it is biased per screen so
// that the title's buttons get clicked and Return and Escape get pressed, and
// every screen is reached often. A quit (the Quit button, the window's close
// request, Alt+F4) ends a session; the next one starts a new engine in the
// same folder. Resident memory and the allocated heap are sampled at chosen
// minutes of game time.
//
// Runs in a temporary folder that links the installation's config/,
// textures/, sounds/ and fonts/ and holds a copy of its levels/, so the
// editor's saves never touch the installation. Shared by tools/monkey.cpp
// and the reliability tests.
#pragma once

#include "engine/Events.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace velquor_monkey {

struct MonkeyOptions {
  std::uint32_t seed = 1;
  double minutes = 3.0; // of game time
  int stepMs = 16;      // virtual clock step per frame
  std::filesystem::path dataDir;
  // The levels copied into the run's folder; empty: dataDir's levels/.
  std::filesystem::path levelsDir;
  std::vector<double> checkpoints{1.0, 10.0, 30.0}; // minutes of game time
  std::ostream *log = nullptr;                      // a line per checkpoint when set
};

struct MemorySample {
  double minutes = 0.0;
  long residentKiB = 0;
  long heapKiB = 0; // bytes the program holds allocated: a leak shows here
};

struct MonkeyReport {
  long frames = 0;
  long events = 0;
  int sessions = 0;
  // Times each screen came on top, and frames it spent there. GameOver is
  // counted per picture ("GameOver Lose").
  std::map<std::string, long> entries;
  std::map<std::string, long> framesOn;
  std::vector<MemorySample> memory;
  std::string error; // the message of an engine error that ended a session

  // Growth of resident memory and of the heap over the second half of the
  // run (from the highest sample of its first half to the last), in percent.
  double memoryGrowthPercent() const;
  double heapGrowthPercent() const;
  bool entered(const std::string &screenPrefix) const;
};

// Allocated heap: from the sanitizer's allocator under AddressSanitizer
// (whose quarantine and size classes make resident memory wander), from
// glibc's otherwise.
long heapKiB();
long residentKiB();

// The report as the monkey tool prints it.
void printReport(std::ostream &out, const MonkeyReport &r, int stepMs);

class Monkey {
public:
  explicit Monkey(MonkeyOptions options)
      : options_(std::move(options)), rng_(options_.seed), menuRng_(options_.seed + 0x9e3779b9u) {}

  MonkeyReport run();

private:
  struct Pending {
    long frame;
    Zeni::Event event;
  };

  static std::string topScreen();

  void resetSession();

  // Once in meanSeconds of game time on average.
  bool every(double meanSeconds) { return chance(options_.stepMs / (1000.0 * meanSeconds)); }
  bool chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(*draw_) < p; }
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(*draw_); }
  int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(*draw_); }

  // Press now, release a few frames later.
  void tap(std::vector<Zeni::Event> &out, int sym, int mod = Zeni::Mod::None);
  void click(std::vector<Zeni::Event> &out, int button, int x, int y, int holdFrames);
  // In the editor: zoom out to a view three times as wide, then four times
  // scroll right by half a view width and right-click over the whole window,
  // which deletes what is in view (the boss of level 1 included, so that
  // "Play" then wins it at once). No Escape interrupts it.
  void sweep();

  // Mostly in the window, sometimes beyond its edges.
  int pointerX() { return chance(0.05) ? between(-200, 1000) : between(0, 799); }
  int pointerY() { return chance(0.05) ? between(-200, 800) : between(0, 599); }

  std::vector<Zeni::Event> eventsFor(const std::string &screen);
  // The title's top row and Continue, and the menu screens (options, level
  // choice, records) draw from menuRng_, so that the runs the tests were
  // tuned on keep their stream wherever these are not reached.
  void menuEvents(std::vector<Zeni::Event> &out, const std::string &screen);

  MonkeyOptions options_;
  std::mt19937 rng_;
  std::mt19937 menuRng_;
  std::mt19937 *draw_ = &rng_; // what chance(), pick() and between() draw from
  MonkeyReport report_;
  std::vector<Pending> pending_;
  std::string lastScreen_;
  long frame_ = 0;
  long sweepUntil_ = 0;
};

} // namespace velquor_monkey
