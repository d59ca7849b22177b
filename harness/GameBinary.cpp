#include "harness/GameBinary.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace harness {

namespace {

// A word for sh: in single quotes, with each single quote closed and escaped.
std::string quoted(const std::string &word) {
  std::string out = "'";
  for (const char c : word) {
    if (c == '\'')
      out += "'\\''";
    else
      out += c;
  }
  return out + "'";
}

// The environment of the game: this process's, with the given variables set.
std::vector<std::string> environmentFor(const GameCommand &command) {
  std::vector<std::pair<std::string, std::string>> set = {{"SDL_VIDEODRIVER", "dummy"},
                                                          {"SDL_AUDIODRIVER", "dummy"}};
  set.insert(set.end(), command.environment.begin(), command.environment.end());
  std::vector<std::string> out;
  for (char **entry = environ; *entry; ++entry) {
    const std::string line = *entry;
    const std::string name = line.substr(0, line.find('='));
    bool replaced = false;
    for (const auto &[setName, value] : set) replaced = replaced || setName == name;
    if (!replaced) out.push_back(line);
  }
  // A later setting of a name wins.
  for (std::size_t i = 0; i < set.size(); ++i) {
    bool later = false;
    for (std::size_t j = i + 1; j < set.size(); ++j) later = later || set[j].first == set[i].first;
    if (!later) out.push_back(set[i].first + "=" + set[i].second);
  }
  return out;
}

} // namespace

bool GameRun::clean() const {
  for (const std::string *text : {&output, &errors})
    if (text->find("Sanitizer") != std::string::npos || text->find("runtime error") != std::string::npos)
      return false;
  return signal == 0;
}

GameRun runGame(const GameCommand &command) {
  const std::string binary =
      command.binary.empty() ? std::string(VELQUOR_GAME_BINARY) : command.binary.string();
  const std::string script =
      command.setup + " exec " + quoted(binary) + " " + command.arguments + " " + command.redirect;
  // Everything the child needs is made before the fork: after it only
  // async-signal-safe calls are allowed (tests may have threads).
  const std::vector<std::string> environment = environmentFor(command);
  std::vector<char *> envp;
  for (const std::string &entry : environment) envp.push_back(const_cast<char *>(entry.c_str()));
  envp.push_back(nullptr);
  const std::string directory = command.directory.string();
  const char *const argv[] = {"sh", "-c", script.c_str(), nullptr};

  GameRun run;
  int out[2], err[2];
  if (pipe2(out, O_CLOEXEC) != 0) return run;
  if (pipe2(err, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    return run;
  }
  const pid_t child = fork();
  if (child == 0) {
    // Its own process group, so the kill timer reaches whatever it starts.
    setpgid(0, 0);
    dup2(out[1], STDOUT_FILENO);
    dup2(command.errorsApart ? err[1] : out[1], STDERR_FILENO);
    if (!directory.empty() && chdir(directory.c_str()) != 0) _exit(127);
    execve("/bin/sh", const_cast<char *const *>(argv), envp.data());
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  if (child < 0) {
    close(out[0]);
    close(err[0]);
    return run;
  }

  // Both pipes are read as the game writes, until both close or the timer
  // runs out.
  const auto deadline = std::chrono::steady_clock::now() + command.timeout;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string *into[2] = {&run.output, &run.errors};
  int open = 2;
  while (open > 0) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      kill(-child, SIGKILL);
      kill(child, SIGKILL);
      run.timedOut = true;
      break;
    }
    const int ready = poll(fds, 2, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
      if (n > 0) {
        into[i]->append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  for (const pollfd &fd : fds)
    if (fd.fd >= 0) close(fd.fd);

  // The pipes may close long before the game ends (it may redirect its own
  // output): the timer covers the wait too.
  int status = 0;
  while (true) {
    const pid_t done = waitpid(child, &status, run.timedOut ? 0 : WNOHANG);
    if (done == child || (done < 0 && errno != EINTR)) break;
    if (done == 0 && std::chrono::steady_clock::now() >= deadline) {
      kill(-child, SIGKILL);
      kill(child, SIGKILL);
      run.timedOut = true;
    } else if (done == 0) {
      usleep(1000);
    }
  }
  if (WIFEXITED(status)) {
    run.exitCode = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    run.signal = WTERMSIG(status);
  }
  return run;
}

GameRun runGameWith(const std::string &arguments) {
  GameCommand command;
  command.arguments = arguments;
  return runGame(command);
}

GameRun runGame(const std::string &inputScript, long frames) {
  std::ofstream("input.txt") << inputScript;
  return runGameWith("--headless --seed 1 --step-ms 16 --frames " + std::to_string(frames) +
                     " --input input.txt");
}

} // namespace harness
