#include "play/LevelCheck.h"

#include "characters/Player.h"
#include "engine/Databases.h"
#include "engine/Engine.h"
#include "engine/Error.h"
#include "engine/Paths.h"
#include "engine/Translate.h"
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

// The bounds themselves count as inside: y 40000 passes and 40001 does not. NaN and the infinities
// fail.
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
    // TRANSLATORS: what --check-level and the editor say of a level file.
    findings.push_back({0, 0, Zeni::tr("no such file")});
    return findings;
  }
  if (!report.refused.empty()) {
    // TRANSLATORS: what --check-level says of a level file; {0} is why.
    findings.push_back({0, 0, Zeni::fill(Zeni::tr("cannot be read: {0}"), {report.refused})});
    return findings;
  }
  if (report.stoppedEarly)
    findings.push_back(
        {report.line, report.column,
         // TRANSLATORS: --check-level; {0} is the word where reading stops, {1} why.
         Zeni::fill(Zeni::tr("reading stops at {0} ({1}); everything from there on is left out"),
                    {Zeni::quoted(report.token), report.reason})});

  if (!withinWalls(level.playerStart))
    findings.push_back(
        {level.playerLine, level.playerColumn,
         // TRANSLATORS: --check-level; {0} is a point (x, y).
         Zeni::fill(Zeni::tr("the player's start {0} is outside the walls"), {point(level.playerStart)})});

  bool boss = false;
  const float street = streetTop(level);
  for (const LevelRecord &record : level.records) {
    if (record.keyword == "Boss") boss = true;
    if (!withinWalls(record.position)) {
      findings.push_back(
          {record.line, record.column,
           // TRANSLATORS: --check-level; {0} is the file's keyword (Enemy), {1} a point (x, y).
           Zeni::fill(Zeni::tr("{0} at {1} is outside the walls"),
                      {record.keyword, point(record.position)})});
      continue;
    }
    if (record.keyword == "Platform" && !installed(record.texture))
      findings.push_back(
          {record.line, record.column,
           // TRANSLATORS: --check-level; {0} is a picture's name.
           Zeni::fill(Zeni::tr("texture {0} is not installed"), {Zeni::quoted(record.texture)})});
    if (record.keyword == "HealthPack" && HealthPack(record.position).shape.vertices[0].y >= street)
      findings.push_back(
          {record.line, record.column,
           // TRANSLATORS: --check-level; {0} is a point (x, y), {1} a height.
           Zeni::fill(Zeni::tr("HealthPack at {0} lies below the street (its top is at y {1}) and "
                               "cannot be reached"),
                      {point(record.position), number(street)})});
  }
  // TRANSLATORS: --check-level; "Boss" is the file's keyword.
  if (!boss) findings.push_back({0, 0, Zeni::tr("no Boss: the level is won the moment it starts")});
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
        << (level.report.missing ? Zeni::tr("no such file")
                                 : Zeni::fill(Zeni::tr("cannot be read: {0}"), {level.report.refused}))
        << '\n';
    return 2;
  }
  const Zeni::Textures &textures = Zeni::get_Textures();
  const std::vector<LevelFinding> findings =
      checkLevel(level, [&textures](const std::string &name) { return textures.contains(name); });
  for (const LevelFinding &finding : findings) out << formatFinding(shown, finding) << '\n';
  // TRANSLATORS: --check-level, after the file's name.
  if (findings.empty()) out << shown << ": " << Zeni::tr("the level is sound") << '\n';
  // A report that did not reach its reader (a full disk, a closed pipe) is
  // no answer.
  out.flush();
  if (!out) {
    // TRANSLATORS: {0} is the level file.
    err << Zeni::fill(Zeni::tr("Cannot write the report on {0}"), {shown}) << '\n';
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
