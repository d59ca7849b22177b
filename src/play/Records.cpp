/*
 * Keeps ranked tables of runs in one XML file, which is opened afresh for each read or addition.
 * Reading goes from runsOf through readRun to a sorted list cut to recordsKept; adding takes that
 * same list, inserts the new run and rewrites the table's run nodes before saving. betterRun
 * orders both the sort and the insertion, so the two rank alike. The words assistsWords writes
 * must be ones readAssists knows, or the run is refused when read back.
 */
#include "play/Records.h"

#include "engine/Error.h"
#include "engine/Parse.h"
#include "engine/Paths.h"
#include "engine/Timer.h"
#include "engine/Translate.h"
#include "play/PlayerXml.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>
#include <memory>
#include <sstream>

namespace {

constexpr std::size_t largestRecordsFile = 1 << 20;
// No real run comes near these.
constexpr int largestScore = 1000000000;
// In seconds, about 115 days.
constexpr float longestRun = 1.0e7f;
constexpr int mostCharacters = 1000000;

std::unique_ptr<PlayerXml> open() {
  return PlayerXml::open(recordsFileName, "records", largestRecordsFile);
}

// A null node when there is no such table; its children are an empty range, so runsOf then finds
// no runs instead of failing.
pugi::xml_node tableNode(PlayerXml &file, const std::string &name) {
  for (pugi::xml_node t : file.root().children("table"))
    if (name == t.attribute("name").value()) return t;
  return {};
}

// Checks the shape only: ten characters, dashes at 4 and 7, digits elsewhere. The calendar is not
// consulted.
bool isDate(const std::string &text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return false;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (i != 4 && i != 7 && !std::isdigit(static_cast<unsigned char>(text[i]))) return false;
  return true;
}

// The file's form of the assists: fixed, untranslated words parted by spaces, such as "speed-75
// wide-leap". Full speed (100) writes no word.
std::string assistsWords(const Zeni::Assists &a) {
  std::string out;
  const auto add = [&](const std::string &word) { out += (out.empty() ? "" : " ") + word; };
  if (a.game_speed != 100) add("speed-" + std::to_string(a.game_speed));
  if (a.invulnerable) add("invulnerable");
  if (a.wide_leap) add("wide-leap");
  return out;
}

// One unknown word refuses the text, and through readRun the entire run, so a new assist needs its
// word here as well as in assistsWords.
bool readAssists(const std::string &text, Zeni::Assists &a) {
  std::istringstream words(text);
  for (std::string word; words >> word;) {
    if (word == "invulnerable")
      a.invulnerable = true;
    else if (word == "wide-leap")
      a.wide_leap = true;
    else if (word == "speed-50" || word == "speed-75")
      a.game_speed = word == "speed-50" ? 50 : 75;
    else
      return false;
  }
  return true;
}

// False when anything of the run is missing or makes no sense.
bool readRun(const pugi::xml_node &node, RunRecord &run) {
  using Zeni::Parse_Status;
  // The chain stops at the first value that fails and leaves run half filled, so a caller must
  // drop it on false. Empty assists text has no words to refuse and counts as no assists.
  return Zeni::parse_whole(node.attribute("score").value(), run.score, -largestScore, largestScore) ==
             Parse_Status::ok &&
         Zeni::parse_float(node.attribute("time").value(), run.seconds, 0.0f, longestRun) ==
             Parse_Status::ok &&
         Zeni::parse_whole(node.attribute("agents").value(), run.agents, 0, mostCharacters) ==
             Parse_Status::ok &&
         Zeni::parse_whole(node.attribute("civilians").value(), run.civilians, 0, mostCharacters) ==
             Parse_Status::ok &&
         isDate(run.date = node.attribute("date").value()) &&
         readAssists(node.attribute("assists").value(), run.assists);
}

// The table's runs, best first; problem set (and the file to be kept) when
// some could not be used.
std::vector<RunRecord> runsOf(PlayerXml &file, const std::string &table, std::string &problem) {
  std::vector<RunRecord> runs;
  std::size_t unusable = 0;
  for (const pugi::xml_node node : tableNode(file, table).children("run")) {
    RunRecord run;
    if (readRun(node, run))
      runs.push_back(run);
    else
      ++unusable;
  }
  // Stable, so that runs equal in score and time keep their order in the file, where the earlier
  // one stands first.
  std::stable_sort(runs.begin(), runs.end(), betterRun);
  if (runs.size() > recordsKept) {
    // Valid runs beyond the limit count as unusable too: with 12 good runs and 1 bad one, unusable
    // becomes 3.
    unusable += runs.size() - recordsKept;
    runs.resize(recordsKept);
  }
  if (unusable > 0) {
    // TRANSLATORS: {0} is the records file; {1} a table of it ("level-1", "game").
    problem = Zeni::fill(
        Zeni::trn("{0}: a run of {1} cannot be used; the file is kept as it is until the next record",
                  "{0}: runs of {1} cannot be used; the file is kept as it is until the next record",
                  unusable),
        {Zeni::quoted(file.path()), table});
    // The next save rewrites the table from the returned list alone, which would otherwise lose
    // the runs left out of it.
    file.keepOldOnSave();
  }
  return runs;
}

} // namespace

