#include "editor/AtomicFile.h"

#include <cerrno>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool writeAll(int fd, const std::string &bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  return true;
}

// Makes the rename itself durable; a folder that cannot be synced does not
// undo a save that is already in place.
void syncFolderOf(const std::string &path) {
  std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (folder.empty()) folder = ".";
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

} // namespace

bool writeFileAtomically(const std::string &path, const std::string &bytes) {
  // A file its owner made read-only stays as it is.
  struct stat old {};
  const bool oldExists = ::stat(path.c_str(), &old) == 0;
  if (oldExists && ::access(path.c_str(), W_OK) != 0) return false;

  const std::string temp = path + ".tmp";
  // A temporary file left by an interrupted save is ours to replace; anything
  // else in its place (a folder) makes the open below fail.
  ::unlink(temp.c_str());
  const mode_t mode = oldExists && S_ISREG(old.st_mode) ? (old.st_mode & 07777) : 0644;
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return false;

  bool ok = writeAll(fd, bytes);
  if (ok && oldExists && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);
  if (ok && ::fsync(fd) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  if (ok) {
    std::error_code error;
    std::filesystem::rename(temp, path, error);
    if (error) ok = false;
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  syncFolderOf(path);
  return true;
}
