#include "engine/Paths.h"

#include "engine/Error.h"
#include "engine/Translate.h"

#include <SDL.h>

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Zeni {

namespace {

// symlink_status does not follow links, so even a dangling link counts as present. A lookup that
// fails, for example for lack of permission, counts as absent.
bool holds_config(const fs::path &dir) {
  std::error_code ec;
  // A folder or anything else in the file's place still marks the data
  // folder: reading it then fails with a message naming the file.
  return fs::symlink_status(dir / "config" / "zenilib.xml", ec).type() != fs::file_type::not_found && !ec;
}

// $XDG_DATA_HOME/velquor, else $HOME/.local/share/velquor, as SDL_GetPrefPath
// would name it. A relative XDG_DATA_HOME is ignored, as the XDG rules ask.
fs::path player_folder(const Path_Inputs &in) {
  if (!in.xdg_data_home.empty() && fs::path(in.xdg_data_home).is_absolute())
    return fs::path(in.xdg_data_home) / "velquor";
  if (!in.home.empty()) return fs::path(in.home) / ".local" / "share" / "velquor";
  // An empty path means there is no player's folder: level_read_path() then uses the shipped
  // levels, and ensure_user_dir() throws.
  return {};
}

// base / relative, or relative alone when base is the working folder, so
// that a checkout sees exactly the relative names it always did.
std::string join(const fs::path &base, const std::string &relative) {
  if (base == ".") return relative;
  return (base / relative).string();
}

// Unset and empty variables look the same to the caller, so an empty VELQUOR_DATA counts as not
// given.
std::string env(const char *name) {
  const char *value = std::getenv(name);
  return value ? value : "";
}

const fs::path &executable_dir_once() {
  static const fs::path dir = [] {
    fs::path found;
    if (char *base = SDL_GetBasePath()) {
      found = base;
      SDL_free(base);
    } else {
      std::error_code ec;
      const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
      if (!ec) found = exe.parent_path();
    }
    return found;
  }();
  return dir;
}

Path_Inputs process_inputs(const std::string &data_option) {
  Path_Inputs in;
  std::error_code ec;
  in.working = fs::current_path(ec);
  in.data_option = data_option;
  in.data_environment = env("VELQUOR_DATA");
  in.executable_dir = executable_dir_once();
  in.xdg_data_home = env("XDG_DATA_HOME");
  in.home = env("HOME");
  if (in.home.empty()) {
    if (const passwd *entry = getpwuid(getuid()); entry && entry->pw_dir) in.home = entry->pw_dir;
  }
  return in;
}

struct Path_State {
  bool fixed = false;
  Path_Choice choice;
};

Path_State &path_state() {
  static Path_State state;
  return state;
}

const Path_Choice &current() {
  Path_State &state = path_state();
  if (!state.fixed) state.choice = choose_paths(process_inputs(""));
  // Still unfixed, so VELQUOR_DATA is read again here, and a folder without data makes any
  // accessor throw.
  return state.choice;
}

const fs::path &ensure_user_dir() {
  const fs::path &user = current().user;
  if (user.empty())
    throw Error(tr("Cannot find the player's folder: neither XDG_DATA_HOME nor HOME names a folder"));
  return user;
}

// A folder that cannot be made shows when the file in it is written, where
// the writer reports it.
void create_folder(const fs::path &folder) {
  std::error_code ec;
  fs::create_directories(folder, ec);
}

} // namespace

Path_Choice choose_paths(const Path_Inputs &in) {
  Path_Choice choice;
  const bool by_option = !in.data_option.empty();
  const std::string given = by_option ? in.data_option : in.data_environment;
  if (!given.empty()) {
    fs::path dir = given;
    if (dir.is_relative()) dir = in.working / dir;
    dir = dir.lexically_normal();
    if (!holds_config(dir))
      // TRANSLATORS: {0} is a folder, {1} --data or VELQUOR_DATA.
      throw Error(fill(tr("No game data in {0} (from {1}): it holds no config/zenilib.xml"),
                       {Zeni::quoted(dir.string()), by_option ? "--data" : "VELQUOR_DATA"}));
    choice.source = Data_Source::Given;
    choice.data = dir;
    choice.user = player_folder(in);
    return choice;
  }
  if (holds_config(in.working)) {
    choice.source = Data_Source::Checkout;
    choice.data = ".";
    choice.user = ".";
    return choice;
  }
  // TRANSLATORS: where the game looked for its data; {0} is a folder.
  choice.looked = fill(tr("the working folder {0}"), {Zeni::quoted(in.working.string())});
  if (!in.executable_dir.empty()) {
    const fs::path beside = (in.executable_dir / ".." / "share" / "games" / "velquor").lexically_normal();
    if (holds_config(beside)) {
      choice.source = Data_Source::Installed;
      choice.data = beside;
      choice.user = player_folder(in);
      choice.looked.clear();
      return choice;
    }
    // TRANSLATORS: after "the working folder ...": {0} is a folder.
    choice.looked += fill(tr(" and {0} (beside the executable)"), {Zeni::quoted(beside.string())});
  }
  choice.source = Data_Source::Not_Found;
  choice.data = ".";
  choice.user = ".";
  return choice;
}

void configure_paths(const std::string &data_option) {
  Path_State &state = path_state();
  // Cleared first, so that if choose_paths() throws, an earlier choice does not stay in force as
  // fixed.
  state.fixed = false;
  state.choice = choose_paths(process_inputs(data_option));
  state.fixed = true;
}

void forget_paths() {
  path_state().fixed = false;
}

Data_Source data_source() {
  return current().source;
}

std::string data_not_found_message() {
  // TRANSLATORS: {0} is where the game looked ("the working folder ... and ...").
  return fill(
      tr("Cannot find the game's data (config/zenilib.xml): looked in {0}. Run the game from a folder "
         "that holds its data, or name the folder with --data DIR or VELQUOR_DATA."),
      {current().looked});
}

const fs::path &executable_dir() {
  return executable_dir_once();
}

const fs::path &data_dir() {
  return current().data;
}

const fs::path &user_dir() {
  return current().user;
}

std::string data_file(const std::string &relative) {
  return join(current().data, relative);
}

std::string level_read_path(int n) {
  const std::string name = "levels/Level" + std::to_string(n) + ".txt";
  const Path_Choice &choice = current();
  // Reading needs no player's folder, unlike level_write_path(), which throws without one.
  if (choice.user.empty()) return join(choice.data, name);
  const std::string own = join(choice.user, name);
  std::error_code ec;
  // Anything by that name is the player's: a folder there is reported by the
  // reader rather than silently passed over.
  if (fs::symlink_status(own, ec).type() != fs::file_type::not_found && !ec) return own;
  return join(choice.data, name);
}

std::string level_write_path(int n) {
  const fs::path &user = ensure_user_dir();
  create_folder(user / "levels");
  return join(user, "levels/Level" + std::to_string(n) + ".txt");
}

std::string settings_path() {
  const fs::path &user = ensure_user_dir();
  create_folder(user);
  return join(user, "settings.xml");
}

std::string player_file_path(const std::string &name) {
  return join(ensure_user_dir(), name);
}

fs::path recovery_dir(bool create) {
  const fs::path &user = create ? ensure_user_dir() : user_dir();
  const fs::path folder = user == "." ? fs::path("recovery") : user / "recovery";
  if (create) create_folder(folder);
  return folder;
}

fs::path own_levels_dir() {
  const fs::path &user = ensure_user_dir();
  return user == "." ? fs::path("mylevels") : user / "mylevels";
}

std::vector<fs::path> pack_dirs() {
  std::vector<fs::path> folders;
  const Path_Choice &choice = current();
  if (!choice.user.empty()) {
    folders.push_back(choice.user == "." ? fs::path("packs") : choice.user / "packs");
  }
  const fs::path shipped = choice.data == "." ? fs::path("packs") : choice.data / "packs";
  std::error_code ec;
  if (folders.empty() || (folders[0] != shipped && !fs::equivalent(folders[0], shipped, ec)))
    folders.push_back(shipped);
  return folders;
}

} // namespace Zeni
