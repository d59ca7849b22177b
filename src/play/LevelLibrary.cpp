#include "play/LevelLibrary.h"

#include "engine/Error.h"
#include "engine/Files.h"
#include "engine/Paths.h"
#include "engine/Text_Field.h"
#include "engine/Translate.h"
#include "play/LevelFile.h"
#include "world/Vector2.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <string_view>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A level's name is its file's first word; no real one is longer.
constexpr std::size_t nameProbeBytes = 4096;
// Problems told per folder; a folder of junk names the count of the rest.
constexpr std::size_t shownProblems = 20;

bool isSpace(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
  while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
  return s;
}

bool endsWith(const std::string &s, std::string_view end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// What may be shown of a text from a file: printable UTF-8, at most chars.
std::string shownText(std::string_view text, std::size_t chars) {
  return Zeni::Text_Field(chars, std::string(trimmed(text))).text();
}

class Problems {
public:
  explicit Problems(std::vector<std::string> &out) : out_(out), first_(out.size()) {}
  ~Problems() {
    if (dropped_ > 0) out_.push_back(Zeni::fill(Zeni::tr("... and {0} more"), {std::to_string(dropped_)}));
  }
  Problems(const Problems &) = delete;
  Problems &operator=(const Problems &) = delete;
  void add(std::string text) {
    if (out_.size() - first_ < shownProblems)
      out_.push_back(std::move(text));
    else
      ++dropped_;
  }

private:
  std::vector<std::string> &out_;
  std::size_t first_;
  std::size_t dropped_ = 0;
};

// The first bytes of a regular file; false with why for anything else.
bool readStart(const std::string &path, std::size_t bytes, std::string &out, std::string &why,
               std::size_t largest) {
  Zeni::Open_Failure failure;
  Zeni::File_Descriptor fd = Zeni::open_regular_file(path, failure);
  if (!fd) {
    why = failure.why;
    return false;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) == 0 && static_cast<unsigned long long>(st.st_size) > largest) {
    // TRANSLATORS: why a file is not used; {0} is a number.
    why = Zeni::fill(Zeni::tr("larger than {0} bytes"), {std::to_string(largest)});
    return false;
  }
  out.assign(bytes, '\0');
  std::size_t got = 0;
  while (got < bytes) {
    const ssize_t n = ::read(fd.get(), out.data() + got, bytes - got);
    if (n < 0) {
      why = Zeni::tr("it cannot be read");
      return false;
    }
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  out.resize(got);
  return true;
}

std::string fileStem(const std::string &path) {
  return fs::path(path).stem().string();
}

// A name made fit for a file's: letters (any alphabet), digits, '-' and
// '_' stay, a space and any other sign become '_' (so no '/', no leading
// '.'); at most 40 bytes, cut between characters.
std::string plainStem(const std::string &name) {
  const std::string text = shownText(name, 40);
  std::string stem;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char u = static_cast<unsigned char>(text[i]);
    std::size_t n = 1;
    if (u >= 0x80) {
      while (i + n < text.size() && (static_cast<unsigned char>(text[i + n]) & 0xc0) == 0x80) ++n;
    }
    if (stem.size() + n > 40) break;
    if (u >= 0x80 || std::isalnum(u) || u == '-' || u == '_')
      stem.append(text, i, n);
    else
      stem += '_';
    i += n;
  }
  return stem;
}

bool taken(const fs::path &path) {
  std::error_code ec;
  return fs::symlink_status(path, ec).type() != fs::file_type::not_found;
}

// A free name folder/stem.ext, stem-2.ext ... "" when none is free.
fs::path freeName(const fs::path &folder, const std::string &stem, const std::string &ext) {
  for (int n = 1; n < 1000; ++n) {
    const fs::path candidate = folder / (n == 1 ? stem + ext : stem + "-" + std::to_string(n) + ext);
    if (!taken(candidate)) return candidate;
  }
  return {};
}

std::string errorText(const std::error_code &ec) {
  return ec.message();
}

} // namespace

