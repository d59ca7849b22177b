/*
 * Plays the game headless with random input for a set amount of game time and reports the screens
 * reached and the memory used. The run is a chain of sessions, each with a new engine, all inside
 * one temporary folder. Each frame the top state is reduced to a screen name, that name selects
 * the random events to queue, and the engine steps once. Releases and long gestures wait in
 * pending_ with the frame they fall due, counted by frame_, which restarts with each session.
 * Counts and memory samples gather in report_ over all sessions until the frame budget is spent or
 * an error is recorded.
 */
#include "harness/MonkeyDriver.h"

#include "engine/Engine.h"
#include "engine/Error.h"
#include "engine/Gamestate.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <stdexcept>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer replaces malloc, so the heap size has to come from its own counter.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace velquor_monkey {

namespace {

// The temporary working folder of the run.
class Folder {
public:
  // Paths given relative to the old working directory must be resolved before the switch at the
  // end. Levels are copied, so writing to one leaves its source alone; the other folders are only
  // links to the originals.
  Folder(const std::filesystem::path &data, const std::filesystem::path &levels)
      : previous_(std::filesystem::current_path()) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "velquor-monkey-XXXXXX").string();
    // mkdtemp overwrites the X characters in place, so pattern holds the real name afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("monkey: cannot make a temporary folder");
    path_ = pattern;
    // A relative link target would be looked up from the link's own folder, hence absolute().
    for (const char *sub : {"config", "textures", "sounds", "fonts"})
      if (fs::exists(data / sub)) fs::create_directory_symlink(fs::absolute(data / sub), path_ / sub);
    fs::create_directory(path_ / "levels");
    const fs::path from = levels.empty() ? data / "levels" : levels;
    if (fs::exists(from))
      for (const auto &entry : fs::directory_iterator(from))
        if (entry.is_regular_file()) fs::copy_file(entry.path(), path_ / "levels" / entry.path().filename());
    fs::current_path(path_);
  }
  // Steps out of the folder before deleting it. remove_all deletes the links and not what they
  // point to, and the error_code overloads keep the destructor from throwing.
  ~Folder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy would delete the same folder a second time.
  Folder(const Folder &) = delete;
  Folder &operator=(const Folder &) = delete;

private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

} // namespace

namespace {

// Growth over the second half of the run: from the highest sample of its first
// half to the last. Pictures are decoded when first drawn, so memory rises while
// screens are first seen; a leak goes on rising after that.
double secondHalfGrowth(const std::vector<MemorySample> &memory, long MemorySample::*field) {
  if (memory.size() < 2) return 0.0;
  const MemorySample &last = memory.back();
  // With samples of 100, 140, 130 and 147 KiB at 1, 5, 10 and 20 minutes, the first three lie in
  // the first half, so the base is 140 and the growth is 7 / 140 = 5 %.
  long settled = 0;
  for (const MemorySample &m : memory)
    if (&m != &last && m.minutes * 2.0 <= last.minutes) settled = std::max(settled, m.*field);
  // No sample in the first half (say 15 and 20 minutes): the earliest one is the base. If that is
  // zero too, the result is 0 rather than a division by zero.
  if (settled <= 0) settled = memory.front().*field;
  if (settled <= 0) return 0.0;
  return 100.0 * static_cast<double>(last.*field - settled) / static_cast<double>(settled);
}

} // namespace

double MonkeyReport::memoryGrowthPercent() const {
  return secondHalfGrowth(memory, &MemorySample::residentKiB);
}

double MonkeyReport::heapGrowthPercent() const {
  return secondHalfGrowth(memory, &MemorySample::heapKiB);
}

bool MonkeyReport::entered(const std::string &screenPrefix) const {
  // A prefix is enough, so "GameOver" matches whichever picture was shown.
  for (const auto &[name, count] : entries)
    if (name.rfind(screenPrefix, 0) == 0 && count > 0) return true;
  return false;
}

long heapKiB() {
#if defined(__SANITIZE_ADDRESS__)
  return static_cast<long>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
  return static_cast<long>(mallinfo2().uordblks / 1024);
#endif
}

