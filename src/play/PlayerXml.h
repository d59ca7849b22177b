// An XML file of the player's that the game keeps for them (progress,
// records), handled as the settings are: read bounded and never trusted (a
// regular file only, at most a given size, the right root element), and a
// file that cannot be read is never lost: it stays as it is, the problem is
// told in one line naming it, and before the game next writes the file the
// old one is copied beside it (".bak", ".bak.1" ...). Whatever of a readable
// file the game does not know is kept when it is written again. Headless the
// file lives in the engine's memory for the run (Zeni::headless_player_files).
#pragma once

#include <pugixml.hpp>

#include <cstddef>
#include <memory>
#include <string>

class PlayerXml {
public:
  // Reads the file at path (in the player's folder); a missing file gives an
  // empty document holding only the root element.
  PlayerXml(std::string path, const char *root, std::size_t largestFile);
  // The file of this name in the player's folder; null when the player has
  // no folder at all (neither XDG_DATA_HOME nor HOME).
  static std::unique_ptr<PlayerXml> open(const std::string &name, const char *root, std::size_t largestFile);

  pugi::xml_node root() { return doc_.document_element(); }
  const std::string &path() const { return path_; }
  bool missing() const { return missing_; }
  // One line naming the file when it could not be read; "" otherwise.
  const std::string &problem() const { return problem_; }

  // A value in the file could not be used: keep the file, as an unreadable
  // one, when it is next written.
  void keepOldOnSave() { keepOld_ = true; }

  // Writes the document through the engine's safe writer, keeping a file
  // that could not be read first. Returns "" or why it was not written.
  std::string save();
  // Where the unreadable file was kept by the last save ("" if nowhere).
  const std::string &backup() const { return backup_; }

private:
  std::string path_;
  pugi::xml_document doc_;
  bool missing_ = false;
  bool keepOld_ = false;
  std::string problem_;
  std::string backup_;
};