std::string levelNameForFile(const std::string &shown) {
  std::string name;
  for (const char c : std::string(trimmed(shown))) name += isSpace(c) ? '_' : c;
  return name;
}

std::string shownLevelName(const std::string &inFile) {
  std::string shown = inFile;
  std::replace(shown.begin(), shown.end(), '_', ' ');
  return shown;
}

std::string campaignLevelName(const std::string &inFile) {
  return Zeni::trc("level name", shownLevelName(inFile).c_str());
}

bool naturalLess(const std::string &a, const std::string &b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[j]);
    if (std::isdigit(x) && std::isdigit(y)) {
      std::size_t ei = i, ej = j;
      while (ei < a.size() && std::isdigit(static_cast<unsigned char>(a[ei]))) ++ei;
      while (ej < b.size() && std::isdigit(static_cast<unsigned char>(b[ej]))) ++ej;
      // Leading zeros do not count; then the longer run is the larger number.
      std::size_t si = i, sj = j;
      while (si + 1 < ei && a[si] == '0') ++si;
      while (sj + 1 < ej && b[sj] == '0') ++sj;
      if (ei - si != ej - sj) return ei - si < ej - sj;
      const int order = a.compare(si, ei - si, b, sj, ej - sj);
      if (order != 0) return order < 0;
      i = ei;
      j = ej;
      continue;
    }
    const int lx = std::tolower(x), ly = std::tolower(y);
    if (lx != ly) return lx < ly;
    ++i;
    ++j;
  }
  if ((a.size() - i) != (b.size() - j)) return a.size() - i < b.size() - j;
  return a < b; // the same but for case or zeros: any fixed order
}

LevelEntry levelEntry(const std::string &path, const LibraryLimits &limits) {
  LevelEntry entry;
  entry.path = path;
  std::string start, why;
  if (readStart(path, nameProbeBytes, start, why, LevelLimits().textBytes)) {
    std::string_view rest = trimmed(start);
    std::size_t n = 0;
    while (n < rest.size() && !isSpace(rest[n])) ++n;
    // A word cut by the probe's end is no name.
    if (n < rest.size())
      entry.name = shownText(shownLevelName(std::string(rest.substr(0, n))), limits.nameChars);
  }
  if (entry.name.empty()) entry.name = shownText(fileStem(path), limits.nameChars);
  return entry;
}

std::vector<LevelEntry> readLevelFolder(const std::string &folder, std::vector<std::string> &problems,
                                        const LibraryLimits &limits) {
  std::vector<LevelEntry> levels;
  Problems told(problems);
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  if (ec) {
    if (ec != std::errc::no_such_file_or_directory)
      // TRANSLATORS: {0} is a folder, {1} the system's reason.
      told.add(Zeni::fill(Zeni::tr("{0} cannot be read: {1}"), {Zeni::quoted(folder), errorText(ec)}));
    return levels;
  }
  std::vector<fs::path> files;
  std::size_t seen = 0;
  for (; it != fs::directory_iterator(); it.increment(ec)) {
    if (ec) break;
    if (++seen > limits.folderEntries) {
      // TRANSLATORS: {0} is a folder, {1} a number.
      told.add(Zeni::fill(Zeni::tr("{0}: more than {1} files; the rest are not looked at"),
                          {Zeni::quoted(folder), std::to_string(limits.folderEntries)}));
      break;
    }
    const fs::path path = it->path();
    const std::string name = path.filename().string();
    if (name.empty() || name[0] == '.') continue; // hidden files, a save's temporary file
    if (name == LevelPack::descriptionFile || endsWith(name, ".scene") || endsWith(name, ".bak") ||
        name.find(".bak.") != std::string::npos)
      continue;
    if (!endsWith(name, ".txt")) {
      // TRANSLATORS: {0} is a file in a level folder.
      told.add(Zeni::fill(Zeni::tr("{0} is not a level file (those end in .txt): left out"),
                          {Zeni::quoted(path.string())}));
      continue;
    }
    files.push_back(path);
  }
  std::sort(files.begin(), files.end(),
            [](const fs::path &a, const fs::path &b) { return naturalLess(a.filename(), b.filename()); });
  for (const fs::path &path : files) {
    // Only what the game can read as a level is offered: a FIFO, a device,
    // a folder or a huge file is named and left out.
    std::string start, why;
    if (!readStart(path.string(), 0, start, why, LevelLimits().textBytes)) {
      // TRANSLATORS: {0} is a file, {1} why it is not used.
      told.add(Zeni::fill(Zeni::tr("{0}: {1}; left out"), {Zeni::quoted(path.string()), why}));
      continue;
    }
    levels.push_back(levelEntry(path.string(), limits));
  }
  return levels;
}