long residentKiB() {
  long size = 0, resident = 0;
  // The fields count pages: 1500 pages of 4096 bytes give 6000 KiB. If the read fails, the result
  // is 0.
  std::ifstream("/proc/self/statm") >> size >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

void printReport(std::ostream &out, const MonkeyReport &r, int stepMs) {
  out << "frames " << r.frames << " (" << static_cast<double>(r.frames) * stepMs / 60000.0
      << " min of game time), events " << r.events << ", sessions " << r.sessions << "\n";
  out << "screens (entries / frames on top):\n";
  for (const auto &[name, count] : r.entries) {
    const auto on = r.framesOn.find(name);
    out << "  " << name << ": " << count << " / " << (on == r.framesOn.end() ? 0 : on->second) << "\n";
  }
  out << "resident memory:\n";
  for (const MemorySample &m : r.memory)
    out << "  at " << m.minutes << " min: " << m.residentKiB << " KiB resident, " << m.heapKiB
        << " KiB heap\n";
  if (r.memory.size() >= 2)
    out << "growth over the second half of the run: " << r.memoryGrowthPercent() << " % resident, "
        << r.heapGrowthPercent() << " % heap\n";
  if (!r.error.empty()) out << "error: " << r.error << "\n";
}

MonkeyReport Monkey::run() {
  Folder folder(options_.dataDir, options_.levelsDir);
  // Ten minutes at 16 ms are 600000 / 16 = 37500 frames, shared by all sessions.
  const long totalFrames = static_cast<long>(options_.minutes * 60000.0 / options_.stepMs);
  // Lives outside the session loop because checkpoints measure the whole run; they must be in
  // ascending order, as only the next one is tested.
  std::size_t nextCheckpoint = 0;
  while (report_.frames < totalFrames && report_.error.empty()) {
    Zeni::Options engineOptions;
    engineOptions.headless = true;
    // Seed 5 gives sessions 5, 6, 7 and so on, so each differs yet can be repeated.
    engineOptions.seed = static_cast<std::int64_t>(options_.seed) + report_.sessions;
    engineOptions.step_ms = options_.stepMs;
    ++report_.sessions;
    try {
      Zeni::Engine engine(engineOptions);
      Zeni::get_Game().push_state(std::make_shared<Zeni::Gamestate_One>());
      resetSession();
      bool running = true;
      while (running && report_.frames < totalFrames) {
        const std::string screen = topScreen();
        // An entry is a change of name between frames; a screen replaced by another of the same
        // name adds none.
        if (screen != lastScreen_) ++report_.entries[screen];
        lastScreen_ = screen;
        ++report_.framesOn[screen];
        for (const Zeni::Event &event : eventsFor(screen)) {
          engine.queue_event(event);
          ++report_.events;
        }
        running = engine.step();
        ++report_.frames;
        // Only a quit ends a session once the title menu is up: nothing
        // may pop it. (An Escape before the first frame empties the stack
        // legitimately.)
        if (!running && !engine.quit_requested() && frame_ > 1)
          report_.error = "the state stack ran empty under " + screen;
        // A loop, as several checkpoints can fall due in one frame. At 16 ms the one for 1 minute
        // is reached at frame 3750.
        while (nextCheckpoint < options_.checkpoints.size() &&
               static_cast<double>(report_.frames) * options_.stepMs >=
                   options_.checkpoints[nextCheckpoint] * 60000.0) {
          report_.memory.push_back({options_.checkpoints[nextCheckpoint], residentKiB(), heapKiB()});
          if (options_.log)
            *options_.log << "monkey: " << options_.checkpoints[nextCheckpoint] << " min, frame "
                          << report_.frames << ", resident " << report_.memory.back().residentKiB << " KiB"
                          << std::endl;
          ++nextCheckpoint;
        }
      }
    } catch (const Zeni::Error &e) {
      // A non-empty error also stops the outer loop, so no further session starts.
      report_.error = e.what();
    }
  }
  return report_;
}

std::string Monkey::topScreen() {
  const Zeni::Gamestate top = Zeni::get_Game().top_state();
  if (!top) return "(empty)";
  const std::string label = top->trace_label();
  // GameOver labels stay whole to count each picture apart; others lose what follows the first
  // space, such as the level and score of a PlayState.
  if (label.rfind("GameOver", 0) == 0) return label;
  return label.substr(0, label.find(' '));
}

// Frame numbers restart here, so releases left from the last session would come due at the wrong
// time. The random generators are left running.
void Monkey::resetSession() {
  pending_.clear();
  lastScreen_.clear();
  frame_ = 0;
  sweepUntil_ = 0;
}

void Monkey::tap(std::vector<Zeni::Event> &out, int sym, int mod) {
  out.push_back(Zeni::Event::key_down(sym, mod));
  // This frame's due events have already been taken out, so the release goes out in a later frame
  // than the press.
  pending_.push_back({frame_ + between(1, 6), Zeni::Event::key_up(sym, mod)});
}

void Monkey::click(std::vector<Zeni::Event> &out, int button, int x, int y, int holdFrames) {
  out.push_back(Zeni::Event::mouse_move(x, y));
  out.push_back(Zeni::Event::mouse_down(button, x, y));
  pending_.push_back({frame_ + holdFrames, Zeni::Event::mouse_up(button, x, y)});
}

// Queues a whole gesture ahead: four stages of 102 frames, each holding Right for 100 and then
// clicking a grid of 40 by 30 points in two successive frames. Events of one frame go out in the
// order queued, so the key is released before the clicks.
void Monkey::sweep() {
  long at = frame_ + 1;
  for (int notch = 0; notch < 16; ++notch) {
    pending_.push_back({at, Zeni::Event::mouse_down(5, 400, 300)});
    pending_.push_back({at, Zeni::Event::mouse_up(5, 400, 300)});
  }
  for (int stage = 0; stage < 4; ++stage) {
    pending_.push_back({at, Zeni::Event::key_down(Zeni::Key::Right)});
    at += 100;
    pending_.push_back({at, Zeni::Event::key_up(Zeni::Key::Right)});
    // Platforms are hit first: a second pass reaches what stood in front of.
    for (int pass = 0; pass < 2; ++pass, ++at)
      for (int y = 10; y < 600; y += 20)
        for (int x = 10; x < 800; x += 20) {
          pending_.push_back({at, Zeni::Event::mouse_down(3, x, y)});
          pending_.push_back({at, Zeni::Event::mouse_up(3, x, y)});
        }
  }
  // One frame past the last queued event; until then the editor's Escape tap is held back.
  sweepUntil_ = at;
}

// Call exactly once per engine step, since it advances the frame count. Due releases come first,
// whatever the screen is now, so a key pressed on one screen can be released on the next.
std::vector<Zeni::Event> Monkey::eventsFor(const std::string &screen) {
  ++frame_;
  std::vector<Zeni::Event> out;
  for (std::size_t i = 0; i < pending_.size();) {
    if (pending_[i].frame <= frame_) {
      out.push_back(pending_[i].event);
      // Erasing keeps the order, which keeps each press ahead of its release; i stays put because
      // the next entry moves into its place.
      pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
    } else {
      ++i;
    }
  }

  // Rarely, the game is ended: a new session follows.
  if (every(600.0)) {
    switch (pick(3)) {
    case 0:
      out.push_back(Zeni::Event::quit());
      break;
    case 1:
      out.push_back(Zeni::Event::key_down(Zeni::Key::F4, Zeni::Mod::LAlt));
      break;
    default:
      if (screen == "TitleState") click(out, 1, between(52, 198), between(542, 588), 2);
      break;
    }
  }

  // Noise on every screen: any key, any pointer motion.
  if (chance(0.02)) {
    const int sym = chance(0.5) ? between(0, 330) : between(97, 122);
    // Presses and releases are drawn independently, so a key may stay down for long or be released
    // without a press.
    out.push_back(chance(0.5) ? Zeni::Event::key_down(sym) : Zeni::Event::key_up(sym));
  }
  if (chance(0.1)) out.push_back(Zeni::Event::mouse_move(pointerX(), pointerY()));

  if (screen == "TitleState") {
    if (every(0.8)) {
      // Play, Instructions or Level Editor, in the buttons' rectangles.
      const int which = pick(100);
      // A draw of 55 picks the button at 400 and clicks between 402 and 448, two pixels inside its
      // edges.
      const int top = which < 40 ? 330 : which < 70 ? 400 : 470;
      click(out, 1, between(52, 198), between(top + 2, top + 48), between(1, 4));
    } else if (chance(0.01)) {
      click(out, between(1, 5), pointerX(), pointerY(), between(1, 10));
    }
  } else if (screen == "Instructions") {
    if (every(2.0)) tap(out, chance(0.5) ? Zeni::Key::Return : Zeni::Key::Escape);
  } else if (screen.rfind("GameOver", 0) == 0) {
    if (every(2.0)) tap(out, Zeni::Key::Return);
  } else if (screen == "PlayState") {
    // Mostly onwards to the right, jumping and firing, so the slug meets
    // the agents (and loses) or the boss (and wins).
    static const int keys[] = {Zeni::Key::D,     Zeni::Key::D,     Zeni::Key::D, Zeni::Key::D,
                               Zeni::Key::Space, Zeni::Key::Space, Zeni::Key::J, Zeni::Key::K,
                               Zeni::Key::A,     Zeni::Key::W,     Zeni::Key::S};
    if (chance(0.15)) {
      // D fills four of the eleven places and is mostly pressed rather than released, so the walk
      // drifts right.
      const int key = keys[pick(11)];
      out.push_back(chance(key == Zeni::Key::D ? 0.8 : 0.55) ? Zeni::Event::key_down(key)
                                                             : Zeni::Event::key_up(key));
    }
    if (every(20.0)) tap(out, Zeni::Key::P); // pause, and later again
    if (every(30.0)) tap(out, Zeni::Key::Escape);
  } else if (screen == "LevelEditor") {
    if (chance(0.05)) {
      const int roll = pick(100);
      const int button = roll < 50 ? 1 : roll < 70 ? 3 : roll < 80 ? 2 : roll < 90 ? 4 : 5;
      // A long hold leaves room for random pointer motion between press and release.
      click(out, button, pointerX(), pointerY(), between(1, 30));
    }
    if (chance(0.03)) {
      static const int keys[] = {Zeni::Key::B,     Zeni::Key::C,  Zeni::Key::E,     Zeni::Key::H,
                                 Zeni::Key::P,     Zeni::Key::Up, Zeni::Key::Down,  Zeni::Key::Left,
                                 Zeni::Key::Right, Zeni::Key::F5, Zeni::Key::LCtrl, Zeni::Key::RCtrl};
      tap(out, keys[pick(12)]);
    }
    if (every(15.0) && frame_ > sweepUntil_) tap(out, Zeni::Key::Escape);
    if (every(25.0)) sweep();
  }
  menuEvents(out, screen);
  return out;
}

void Monkey::menuEvents(std::vector<Zeni::Event> &out, const std::string &screen) {
  static const char *const known[] = {"Gamestate_One", "Instructions", "PlayState", "LevelEditor", "(empty)"};
  for (const char *name : known)
    if (screen == name) return;
  if (screen.rfind("GameOver", 0) == 0) return;
  // Menu draws use their own generator, so they do not shift the sequence behind the other events.
  // No return may come between here and the reset at the end.
  draw_ = &menuRng_;
  if (screen == "TitleState") {
    // Continue (when shown), then Levels, Records, Options in the top row.
    if (every(3.0)) {
      const int which = pick(4);
      if (which == 0)
        click(out, 1, between(52, 198), between(262, 308), between(1, 4));
      else
        click(out, 1, between(406 + (which - 1) * 128, 522 + (which - 1) * 128), between(14, 50),
              between(1, 4));
    }
  } else {
    // A menu screen: its buttons, the keys that move and choose, now and
    // then a typed name, and Escape, which goes back.
    if (chance(0.08)) click(out, 1, pointerX(), pointerY(), between(1, 4));
    if (chance(0.1)) {
      static const int keys[] = {Zeni::Key::Up,  Zeni::Key::Down,   Zeni::Key::Left, Zeni::Key::Right,
                                 Zeni::Key::Tab, Zeni::Key::Return, Zeni::Key::Space};
      tap(out, keys[pick(7)]);
    }
    // The second text has a slash, dots, a non-ASCII letter and a space, a hard case for code that
    // turns a name into a file path.
    if (chance(0.005)) out.push_back(Zeni::Event::text_input(chance(0.5) ? "Monkey" : "M/../ö k"));
    if (every(8.0)) tap(out, Zeni::Key::Escape);
  }
  draw_ = &rng_;
}

} // namespace velquor_monkey
