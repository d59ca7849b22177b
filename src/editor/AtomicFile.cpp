#include "editor/AtomicFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string errorText(int error) {
  return std::strerror(error);
}

// Closes a descriptor once, whatever path the function leaves by.
class Descriptor {
public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor &) = delete;
  Descriptor &operator=(const Descriptor &) = delete;
  int get() const { return fd_; }
  // Closing reports the last write errors of some file systems.
  int close() {
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
  }

private:
  int fd_;
};

int writeAllAt(int fd, const std::string &bytes, off_t offset) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written =
        ::pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (written == 0) return ENOSPC;
    done += static_cast<std::size_t>(written);
  }
  return 0;
}

// Makes the rename itself durable; a folder that cannot be synced does not
// undo a save that is already in place.
void syncFolder(const fs::path &folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// The file a chain of symbolic links ends at (which may not exist yet).
bool followLinks(const fs::path &path, fs::path &target, std::string &error) {
  target = path;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(target, ec);
    if (ec && status.type() != fs::file_type::not_found) {
      error = ec.message();
      return false;
    }
    if (status.type() != fs::file_type::symlink) return true;
    const fs::path next = fs::read_symlink(target, ec);
    if (ec) {
      error = ec.message();
      return false;
    }
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  error = errorText(ELOOP);
  return false;
}

// The temporary file beside target: ".Level1.txt.XXXXXX", made by mkstemp so
// that no two savers share one and none removes another's.
int makeTemporary(const fs::path &target, std::string &tempPath) {
  const fs::path folder = target.parent_path();
  std::string pattern =
      (folder.empty() ? fs::path(".") : folder).string() + "/." + target.filename().string() + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd >= 0) tempPath = name.data();
  return fd;
}

// 0 or the errno of the step that failed.
int replaceAtomically(const fs::path &target, const std::string &bytes, const struct stat *old) {
  std::string temp;
  Descriptor fd(makeTemporary(target, temp));
  if (fd.get() < 0) return errno;
  int error = writeAllAt(fd.get(), bytes, 0);
  const mode_t mode = old ? (old->st_mode & 07777) : 0644;
  if (!error && ::fchmod(fd.get(), mode) != 0) error = errno;
  if (!error && old && (old->st_uid != ::geteuid() || old->st_gid != ::getegid()))
      // Keeps another user's file theirs when the superuser saves it; a plain
      // user cannot give files away, and the save goes on as theirs.
      [[maybe_unused]]
    const int ignored = ::fchown(fd.get(), old->st_uid, old->st_gid);
  if (!error && ::fsync(fd.get()) != 0) error = errno;
  if (fd.close() != 0 && !error) error = errno;
  if (!error && ::rename(temp.c_str(), target.c_str()) != 0) error = errno;
  if (error) {
    ::unlink(temp.c_str());
    return error;
  }
  syncFolder(target.parent_path());
  return 0;
}

// Rewrites the file's own bytes. The space is reserved before any byte
// changes, so a full disk leaves the old file as it was; a failure later puts
// the old bytes back.
int replaceInPlace(const fs::path &target, const std::string &bytes) {
  std::string oldBytes, readError;
  if (!readWholeFile(target.string(), oldBytes, readError)) return EIO;
  Descriptor fd(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW));
  if (fd.get() < 0) return errno;
  if (bytes.size() > oldBytes.size()) {
    const int reserved = ::posix_fallocate(fd.get(), 0, static_cast<off_t>(bytes.size()));
    if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL) return reserved;
  }
  int error = writeAllAt(fd.get(), bytes, 0);
  if (!error && ::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) != 0) error = errno;
  if (!error && ::fsync(fd.get()) != 0) error = errno;
  if (error) {
    writeAllAt(fd.get(), oldBytes, 0);
    [[maybe_unused]] const int ignored = ::ftruncate(fd.get(), static_cast<off_t>(oldBytes.size()));
    ::fsync(fd.get());
    return error;
  }
  if (fd.close() != 0) return errno;
  return 0;
}

// "" when the file may be written, else why not.
std::string whyNotWritable(const fs::path &target, const struct stat &old) {
  if ((old.st_mode & 0222) == 0) return "the file is read-only";
  if (::access(target.c_str(), W_OK) != 0) return errorText(errno);
  return "";
}

} // namespace

bool readWholeFile(const std::string &path, std::string &bytes, std::string &error) {
  Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    error = errorText(errno);
    return false;
  }
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) {
    error = "not a regular file";
    return false;
  }
  bytes.clear();
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      error = errorText(errno);
      return false;
    }
    if (got == 0) return true;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

FileWriteResult writeFileSafely(const std::string &path, const std::string &bytes) {
  FileWriteResult result;
  fs::path target;
  if (!followLinks(path, target, result.error)) return result;
  result.target = target.string();

  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) {
    result.error = "not a regular file";
    return result;
  }
  if (!exists && errno != ENOENT) {
    result.error = errorText(errno);
    return result;
  }
  if (exists) {
    result.error = whyNotWritable(target, old);
    if (!result.error.empty()) return result;
  }

  const int error = replaceAtomically(target, bytes, exists ? &old : nullptr);
  if (!error) {
    result.ok = true;
    return result;
  }
  result.error = errorText(error);
  // Only a folder that refuses new files leaves the in-place way; a full disk
  // or a failed write would fail there too.
  if (exists && (error == EACCES || error == EPERM)) {
    const int inPlace = replaceInPlace(target, bytes);
    if (!inPlace) {
      result.ok = true;
      result.inPlace = true;
      result.error.clear();
    } else {
      result.error = errorText(inPlace);
    }
  }
  return result;
}

bool writeFileAtomically(const std::string &path, const std::string &bytes) {
  return writeFileSafely(path, bytes).ok;
}

std::string writeNewFile(const std::string &path, const std::string &bytes, std::string &error) {
  for (int n = 0; n < 1000; ++n) {
    const std::string name = n == 0 ? path : path + "." + std::to_string(n);
    const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      error = errorText(errno);
      return "";
    }
    Descriptor file(fd);
    int failed = writeAllAt(fd, bytes, 0);
    if (!failed && ::fsync(fd) != 0) failed = errno;
    if (file.close() != 0 && !failed) failed = errno;
    if (failed) {
      ::unlink(name.c_str());
      error = errorText(failed);
      return "";
    }
    syncFolder(fs::path(name).parent_path());
    return name;
  }
  error = "too many files of that name";
  return "";
}
