/*
 * Reads --play and --edit from the command line and opens the level they name. readLaunch() checks
 * the options and the file without opening a screen, and puts either an absolute path or an error
 * in the Launch; openLaunch() later pushes the states for it. Arguments that are neither option
 * are kept in rest, in their order.
 */
#include "game/Launch.h"

#include "editor/LevelEditor.h"
#include "engine/Error.h"
#include "engine/Files.h"
#include "engine/Gamestate.h"
#include "engine/Translate.h"
#include "game/LevelBrowser.h"
#include "play/LevelLibrary.h"

#include <filesystem>
#include <memory>
#include <system_error>

namespace fs = std::filesystem;

namespace {

// "" when path may be opened so; else why not.
std::string checkFile(const std::string &path, bool mayBeNew) {
  Zeni::Open_Failure failure;
  // Opening the file is the test itself. Where a new file is allowed, a missing one passes if its
  // folder exists; "new.xml" has an empty parent path, meaning the current folder.
  Zeni::File_Descriptor fd = Zeni::open_regular_file(path, failure);
  if (fd) return "";
  if (failure.missing && mayBeNew) {
    std::error_code ec;
    const fs::path folder = fs::path(path).parent_path();
    if (folder.empty() || fs::is_directory(folder, ec)) return "";
  }
  return failure.why;
}

} // namespace

// Stops at the first fault. An earlier option may have set play or edit by then, so callers must
// look at error before using either.
Launch readLaunch(const std::vector<std::string> &args) {
  Launch launch;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string &arg = args[i];
    std::string option, value;
    if (arg == "--play" || arg == "--edit") {
      option = arg;
      if (i + 1 >= args.size()) {
        // TRANSLATORS: {0} is --play or --edit.
        launch.error = Zeni::fill(Zeni::tr("Option {0} expects a level file (see --help)"), {arg});
        return launch;
      }
      // Takes the next argument whatever it looks like: in "--play --edit", "--edit" is the file
      // name.
      value = args[++i];
    } else if (arg.rfind("--play=", 0) == 0 || arg.rfind("--edit=", 0) == 0) {
      // Both options are six characters long, so "--play=a.xml" splits into "--play" and, past the
      // equals sign, "a.xml".
      option = arg.substr(0, 6);
      value = arg.substr(7);
    } else {
      launch.rest.push_back(arg);
      continue;
    }
    if (value.empty()) {
      // TRANSLATORS: {0} is --play or --edit.
      launch.error = Zeni::fill(Zeni::tr("Option {0} expects a level file, got \"\""), {option});
      return launch;
    }
    const bool play = option == "--play";
    // Refuses the same option twice as well as one of each, so at most one path is ever set.
    if (!(play ? launch.play : launch.edit).empty() || !(play ? launch.edit : launch.play).empty()) {
      launch.error = Zeni::tr("Give one of --play and --edit, once");
      return launch;
    }
    const std::string why = checkFile(value, !play);
    if (!why.empty()) {
      launch.error = std::string("Cannot ") + (play ? "play " : "edit ") + Zeni::quoted(value) + ": " + why;
      return launch;
    }
    std::error_code ec;
    // An absolute path still holds if the current folder changes later. Normalizing works on the
    // text alone, so the file need not exist: "../a.xml" in /games/levels becomes /games/a.xml.
    const fs::path absolute = fs::absolute(value, ec);
    (play ? launch.play : launch.edit) = (ec ? fs::path(value) : absolute).lexically_normal().string();
  }
  return launch;
}

// Does nothing when neither option was given.
void openLaunch(const Launch &launch) {
  const std::string &file = launch.play.empty() ? launch.edit : launch.play;
  if (file.empty()) return;
  // The level choice comes between, showing the file: the level ends there,
  // which says how it went.
  auto browser = std::make_shared<LevelBrowser>();
  // The browser goes on the stack before it is told to play or edit, so that it lies beneath
  // whatever that opens.
  Zeni::get_Game().push_state(browser);
  if (!launch.play.empty()) {
    browser->showDropped(file);
    browser->play(file, levelsAfter(file));
    return;
  }
  // A new level's file is not there yet.
  if (fs::exists(file)) browser->showDropped(file);
  browser->editFile(file);
}
