// Where the game's files are: the shipped data (config/, textures/, sounds/,
// fonts/, levels/, packs/) and the player's own folder (levels/, mylevels/,
// packs/, settings.xml, recovery/).
//
// From a checkout, with data/ as the working folder (it holds
// config/zenilib.xml), both are the working folder ".", and every path is the
// same relative path as ever. Installed, the data lies next to the
// executable (../share/games/velquor from games/), or where --data DIR or
// VELQUOR_DATA says, and the player's folder is $XDG_DATA_HOME/velquor
// (~/.local/share/velquor by default). The shipped files are never written.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Zeni {

enum class Data_Source {
  Checkout,  // the working folder holds config/zenilib.xml
  Given,     // --data DIR or VELQUOR_DATA
  Installed, // ../share/games/velquor from the executable's folder
  Not_Found  // none of them: the working folder is used, as a checkout would
};

// Everything the choice depends on, gathered so that the rules can be tested
// without touching the process's environment.
struct Path_Inputs {
  std::filesystem::path working;        // the working folder (absolute)
  std::string data_option;              // --data DIR ("" when not given)
  std::string data_environment;         // VELQUOR_DATA ("" when unset)
  std::filesystem::path executable_dir; // folder of the running executable ("" when unknown)
  std::string xdg_data_home;            // XDG_DATA_HOME ("" when unset)
  std::string home;                     // HOME ("" when unset)
};

struct Path_Choice {
  Data_Source source = Data_Source::Not_Found;
  std::filesystem::path data; // "." in a checkout
  std::filesystem::path user; // "." in a checkout
  std::string looked;         // Not_Found: the places searched, for the message
};

// Applies the rules to the inputs. Throws Error when --data or VELQUOR_DATA
// names a folder without config/zenilib.xml.
Path_Choice choose_paths(const Path_Inputs &inputs);

// Fixes the paths for a run of the game (the engine calls it with --data).
// Until then, and after forget_paths(), they follow the process's working
// folder and environment at each call.
void configure_paths(const std::string &data_option);
void forget_paths();
Data_Source data_source();
// Not_Found: the message saying where the data was looked for.
std::string data_not_found_message();

const std::filesystem::path &data_dir();
// The folder of the running executable ("" when unknown).
const std::filesystem::path &executable_dir();
const std::filesystem::path &user_dir();

// A file of the shipped data by its relative name ("config/textures.xml");
// in a checkout the name itself.
std::string data_file(const std::string &relative);

// The player's levels/LevelN.txt if there is anything by that name, else the
// shipped one.
std::string level_read_path(int n);
// The player's folders are created when missing; one that cannot be made
// shows when a file in it is written. These throw Error only when there is
// no player's folder at all (neither XDG_DATA_HOME nor HOME).
//
// The player's levels/LevelN.txt.
std::string level_write_path(int n);
// The player's settings.xml.
std::string settings_path();
// A file of the player's own folder by name ("progress.xml", "records.xml");
// the folder is not made here (the file's writer makes it).
std::string player_file_path(const std::string &name);
// The player's recovery/ folder (made when missing, unless create is false).
std::filesystem::path recovery_dir(bool create = true);
// The player's own levels: mylevels/ (made by whoever writes the first).
std::filesystem::path own_levels_dir();
// Where level packs are looked for, each a folder of its own: the player's
// packs/ and, when it is another folder, the shipped data's packs/. The
// player's come first. Neither need exist.
std::vector<std::filesystem::path> pack_dirs();

} // namespace Zeni
