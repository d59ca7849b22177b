// autoplay: the automatic player from the command line, run in the folder
// that holds config/ and levels/ (data/, or --data DIR).
//
//   autoplay --level N --seeds A..B [--limit SECONDS] [--verbose] [--shots DIR --every SECONDS]
//       plays level N once per seed and prints a table of the results;
//   autoplay --full --seed S [--trace]
//       plays the whole game from the title menu's "Play" button to "YouWin"
//       and back to the title menu; --trace prints the engine's pushes and
//       pops.
// Either form takes --screenshot N:FILE (frame N of the run as a PNG) and
// --no-render (play frames without drawing them: the same game, far faster)
// and --novice (a first-time player instead of the expert).
#include "engine/Error.h"
#include "engine/Parse.h"
#include "harness/AutoplayRun.h"
#include "play/PlayState.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

int usage() {
  std::cerr << "usage: autoplay --level N --seeds A..B [--limit SECONDS] [--verbose] [--shots DIR --every "
               "SECONDS]\n"
               "       autoplay --full --seed S [--trace]\n"
               "       common: [--data DIR] [--screenshot N:FILE]... [--no-render] [--novice]\n";
  return 2;
}

bool parseRange(const std::string &text, std::int64_t &first, std::int64_t &last) {
  const std::size_t dots = text.find("..");
  if (dots == std::string::npos) {
    if (Zeni::parse_whole(text, first) != Zeni::Parse_Status::ok) return false;
    last = first;
  } else if (Zeni::parse_whole(text.substr(0, dots), first) != Zeni::Parse_Status::ok ||
             Zeni::parse_whole(text.substr(dots + 2), last) != Zeni::Parse_Status::ok) {
    return false;
  }
  return first <= last;
}

// The option's value as a whole number, or a float; never the first digits
// of something else.
long wholeValue(const std::string &option, const std::string &text) {
  long value = 0;
  if (Zeni::parse_whole(text, value) != Zeni::Parse_Status::ok)
    throw std::runtime_error(option + " expects a whole number, got \"" + text + "\"");
  return value;
}

float floatValue(const std::string &option, const std::string &text) {
  float value = 0.0f;
  if (Zeni::parse_float(text, value) != Zeni::Parse_Status::ok)
    throw std::runtime_error(option + " expects a number, got \"" + text + "\"");
  return value;
}

} // namespace

