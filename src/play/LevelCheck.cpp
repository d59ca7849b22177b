#include "play/LevelCheck.h"

#include "characters/Player.h"
#include "engine/Databases.h"
#include "engine/Engine.h"
#include "engine/Error.h"
#include "engine/Paths.h"
#include "play/LevelExtents.h"
#include "play/LevelObjects.h"
#include "world/HealthPack.h"
#include "world/Platform.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <memory>
#include <ostream>
#include <sstream>
#include <tuple>

namespace {

std::string number(float v) {
  std::ostringstream out;
  out << v;
  return out.str();
}

std::string point(const Vector2 &v) {
  return "(" + number(v.x) + ", " + number(v.y) + ")";
}

bool withinWalls(const Vector2 &v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::fabs(v.x) <= levelHorizontalLimit &&
         std::fabs(v.y) <= levelVerticalLimit;
}

// The lowest bottom edge among the player, the platforms and the characters,
// as play lays its ground.
float streetTop(const LevelData &level) {
  LevelExtents extents(*Player(level.playerStart).body);
  for (LevelRecord record : level.records) {
    if (!withinWalls(record.position)) continue;
    record.size = Vector2(std::fabs(record.size.x), std::fabs(record.size.y));
    if (const auto platform = makePlatform(record)) extents.include(*platform);
    if (const auto character = makeCharacter(record)) extents.include(*character->body);
  }
  return extents.box().bottom;
}

} // namespace

std::vector<LevelFinding> checkLevel(const LevelData &level,
                                     const std::function<bool(const std::string &)> &installed) {
  std::vector<LevelFinding> findings;
  const LevelReadReport &report = level.report;
  if (report.missing) {
    findings.push_back({0, 0, "no such file"});
    return findings;
  }
  if (!report.refused.empty()) {
    findings.push_back({0, 0, "cannot be read: " + report.refused});
    return findings;
  }
  if (report.stoppedEarly)
    findings.push_back({report.line, report.column,
                        "reading stops at " + Zeni::quoted(report.token) + " (" + report.reason +
                            "); everything from there on is left out"});

  if (!withinWalls(level.playerStart))
    findings.push_back({level.playerLine, level.playerColumn,
                        "the player's start " + point(level.playerStart) + " is outside the walls"});

  bool boss = false;
  const float street = streetTop(level);
  for (const LevelRecord &record : level.records) {
    if (record.keyword == "Boss") boss = true;
    if (!withinWalls(record.position)) {
      findings.push_back({record.line, record.column,
                          record.keyword + " at " + point(record.position) + " is outside the walls"});
      continue;
    }
    if (record.keyword == "Platform" && !installed(record.texture))
      findings.push_back(
          {record.line, record.column, "texture " + Zeni::quoted(record.texture) + " is not installed"});
    if (record.keyword == "HealthPack" && HealthPack(record.position).shape.vertices[0].y >= street)
      findings.push_back({record.line, record.column,
                          "HealthPack at " + point(record.position) +
                              " lies below the street (its top is at y " + number(street) +
                              ") and cannot be reached"});
  }
  if (!boss) findings.push_back({0, 0, "no Boss: the level is won the moment it starts"});
  // In file order; what concerns the whole level comes last.
  std::stable_sort(findings.begin(), findings.end(), [](const LevelFinding &a, const LevelFinding &b) {
    const auto key = [](const LevelFinding &f) { return std::make_tuple(f.line == 0, f.line, f.column); };
    return key(a) < key(b);
  });
  return findings;
}

std::string formatFinding(const std::string &file, const LevelFinding &finding) {
  std::string out = file;
  if (finding.line > 0) out += ":" + std::to_string(finding.line) + ":" + std::to_string(finding.column);
  return out + ": " + finding.text;
}

int checkLevelFile(const std::string &file, std::ostream &out, std::ostream &err) {
  const LevelData level = readLevelFile(file);
  const std::string shown = Zeni::quoted(file);
  // Nothing there, or nothing a level could be read from (a folder, a FIFO,
  // a device): no check was made.
  if (level.report.missing || !level.report.refused.empty()) {
    err << shown << ": "
        << (level.report.missing ? std::string("no such file") : "cannot be read: " + level.report.refused)
        << '\n';
    return 2;
  }
  const Zeni::Textures &textures = Zeni::get_Textures();
  const std::vector<LevelFinding> findings =
      checkLevel(level, [&textures](const std::string &name) { return textures.contains(name); });
  for (const LevelFinding &finding : findings) out << formatFinding(shown, finding) << '\n';
  if (findings.empty()) out << shown << ": the level is sound\n";
  // A report that did not reach its reader (a full disk, a closed pipe) is
  // no answer.
  out.flush();
  if (!out) {
    err << "Cannot write the report on " << shown << '\n';
    return 2;
  }
  return findings.empty() ? 0 : 1;
}

int runLevelCheck(const std::string &file, const std::vector<std::string> &arguments) {
  try {
    Zeni::Options options = Zeni::parse_options(arguments);
    options.headless = true;
    Zeni::configure_paths(options.data_dir);
    if (Zeni::data_source() == Zeni::Data_Source::Not_Found)
      throw Zeni::Error(Zeni::data_not_found_message());
    Zeni::Engine engine(options);
    return checkLevelFile(file, std::cout, std::cerr);
  } catch (const std::exception &e) {
    std::cerr << e.what() << '\n';
    return 2;
  }
}
