// Shared fixtures for the project's tests.
//
// TempWorkDir: a fresh temporary working directory that sees the shipped
// assets (config/, textures/, sounds/, fonts/ are symlinks into data/) and has
// an empty levels/ of its own, so tests never write into data/. It chdirs
// into the directory and points HOME and XDG_DATA_HOME at home/ inside it
// (and unsets VELQUOR_DATA and the language variables), so neither the test
// nor a game binary it starts can touch the real home folder or speak
// another language than English; when it goes it restores the previous cwd
// and environment and removes the directory.
//
// HeadlessEngine: a TempWorkDir plus a headless Zeni::Engine (seed 1, 16 ms
// virtual clock, draw recording on) for tests that build game objects or
// states directly and step frames.
#pragma once

#include "engine/Engine.h"
#include "engine/Video.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velquor_test {

class TempWorkDir {
public:
  // linkData false: nothing is linked (the test writes its own config/).
  explicit TempWorkDir(bool linkData = true);
  ~TempWorkDir();
  TempWorkDir(const TempWorkDir &) = delete;
  TempWorkDir &operator=(const TempWorkDir &) = delete;

  const std::filesystem::path &path() const { return path_; }
  // The temporary HOME (path()/home) and the player's folder an installed
  // game uses there (home/.local/share/velquor).
  std::filesystem::path home() const { return path_ / "home"; }
  std::filesystem::path playerDir() const { return home() / ".local" / "share" / "velquor"; }
  // Copies data/levels/<name> into this directory's levels/.
  void copyLevel(const std::string &name) const;
  // Writes (creating parent folders) a file relative to this directory.
  void writeFile(const std::string &relative, const std::string &contents) const;
  std::string readFile(const std::string &relative) const;
  bool exists(const std::string &relative) const;

private:
  struct SavedVariable {
    std::string name;
    bool set = false;
    std::string value;
  };
  std::filesystem::path path_;
  std::filesystem::path previous_;
  std::vector<SavedVariable> saved_;
};

// Options{headless, seed 1, step_ms 16}.
Zeni::Options headlessOptions();

// Runs body in a child process as the user nobody (the suite runs as root,
// whom permissions stop nothing); the child's exit code, -1 when it did not
// exit.
int runAsNobody(const std::function<int()> &body);

class HeadlessEngine {
public:
  // prepare runs in the temporary directory before the engine starts (to
  // write config files or copy levels).
  explicit HeadlessEngine(Zeni::Options options = headlessOptions(), bool linkData = true,
                          const std::function<void(TempWorkDir &)> &prepare = {});
  ~HeadlessEngine();
  HeadlessEngine(const HeadlessEngine &) = delete;
  HeadlessEngine &operator=(const HeadlessEngine &) = delete;

  TempWorkDir &dir() { return *dir_; }
  Zeni::Engine &engine() { return *engine_; }
  Zeni::Video &video();

  // Pushes a state on the engine's stack.
  void push(Zeni::Gamestate state);
  // Queues an event for the next frame.
  void send(const Zeni::Event &event);
  // Runs frames main-loop passes (events, logic, sound update, render), also
  // with an empty stack (the clock still advances); returns false once the
  // game has quit.
  bool step(int frames = 1);
  // Forgets the draws and texts recorded so far.
  void clearRecords();

private:
  std::unique_ptr<TempWorkDir> dir_;
  std::unique_ptr<Zeni::Engine> engine_;
};

} // namespace velquor_test