bool isPackFolder(const std::string &folder) {
  std::error_code ec;
  return fs::is_directory(folder, ec) && taken(fs::path(folder) / LevelPack::descriptionFile);
}

std::vector<std::string> levelsAfter(const std::string &file) {
  std::vector<std::string> after;
  const std::string folder = fs::path(file).parent_path().string();
  if (!isPackFolder(folder)) return after;
  std::vector<std::string> problems;
  bool found = false;
  for (const LevelEntry &level : readLevelFolder(folder, problems)) {
    std::error_code ec;
    if (found)
      after.push_back(level.path);
    else
      found = fs::equivalent(level.path, file, ec);
  }
  return after;
}

LevelPack readPack(const std::string &folder, const LibraryLimits &limits) {
  LevelPack pack;
  pack.folder = folder;
  const std::string description = (fs::path(folder) / LevelPack::descriptionFile).string();
  std::string text;
  Zeni::Open_Failure failure;
  if (!Zeni::read_regular_file(description, limits.descriptionBytes, text, failure)) {
    if (failure.missing)
      // TRANSLATORS: {0} is a pack's folder, {1} the description file's name.
      pack.problems.push_back(Zeni::fill(Zeni::tr("{0} has no {1}: it is named after its folder"),
                                         {Zeni::quoted(folder), LevelPack::descriptionFile}));
    else
      // TRANSLATORS: {0} is a file, {1} why it cannot be read.
      pack.problems.push_back(
          Zeni::fill(Zeni::tr("{0} cannot be read: {1}"), {Zeni::quoted(description), failure.why}));
  } else {
    std::string_view rest = text;
    int lineNumber = 0;
    while (!rest.empty()) {
      ++lineNumber;
      const std::size_t end = rest.find('\n');
      const std::string_view line = trimmed(rest.substr(0, end));
      rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
      if (line.empty() || line.front() == '#') continue;
      std::size_t n = 0;
      while (n < line.size() && !isSpace(line[n])) ++n;
      const std::string keyword(line.substr(0, n));
      const std::string value = shownText(line.substr(n), limits.nameChars);
      if (keyword == "Name" && !value.empty())
        pack.name = value;
      else if (keyword == "Author")
        pack.author = value;
      else
        // TRANSLATORS: {0} is the description file, {1} a line number, {2} the line.
        pack.problems.push_back(
            Zeni::fill(Zeni::tr("{0}:{1}: {2} is not understood (Name or Author)"),
                       {description, std::to_string(lineNumber), Zeni::quoted(std::string(line))}));
    }
  }
  if (pack.name.empty()) pack.name = shownText(fs::path(folder).filename().string(), limits.nameChars);
  pack.levels = readLevelFolder(folder, pack.problems, limits);
  return pack;
}

