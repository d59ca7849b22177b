// The player's records: the ten best runs of each level and of the whole
// game, kept in the player's folder as records.xml:
//   <records>
//     <table name="level-1">
//       <run score="1200" time="83.5" date="2027-01-04" agents="5" civilians="1" assists="speed-75"/>
//     </table>
//     <table name="game"> ... </table>
//   </records>
// Best first: the higher score, then the shorter time; an equal run stays
// below the one made earlier. A run with an assist on says which. Read anew
// each time; a file that cannot be read, or a run in it that makes no sense,
// is kept (PlayerXml) and said. Tables the game does not know stay as they
// are.
#pragma once

#include "engine/Settings.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

struct RunRecord {
  int score = 0;
  float seconds = 0.0f;
  std::string date;  // YYYY-MM-DD
  int agents = 0;    // agents defeated
  int civilians = 0; // civilians the player hurt
  // The assists that were on at any time of the run (the slowest speed).
  Zeni::Assists assists;

  friend bool operator==(const RunRecord &, const RunRecord &) = default;
};

inline constexpr const char *recordsFileName = "records.xml";
inline constexpr std::size_t recordsKept = 10;
inline constexpr const char *gameTable = "game";
// "level-1" ...
std::string levelTable(int level);

// Whether a comes before b in a table.
bool betterRun(const RunRecord &a, const RunRecord &b);

struct RecordsRead {
  std::vector<RunRecord> runs; // best first, at most recordsKept
  std::string problem;         // one line when the file or a run in it could not be read
};
RecordsRead readRecords(const std::string &table);

struct RecordAdded {
  std::optional<std::size_t> rank;     // the run's place (0: the best), none when not among the best
  std::optional<RunRecord> bestBefore; // the table's best before it
  std::string error;                   // why it could not be saved ("" when saved)
};
// Adds the run to the table, keeping the best recordsKept; saved at once.
RecordAdded addRecord(const std::string &table, const RunRecord &run);

// Today's date (the engine's calendar time), YYYY-MM-DD.
std::string recordDate();
// The assists of a run for the player: "75 % speed, invulnerable"; "" for none.
std::string assistsText(const Zeni::Assists &assists);
