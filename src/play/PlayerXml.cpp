/*
 * Loads a player's XML file into a pugixml document and writes it back. The constructor settles on
 * one of three outcomes: the parsed file, a bare root for a missing one, or a bare root plus a
 * problem line for an unusable one. The last also sets keepOld_, which save() hands to the writer
 * and clears once a write succeeds.
 */
#include "play/PlayerXml.h"

#include "engine/Error.h"
#include "engine/Files.h"
#include "engine/Paths.h"
#include "engine/Preferences.h"
#include "engine/Translate.h"

#include <filesystem>
#include <map>
#include <system_error>
#include <utility>

PlayerXml::PlayerXml(std::string path, const char *rootName, std::size_t largestFile)
    : path_(std::move(path)) {
  // The reset drops whatever a failed parse or a foreign root left behind, so root() has an
  // element after each outcome.
  const auto fresh = [&] {
    doc_.reset();
    doc_.append_child(rootName);
  };
  const auto broken = [&](const std::string &why) {
    fresh();
    keepOld_ = true;
    // TRANSLATORS: {0} is a file of the player's, {1} why it cannot be read.
    problem_ = Zeni::fill(Zeni::tr("{0} cannot be read ({1}); it is kept and copied beside itself before the "
                                   "game writes it again"),
                          {Zeni::quoted(path_), why});
  };
  std::string text;
  if (std::map<std::string, std::string> *kept = Zeni::headless_player_files()) {
    const auto found = kept->find(path_);
    if (found == kept->end()) {
      missing_ = true;
      fresh();
      return;
    }
    text = found->second;
  } else if (Zeni::Open_Failure failure; !Zeni::read_regular_file(path_, largestFile, text, failure)) {
    // A missing file is no problem: problem_ stays empty and keepOld_ false.
    if (failure.missing) {
      missing_ = true;
      fresh();
    } else {
      broken(failure.why);
    }
    return;
  }
  const pugi::xml_parse_result parsed = doc_.load_buffer(text.data(), text.size());
  if (!parsed) {
    broken(std::string(parsed.description()) + " at offset " + std::to_string(parsed.offset));
    return;
  }
  if (std::string(doc_.document_element().name()) != rootName) {
    broken(Zeni::fill(Zeni::tr("no <{0}> element"), {rootName}));
    return;
  }
}

std::unique_ptr<PlayerXml> PlayerXml::open(const std::string &name, const char *root,
                                           std::size_t largestFile) {
  try {
    return std::make_unique<PlayerXml>(Zeni::player_file_path(name), root, largestFile);
  } catch (const Zeni::Error &) {
    return nullptr;
  }
}

std::string PlayerXml::save() {
  // pugixml may deliver the output in several pieces, so each is appended.
  struct Collect : pugi::xml_writer {
    std::string text;
    void write(const void *data, std::size_t size) override {
      text.append(static_cast<const char *>(data), size);
    }
  } out;
  doc_.save(out, "  ");
  if (std::map<std::string, std::string> *kept = Zeni::headless_player_files()) {
    (*kept)[path_] = out.text;
    missing_ = false;
    return "";
  }
  // The player's folder is made when something is first kept in it.
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(path_).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  const Zeni::Kept_Write written = Zeni::write_keeping_old(path_, out.text, keepOld_);
  // Noted before the error check, so a copy reported along with a failed write is still known.
  if (!written.backup.empty()) backup_ = written.backup;
  if (!written.error.empty()) return written.error;
  // Reached only after a successful write; after a failed one keepOld_ stays set for the next try.
  keepOld_ = false;
  missing_ = false;
  return "";
}