LevelLibrary readLevelLibrary(const LibraryLimits &limits) {
  LevelLibrary library;
  for (int n = 1; n <= 3; ++n) {
    LevelEntry entry = levelEntry(Zeni::level_read_path(n), limits);
    entry.name = Zeni::trc("level name", entry.name.c_str());
    entry.campaignNumber = n;
    library.campaign.push_back(entry);
  }
  try {
    library.own = readLevelFolder(Zeni::own_levels_dir().string(), library.problems, limits);
    std::stable_sort(library.own.begin(), library.own.end(),
                     [](const LevelEntry &a, const LevelEntry &b) { return naturalLess(a.name, b.name); });
  } catch (const Zeni::Error &e) {
    library.problems.push_back(e.what());
  }
  for (const fs::path &packs : Zeni::pack_dirs()) {
    std::error_code ec;
    fs::directory_iterator it(packs, ec);
    std::size_t seen = 0;
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
      if (++seen > limits.folderEntries || library.packs.size() >= limits.packs) {
        // TRANSLATORS: {0} is a folder, {1} a number.
        library.problems.push_back(
            Zeni::fill(Zeni::tr("{0}: more than {1} packs; the rest are not looked at"),
                       {Zeni::quoted(packs.string()), std::to_string(limits.packs)}));
        break;
      }
      const std::string name = it->path().filename().string();
      if (name.empty() || name[0] == '.') continue;
      std::error_code kind;
      if (!fs::is_directory(it->path(), kind)) {
        // TRANSLATORS: {0} is a file among the packs.
        library.problems.push_back(Zeni::fill(Zeni::tr("{0} is not a pack (a pack is a folder): left out"),
                                              {Zeni::quoted(it->path().string())}));
        continue;
      }
      library.packs.push_back(readPack(it->path().string(), limits));
    }
  }
  std::stable_sort(library.packs.begin(), library.packs.end(),
                   [](const LevelPack &a, const LevelPack &b) { return naturalLess(a.name, b.name); });
  return library;
}

std::string createLevel(const std::string &folder, const std::string &name, bool inPack, std::string &why) {
  const std::string inFile = levelNameForFile(name);
  if (inFile.empty()) {
    why = Zeni::tr("a level needs a name");
    return "";
  }
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (!fs::is_directory(folder, ec)) {
    // TRANSLATORS: why a level was not made; {0} is a folder.
    why = Zeni::fill(Zeni::tr("{0} is not a folder the game can write in"), {Zeni::quoted(folder)});
    return "";
  }
  std::string stem = plainStem(inFile);
  if (stem.empty() || stem.find_first_not_of('_') == std::string::npos) stem = "Level";
  if (inPack) {
    std::vector<std::string> ignored;
    stem = std::to_string(readLevelFolder(folder, ignored).size() + 1) + "-" + stem;
  }
  const fs::path path = freeName(folder, stem, ".txt");
  if (path.empty()) {
    why = Zeni::tr("every file name for it is taken");
    return "";
  }
  std::ostringstream text;
  // The slug starts on the street, which lies under the lowest object.
  writeLevel(text, inFile, Vector2(newLevelStartX, newLevelStartY), {});
  const std::string written = Zeni::write_new_file(path.string(), text.str(), why);
  return written;
}

std::string createPack(const std::string &name, const std::string &author, std::string &why) {
  const std::string shown = std::string(trimmed(name));
  if (shown.empty()) {
    why = Zeni::tr("a pack needs a name");
    return "";
  }
  const std::vector<fs::path> folders = Zeni::pack_dirs();
  const fs::path packs = folders.front();
  std::error_code ec;
  fs::create_directories(packs, ec);
  std::string stem = plainStem(levelNameForFile(shown));
  if (stem.empty() || stem.find_first_not_of('_') == std::string::npos) stem = "Pack";
  const fs::path folder = freeName(packs, stem, "");
  if (folder.empty() || !fs::create_directory(folder, ec)) {
    // TRANSLATORS: why a pack was not made; {0} is a folder, {1} the system's reason.
    why = Zeni::fill(Zeni::tr("{0} cannot be made: {1}"),
                     {Zeni::quoted(folder.string()), ec ? errorText(ec) : Zeni::tr("the name is taken")});
    return "";
  }
  std::string description = "Name " + shown + "\n";
  if (!std::string(trimmed(author)).empty()) description += "Author " + std::string(trimmed(author)) + "\n";
  if (Zeni::write_new_file((folder / LevelPack::descriptionFile).string(), description, why).empty()) {
    fs::remove(folder, ec);
    return "";
  }
  return folder.string();
}