std::string levelTable(int level) {
  return "level-" + std::to_string(level);
}

// A strict order: for runs equal in score and time it is false both ways, as std::stable_sort and
// std::upper_bound require. Using <= here would break both.
bool betterRun(const RunRecord &a, const RunRecord &b) {
  if (a.score != b.score) return a.score > b.score;
  return a.seconds < b.seconds;
}

RecordsRead readRecords(const std::string &table) {
  RecordsRead result;
  const std::unique_ptr<PlayerXml> file = open();
  if (!file) return result;
  result.problem = file->problem();
  if (result.problem.empty()) result.runs = runsOf(*file, table, result.problem);
  return result;
}

RecordAdded addRecord(const std::string &table, const RunRecord &run) {
  RecordAdded result;
  const std::unique_ptr<PlayerXml> file = open();
  if (!file) {
    result.error = Zeni::tr("there is no folder of the player's (neither XDG_DATA_HOME nor HOME is set)");
    return result;
  }
  std::string problem;
  // problem is not passed on to the caller; the call still matters for its side effect of marking
  // the file to be kept.
  std::vector<RunRecord> runs = runsOf(*file, table, problem);
  if (!runs.empty()) result.bestBefore = runs.front();
  // After every equal run: the earlier stays first.
  const auto at = std::upper_bound(runs.begin(), runs.end(), run, betterRun);
  // Taken before the insertion, which invalidates the iterator. With scores 1200, 1000, 1000, 800
  // and a new 1000 of equal time, at points to the 800 and the rank is 3.
  const std::size_t rank = static_cast<std::size_t>(at - runs.begin());
  // Too low for a full table: the file is not touched, rank stays empty and error stays "", but
  // bestBefore is already set for the caller.
  if (rank >= recordsKept) return result;
  runs.insert(at, run);
  // At most one run falls off the end, and it is not the new one, whose rank is below recordsKept.
  if (runs.size() > recordsKept) runs.resize(recordsKept);
  result.rank = rank;

  pugi::xml_node node = tableNode(*file, table);
  // The existing table node is emptied and reused, so it keeps its place and the other tables are
  // left alone.
  if (node) {
    while (pugi::xml_node old = node.child("run")) node.remove_child(old);
  } else {
    node = file->root().append_child("table");
    node.append_attribute("name") = table.c_str();
  }
  for (const RunRecord &r : runs) {
    pugi::xml_node out = node.append_child("run");
    out.append_attribute("score") = r.score;
    // To the millisecond: a sum of frame times carries float noise.
    out.append_attribute("time") = Zeni::float_text(std::round(r.seconds * 1000.0f) / 1000.0f).c_str();
    out.append_attribute("date") = r.date.c_str();
    out.append_attribute("agents") = r.agents;
    out.append_attribute("civilians") = r.civilians;
    out.append_attribute("assists") = assistsWords(r.assists).c_str();
  }
  // rank stays set even when saving fails, so look at error first, as standing in the results
  // panel does.
  result.error = file->save();
  return result;
}

std::string recordDate() {
  const std::time_t now = static_cast<std::time_t>(Zeni::get_Timer().calendar_time());
  std::tm parts{};
  // The local date, not UTC. The fallback has the shape isDate accepts, so a run dated with it can
  // still be read back.
  if (!localtime_r(&now, &parts)) return "1970-01-01";
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &parts);
  return text;
}

// The translated counterpart of assistsWords, for display only; it must not go into the file,
// since readAssists does not know translated words.
std::string assistsText(const Zeni::Assists &a) {
  std::string out;
  const auto add = [&](const std::string &part) { out += (out.empty() ? "" : ", ") + part; };
  // TRANSLATORS: an assist a run was played with; {0} is 50 or 75.
  // xgettext:no-c-format
  if (a.game_speed != 100) add(Zeni::fill(Zeni::tr("{0} % speed"), {std::to_string(a.game_speed)}));
  // TRANSLATORS: an assist a run was played with.
  if (a.invulnerable) add(Zeni::tr("invulnerable"));
  // TRANSLATORS: an assist a run was played with.
  if (a.wide_leap) add(Zeni::tr("wide leap"));
  return out;
}
