/*
 * Replaces several file-related C library calls with wrappers that can record them, fail them, end
 * the process or shorten writes, then pass on to the real function. Each wrapper asks intercept()
 * first, and only while armed. The recorded calls and the planned fault are shared under one
 * mutex. arm() clears earlier faults and the write limit, so failCall() and shortWrites() must
 * come after it.
 */
#include "support/SystemCallShim.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <mutex>

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velquor_test::shim {

namespace {

std::atomic<bool> armed{false};
std::mutex lock;
std::vector<Call> recorded;
std::string faultName;
int faultAt = 0, faultError = 0, faultExit = 0, seen = 0;
bool faultEvery = false;
std::atomic<std::size_t> writeLimit{0};
// Set while this thread takes the lock and records, so a wrapped call made meanwhile passes
// straight through instead of locking the mutex again.
thread_local bool inside = false;

// Looks up the next definition after this one; calling the function by its plain name would land
// in the wrapper again.
template <typename Function> Function real(const char *name) {
  return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

std::string pathOf(int fd) {
  char link[64], target[PATH_MAX];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = ::readlink(link, target, sizeof target - 1);
  return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string();
}

bool onFile(int fd) {
  struct stat st {};
  return ::fstat(fd, &st) == 0 && (S_ISREG(st.st_mode) || S_ISDIR(st.st_mode));
}

// Records the call; true (errno set) when it is to fail.
bool intercept(const char *name, const std::string &path, const std::string &to = std::string()) {
  if (!armed || inside) return false;
  inside = true;
  std::lock_guard<std::mutex> guard(lock);
  // Recorded before the fault is decided, so count() includes calls that were made to fail.
  recorded.push_back(Call{name, path, to});
  inside = false;
  if (faultEvery && (faultName == "any" || faultName == name)) {
    errno = faultError;
    return true;
  }
  // Only calls matching the name advance the counter. With failCall("any", 3, 0, 42), two calls go
  // through and the process exits with 42 before the third takes effect.
  if (faultAt > 0 && (faultName == "any" || faultName == name) && ++seen == faultAt) {
    // A numbered fault fires once; later calls go through.
    faultAt = 0;
    if (faultError == 0) ::_exit(faultExit);
    errno = faultError;
    return true;
  }
  return false;
}

} // namespace

void arm() {
  std::lock_guard<std::mutex> guard(lock);
  recorded.clear();
  faultAt = seen = 0;
  faultEvery = false;
  writeLimit = 0;
  armed = true;
}

// Keeps the recorded calls, so calls() and count() still answer afterwards.
void disarm() {
  armed = false;
  std::lock_guard<std::mutex> guard(lock);
  faultAt = seen = 0;
  faultEvery = false;
}

std::vector<Call> calls() {
  std::lock_guard<std::mutex> guard(lock);
  return recorded;
}

void failCall(const std::string &name, int nth, int error, int exitCode) {
  std::lock_guard<std::mutex> guard(lock);
  faultName = name;
  // Position 0 with an error fails every matching call; position 0 without one plans no fault.
  faultEvery = nth == 0 && error != 0;
  faultAt = nth;
  faultError = error;
  faultExit = exitCode;
  seen = 0;
}

void shortWrites(std::size_t bytes) {
  writeLimit = bytes;
}

// With a limit of 4096, a write of 10000 bytes becomes 4096 and returns that short count, so the
// caller has to loop for the rest.
std::size_t limited(std::size_t size) {
  const std::size_t limit = armed ? writeLimit.load() : 0;
  return limit > 0 && size > limit ? limit : size;
}

int count(const std::string &name) {
  std::lock_guard<std::mutex> guard(lock);
  int n = 0;
  for (const Call &call : recorded) n += name == "any" || call.name == name;
  return n;
}

} // namespace velquor_test::shim

using velquor_test::shim::armed;

extern "C" {

ssize_t write(int fd, const void *data, size_t size) {
  static const auto next = velquor_test::shim::real<ssize_t (*)(int, const void *, size_t)>("write");
  // Standard streams, pipes and sockets are neither counted nor failed; otherwise the ready byte
  // SaveCrash sends through its pipe after arming would use up a call number.
  if (armed && fd > 2 && velquor_test::shim::onFile(fd) &&
      velquor_test::shim::intercept("write", velquor_test::shim::pathOf(fd)))
    return -1;
  return next(fd, data, fd > 2 ? velquor_test::shim::limited(size) : size);
}

ssize_t pwrite(int fd, const void *data, size_t size, off_t offset) {
  static const auto next = velquor_test::shim::real<ssize_t (*)(int, const void *, size_t, off_t)>("pwrite");
  if (armed && velquor_test::shim::intercept("pwrite", velquor_test::shim::pathOf(fd))) return -1;
  return next(fd, data, velquor_test::shim::limited(size), offset);
}

int fsync(int fd) {
  static const auto next = velquor_test::shim::real<int (*)(int)>("fsync");
  if (armed && velquor_test::shim::intercept("fsync", velquor_test::shim::pathOf(fd))) return -1;
  return next(fd);
}

int ftruncate(int fd, off_t length) {
  static const auto next = velquor_test::shim::real<int (*)(int, off_t)>("ftruncate");
  if (armed && velquor_test::shim::intercept("ftruncate", velquor_test::shim::pathOf(fd))) return -1;
  return next(fd, length);
}

int posix_fallocate(int fd, off_t offset, off_t length) {
  static const auto next = velquor_test::shim::real<int (*)(int, off_t, off_t)>("posix_fallocate");
  // posix_fallocate returns its error number instead of -1. The call is recorded as "fallocate",
  // the name failCall() and count() must use.
  if (armed && velquor_test::shim::intercept("fallocate", velquor_test::shim::pathOf(fd))) return errno;
  return next(fd, offset, length);
}

int rename(const char *from, const char *to) {
  static const auto next = velquor_test::shim::real<int (*)(const char *, const char *)>("rename");
  if (armed && velquor_test::shim::intercept("rename", from, to)) return -1;
  return next(from, to);
}

int unlink(const char *path) {
  static const auto next = velquor_test::shim::real<int (*)(const char *)>("unlink");
  if (armed && velquor_test::shim::intercept("unlink", path)) return -1;
  return next(path);
}

} // extern "C"
