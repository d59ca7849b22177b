/*
 * Reads and raises one number, the campaign level reached, in a small XML file of the player's.
 * Both entry points open the file anew and take the number through reachedIn, so a stored value is
 * judged by the same rule in each. The file is written only when the new level goes beyond the
 * stored one or when what is stored cannot be used.
 */
#include "play/Progress.h"

#include "engine/Error.h"
#include "engine/Parse.h"
#include "engine/Paths.h"
#include "engine/Translate.h"
#include "play/PlayState.h"
#include "play/PlayerXml.h"

#include <memory>

namespace {

constexpr std::size_t largestProgressFile = 64 * 1024;

// Null when the player has no folder at all (neither XDG_DATA_HOME nor HOME).
std::unique_ptr<PlayerXml> open() {
  try {
    return std::make_unique<PlayerXml>(Zeni::player_file_path(progressFileName), "progress",
                                       largestProgressFile);
  } catch (const Zeni::Error &) {
    return nullptr;
  }
}

int reachedIn(PlayerXml &file, std::string &problem) {
  const pugi::xml_node campaign = file.root().child("campaign");
  if (!campaign) return 1;
  int reached = 1;
  const std::string text = campaign.attribute("reached").value();
  if (Zeni::parse_whole(text, reached, 1, PlayState::lastLevel) != Zeni::Parse_Status::ok) {
    // TRANSLATORS: {0} is the progress file, {1} what it says.
    problem = Zeni::fill(Zeni::tr("{0}: the level reached, {1}, is no level of the game; level 1 is used"),
                         {Zeni::quoted(file.path()), Zeni::quoted(text)});
    return 1;
  }
  return reached;
}

} // namespace

ProgressRead readProgress() {
  ProgressRead result;
  const std::unique_ptr<PlayerXml> file = open();
  if (!file) return result;
  result.problem = file->problem();
  if (result.problem.empty()) result.reached = reachedIn(*file, result.problem);
  return result;
}

std::string reachLevel(int level) {
  if (level < 1 || level > PlayState::lastLevel) return "";
  const std::unique_ptr<PlayerXml> file = open();
  // TRANSLATORS: why the progress could not be kept.
  if (!file) return Zeni::tr("there is no folder of the player's (neither XDG_DATA_HOME nor HOME is set)");
  std::string problem;
  // The order matters: reachedIn fills problem before the last test looks at it. For level 1 with
  // an out-of-range value stored, 1 >= 1 holds, yet the problem still leads to a save that
  // replaces the value.
  if (file->problem().empty() && reachedIn(*file, problem) >= level && problem.empty()) return "";
  if (!problem.empty()) file->keepOldOnSave();
  pugi::xml_node campaign = file->root().child("campaign");
  if (!campaign) campaign = file->root().append_child("campaign");
  // append_attribute would put a second reached beside the old one, so the old one goes first.
  campaign.remove_attribute("reached");
  campaign.append_attribute("reached") = level;
  return file->save();
}