int main(int argc, char **argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  int level = 0;
  bool full = false;
  bool trace = false;
  bool verbose = false;
  std::int64_t firstSeed = 1;
  std::int64_t lastSeed = 1;
  std::string shotDir;
  float shotEvery = 0.0f;
  autoplay::RunOptions run;
  try {
    for (std::size_t i = 0; i < args.size(); ++i) {
      const std::string &a = args[i];
      const auto value = [&]() -> const std::string & {
        if (i + 1 >= args.size()) throw std::runtime_error(a + " needs a value");
        return args[++i];
      };
      if (a == "--level") {
        level = static_cast<int>(wholeValue(a, value()));
      } else if (a == "--seeds" || a == "--seed") {
        if (!parseRange(value(), firstSeed, lastSeed)) throw std::runtime_error("bad seed range");
      } else if (a == "--full") {
        full = true;
      } else if (a == "--verbose") {
        verbose = true;
      } else if (a == "--novice") {
        run.novice = true;
      } else if (a == "--no-render") {
        run.render = false;
      } else if (a == "--trace") {
        trace = true;
      } else if (a == "--limit") {
        run.timeLimit = floatValue(a, value());
      } else if (a == "--data") {
        std::filesystem::current_path(value());
      } else if (a == "--shots") {
        shotDir = value();
      } else if (a == "--every") {
        shotEvery = floatValue(a, value());
      } else if (a == "--screenshot") {
        const std::string spec = value();
        const std::size_t colon = spec.find(':');
        if (colon == std::string::npos) throw std::runtime_error("--screenshot expects N:FILE");
        run.screenshots.emplace_back(wholeValue(a, spec.substr(0, colon)), spec.substr(colon + 1));
      } else {
        return usage();
      }
    }
  } catch (const std::exception &e) {
    std::cerr << "autoplay: " << e.what() << '\n';
    return usage();
  }
  if (!full && (level < 1 || level > 3)) return usage();

  if (!shotDir.empty() && shotEvery > 0.0f) {
    std::filesystem::create_directories(shotDir);
    run.onFrame = [&, next = 0.0f](Zeni::Engine &engine, PlayState &state, const autoplay::Driver &) mutable {
      if (state.elapsedTime < next) return;
      next += shotEvery;
      char name[64];
      std::snprintf(name, sizeof name, "/L%d_t%04d.png", state.levelNumber,
                    static_cast<int>(state.elapsedTime));
      engine.save_screenshot(shotDir + name);
    };
  }

  if (verbose) {
    run.debug = true;
    // One line a second: where the player is and what it is after.
    run.onFrame = [next = 0.0f](Zeni::Engine &, PlayState &state, const autoplay::Driver &player) mutable {
      if (state.elapsedTime < next) return;
      next = state.elapsedTime + 1.0f;
      const Player &me = *state.player;
      // Living civilians and foes on the screen.
      int civilians = 0, foes = 0;
      for (const auto &c : state.characters) {
        const Vector2 p = c->body->position;
        if (c->body->health <= 0 || p.x < state.viewTopLeft.x || p.x > state.viewBottomRight.x ||
            p.y < state.viewTopLeft.y || p.y > state.viewBottomRight.y)
          continue;
        (c->kind == Player::CivilianKind ? civilians : foes) += 1;
      }
      std::printf(
          "  t %6.1f  x %7.1f y %6.1f  %s %3d/%3d  goal %-16s L%dR%dJ%d score %d  in view %d civilians "
          "%d foes\n",
          static_cast<double>(state.elapsedTime), static_cast<double>(me.body->position.x),
          static_cast<double>(me.body->position.y), me.humanBody ? "host" : "slug", me.body->health,
          me.storedBody ? me.storedBody->health : 0, player.goal.c_str(), me.controls[0], me.controls[1],
          me.controls[4], state.score, civilians, foes);
    };
  }

  try {
    if (full) {
      const autoplay::GameResult r = autoplay::playGame(firstSeed, trace ? &std::cout : nullptr, run);
      std::cout << "final score " << r.score << '\n'
                << (r.won ? "won" : "lost") << " after " << r.levelsWon << " level(s), game time "
                << static_cast<int>(r.gameTime) << " s, host changes " << r.hostChanges << ", health packs "
                << r.healthPacks << (r.backAtTitle ? ", back at the title menu" : "") << '\n';
      return r.won && r.backAtTitle ? 0 : 1;
    }
    std::printf("%-5s %-5s %-6s %8s %7s %6s %6s %10s\n", "level", "seed", "result", "time", "score", "hosts",
                "packs", "first host");
    int wins = 0;
    int quickHosts = 0;
    for (std::int64_t seed = firstSeed; seed <= lastSeed; ++seed) {
      const autoplay::LevelResult r = autoplay::playLevel(level, seed, run);
      if (r.won) ++wins;
      if (r.firstHostTime >= 0.0f && r.firstHostTime <= 20.0f) ++quickHosts;
      char firstHost[32] = "none";
      if (r.firstHostTime >= 0.0f)
        std::snprintf(firstHost, sizeof firstHost, "%.1fs", static_cast<double>(r.firstHostTime));
      std::string stuck;
      for (const auto &place : r.stuck)
        stuck += " " + std::to_string(static_cast<int>(place.x)) + (place.signShown ? "(sign)" : "(no sign)");
      std::printf("%-5d %-5lld %-6s %7.1fs %7d %6d %6d %10s %s\n", r.level, static_cast<long long>(r.seed),
                  r.outcome.c_str(), static_cast<double>(r.gameTime), r.score, r.hostChanges, r.healthPacks,
                  firstHost, stuck.empty() ? "" : ("  stuck at" + stuck).c_str());
      std::fflush(stdout);
    }
    const long long runs = static_cast<long long>(lastSeed - firstSeed + 1);
    std::printf("won %d of %lld; first host within 20 s in %d of %lld\n", wins, runs, quickHosts, runs);
    return 0;
  } catch (const Zeni::Error &e) {
    std::cerr << "autoplay: " << e.what() << '\n';
    return 1;
  }
}
