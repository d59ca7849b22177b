/*
 * Gives a test its own folder, environment and windowless engine, then puts the process back as it
 * was. The working directory and the environment variables belong to the whole process, so a
 * TempWorkDir changes them for everything running in it, and two that overlap must end in reverse
 * order. HeadlessEngine builds the directory first, lets the caller fill it, and only then starts
 * the engine there. A test then queues events and steps frames, and looks at the draws and texts
 * the global video object recorded.
 */
#include "support/TestEnvironment.h"

#include "engine/Error.h"
#include "engine/Gamestate.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace velquor_test {

TempWorkDir::TempWorkDir(bool linkData) : previous_(fs::current_path()) {
  std::string pattern = (fs::temp_directory_path() / "velquor-test-XXXXXX").string();
  // mkdtemp replaces the X's in the string's own buffer, so pattern holds the real folder name
  // afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary directory");
  path_ = pattern;
  if (linkData) {
    const fs::path data(VELQUOR_DATA_DIR);
    for (const char *sub : {"config", "textures", "sounds", "fonts"}) {
      if (fs::exists(data / sub)) fs::create_directory_symlink(data / sub, path_ / sub);
    }
  }
  fs::create_directory(path_ / "levels");
  fs::create_directory(home());
  for (const char *name :
       {"HOME", "XDG_DATA_HOME", "VELQUOR_DATA", "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char *value = std::getenv(name);
    // The flag keeps an unset variable apart from an empty one: the destructor unsets the first
    // and sets the second to "".
    saved_.push_back({name, value != nullptr, value ? value : ""});
  }
  setenv("HOME", home().c_str(), 1);
  setenv("XDG_DATA_HOME", (home() / ".local" / "share").c_str(), 1);
  unsetenv("VELQUOR_DATA");
  // A game binary started here speaks English, whatever the developer's
  // language.
  for (const char *name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) unsetenv(name);
  fs::current_path(path_);
}

TempWorkDir::~TempWorkDir() {
  std::error_code ignored;
  // The process must leave the folder before it is removed. The error_code overloads keep the
  // destructor from throwing.
  fs::current_path(previous_, ignored);
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
    if (it->set)
      setenv(it->name.c_str(), it->value.c_str(), 1);
    else
      unsetenv(it->name.c_str());
  }
  // remove_all does not follow the symlinks into data/.
  fs::remove_all(path_, ignored);
}

void TempWorkDir::copyLevel(const std::string &name) const {
  fs::copy_file(fs::path(VELQUOR_DATA_DIR) / "levels" / name, path_ / "levels" / name,
                fs::copy_options::overwrite_existing);
}

void TempWorkDir::writeFile(const std::string &relative, const std::string &contents) const {
  const fs::path target = path_ / relative;
  fs::create_directories(target.parent_path());
  std::ofstream out(target, std::ios::binary);
  out << contents;
  if (!out) throw std::runtime_error("cannot write " + target.string());
}

std::string TempWorkDir::readFile(const std::string &relative) const {
  std::ifstream in(path_ / relative, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + (path_ / relative).string());
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

bool TempWorkDir::exists(const std::string &relative) const {
  return fs::exists(path_ / relative);
}

int runAsNobody(const std::function<int()> &body) {
  const pid_t child = fork();
  if (child == 0) {
    // The group goes first, since a process that has given up root may no longer change it. A body
    // should not return 99, which means here that the switch failed.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(99);
    // _exit skips the exit handlers and stream buffers copied from the parent, which would
    // otherwise run or be written twice.
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  // Only the low 8 bits of the code survive: a body returning 3 gives 3, one returning -1 gives
  // 255. A child ended by a signal gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Zeni::Options headlessOptions() {
  Zeni::Options options;
  options.headless = true;
  options.seed = 1;
  options.step_ms = 16;
  return options;
}

HeadlessEngine::HeadlessEngine(Zeni::Options options, bool linkData,
                               const std::function<void(TempWorkDir &)> &prepare)
    : dir_(std::make_unique<TempWorkDir>(linkData)) {
  if (prepare) prepare(*dir_);
  options.headless = true;
  engine_ = std::make_unique<Zeni::Engine>(options);
  Zeni::get_Video().record_draws = true;
}

HeadlessEngine::~HeadlessEngine() {
  engine_.reset(); // releases the states while the directory still exists
  dir_.reset();
}

Zeni::Video &HeadlessEngine::video() {
  return Zeni::get_Video();
}

void HeadlessEngine::push(Zeni::Gamestate state) {
  Zeni::get_Game().push_state(std::move(state));
}

void HeadlessEngine::send(const Zeni::Event &event) {
  engine_->queue_event(event);
}

bool HeadlessEngine::step(int frames) {
  for (int i = 0; i < frames; ++i) {
    engine_->step();
    // Asked after each frame, so with frames 10 and a quit in the third, three frames run.
    if (engine_->quit_requested()) return false;
  }
  return true;
}

void HeadlessEngine::clearRecords() {
  Zeni::get_Video().draws.clear();
  Zeni::get_Video().texts.clear();
}

} // namespace velquor_test
