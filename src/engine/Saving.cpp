// The safe writer of Files.h: temporary file, sync, rename, sync of the
// folder; links followed; rewriting in place where the folder refuses new
// files; new numbered files for backups and recovery copies.
#include "engine/Files.h"
#include "engine/Translate.h"

#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace Zeni {

namespace {

bool diskFull(int error) {
  return error == ENOSPC || error == EDQUOT || error == EFBIG;
}

int writeAllAt(int fd, std::string_view bytes, off_t offset) {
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

std::string folderOf(const std::string &path) {
  const fs::path folder = fs::path(path).parent_path();
  return folder.empty() ? std::string(".") : folder.string();
}

// Makes a rename or a new name durable. A folder that cannot be synced does
// not undo a save that is already in place.
void syncFolder(const std::string &folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Temporary files of this target that a killed save left: ".NAME.XXXXXX".
// A live save holds a lock on its own, so only abandoned ones are removed.
void removeAbandonedTemporaries(const std::string &target) {
  const std::string folder = folderOf(target);
  const std::string prefix = "." + fs::path(target).filename().string() + ".";
  DIR *dir = ::opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> abandoned;
  while (const dirent *entry = ::readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    bool pattern = true;
    for (std::size_t i = prefix.size(); i < name.size(); ++i)
      pattern = pattern && std::isalnum(static_cast<unsigned char>(name[i]));
    if (pattern) abandoned.push_back(folder + "/" + name);
  }
  ::closedir(dir);
  for (const std::string &path : abandoned) {
    File_Descriptor fd(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    struct stat st {};
    if (!fd || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) continue;
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) == 0) ::unlink(path.c_str());
  }
}

// A temporary file beside target, made by mkstemp so that no two savers share
// one, and locked for as long as this save holds it.
File_Descriptor makeTemporary(const std::string &target, std::string &tempPath) {
  std::string pattern = folderOf(target) + "/." + fs::path(target).filename().string() + ".XXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  File_Descriptor fd(::mkostemp(name.data(), O_CLOEXEC));
  if (fd) {
    tempPath = name.data();
    ::flock(fd.get(), LOCK_EX | LOCK_NB);
  }
  return fd;
}

// 0 or the errno of the step that failed; the temporary file never stays.
int replaceAtomically(const std::string &target, std::string_view bytes, const struct stat *old,
                      unsigned newMode) {
  removeAbandonedTemporaries(target);
  std::string temp;
  File_Descriptor fd = makeTemporary(target, temp);
  if (!fd) return errno;
  int error = writeAllAt(fd.get(), bytes, 0);
  const mode_t mode = old ? (old->st_mode & 07777) : static_cast<mode_t>(newMode);
  if (!error && ::fchmod(fd.get(), mode) != 0) error = errno;
  if (!error && old && (old->st_uid != ::geteuid() || old->st_gid != ::getegid())) {
    // Keeps another user's file theirs when the superuser saves it; a plain
    // user cannot give files away, and the save goes on as theirs.
    [[maybe_unused]] const int ignored = ::fchown(fd.get(), old->st_uid, old->st_gid);
  }
  if (!error && ::fsync(fd.get()) != 0) error = errno;
  // Renamed before it is closed, so that its lock guards it to the end.
  if (!error && ::rename(temp.c_str(), target.c_str()) != 0) error = errno;
  if (error) ::unlink(temp.c_str());
  if (!fd.close() && !error) error = errno;
  if (error) return error;
  syncFolder(folderOf(target));
  return 0;
}

// Reads the whole regular file behind an open descriptor, at most limit.
int readAll(int fd, std::size_t limit, std::string &bytes) {
  bytes.clear();
  char chunk[65536];
  for (off_t at = 0;;) {
    const ssize_t got = ::pread(fd, chunk, sizeof chunk, at);
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (got == 0) return 0;
    if (bytes.size() + static_cast<std::size_t>(got) > limit) return EFBIG;
    bytes.append(chunk, static_cast<std::size_t>(got));
    at += got;
  }
}

// Rewrites the file's own bytes. The complete new text is in the copy
// first; the space is reserved before any byte changes, so a full disk
// leaves the old file as it was; a failure later puts the old bytes back.
std::string replaceInPlace(const std::string &target, const struct stat &old, std::string_view bytes,
                           const std::string &copyPath, std::size_t largestOldFile, int &failed) {
  failed = 0;
  const auto fail = [&](int error, const std::string &why) {
    failed = error;
    return why.empty() ? error_text(error) : why;
  };
  File_Descriptor fd(::open(target.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!fd) {
    // A file that may be written but not read cannot be put back if the
    // rewrite fails.
    return fail(errno,
                errno == EACCES ? "the file may not be read back, so it is not rewritten in place" : "");
  }
  struct stat now {};
  if (::fstat(fd.get(), &now) != 0) return fail(errno, "");
  if (!S_ISREG(now.st_mode) || now.st_ino != old.st_ino || now.st_dev != old.st_dev)
    return fail(EAGAIN, "the file changed while it was being saved");
  std::string oldBytes;
  if (const int error = readAll(fd.get(), largestOldFile, oldBytes))
    return fail(error, error == EFBIG ? "the old file is too large to rewrite in place" : "");

  // The new text, whole and on disk, before the first old byte changes.
  Write_Options copyOptions;
  copyOptions.new_mode = old.st_mode & 0666;
  const Write_Result copy = write_file_safely(copyPath, bytes, copyOptions);
  if (!copy.ok) {
    failed = copy.disk_full ? ENOSPC : EIO;
    // TRANSLATORS: why a save failed; {0} is the system's reason.
    return fill(tr("the folder refuses new files, and the copy kept before rewriting in place could not be "
                   "written ({0})"),
                {copy.error});
  }
  const auto dropCopy = [&] {
    ::unlink(copy.target.c_str());
    syncFolder(folderOf(copy.target));
  };

  if (bytes.size() > oldBytes.size()) {
    const int reserved = ::posix_fallocate(fd.get(), 0, static_cast<off_t>(bytes.size()));
    if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL) {
      // Nothing changed; the file still reads as it did.
      [[maybe_unused]] const int ignored = ::ftruncate(fd.get(), static_cast<off_t>(oldBytes.size()));
      dropCopy();
      return fail(reserved, "");
    }
  }
  int error = writeAllAt(fd.get(), bytes, 0);
  if (!error && ::ftruncate(fd.get(), static_cast<off_t>(bytes.size())) != 0) error = errno;
  if (!error && ::fsync(fd.get()) != 0) error = errno;
  if (error) {
    const bool restored = writeAllAt(fd.get(), oldBytes, 0) == 0 &&
                          ::ftruncate(fd.get(), static_cast<off_t>(oldBytes.size())) == 0 &&
                          ::fsync(fd.get()) == 0;
    // The copy stays when the old bytes could not be put back: it is then
    // the only whole version.
    if (restored) dropCopy();
    return fail(error, "");
  }
  if (!fd.close()) return fail(errno, "");
  dropCopy();
  return "";
}

// "" when the file may be written, else why not.
std::string whyNotWritable(const std::string &target, const struct stat &old) {
  // TRANSLATORS: why a save failed.
  if ((old.st_mode & 0222) == 0) return tr("the file is read-only");
  if (::access(target.c_str(), W_OK) != 0) return error_text(errno);
  return "";
}

} // namespace

void ignore_file_size_signal() {
  struct sigaction current {};
  if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGXFSZ, &ignore, nullptr);
  }
}

std::string error_text(int error) {
  if (error == ENOENT) return tr("no such file");
  // TRANSLATORS: why a file cannot be read or written.
  if (error == EACCES) return tr("permission denied");
  return std::strerror(error);
}

bool follow_links(const std::string &path, std::string &target, std::string &error) {
  // Any depth, but each link once: a link seen again is a loop.
  std::set<std::pair<dev_t, ino_t>> seen;
  fs::path at = path;
  for (;;) {
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0) {
      if (errno == ENOENT) break; // the end of the chain, not there yet
      error = error_text(errno);
      return false;
    }
    if (!S_ISLNK(st.st_mode)) break;
    if (!seen.emplace(st.st_dev, st.st_ino).second) {
      // TRANSLATORS: why a file cannot be written.
      error = tr("the symbolic links form a loop");
      return false;
    }
    std::error_code ec;
    const fs::path next = fs::read_symlink(at, ec);
    if (ec) {
      error = ec.message();
      return false;
    }
    at = next.is_absolute() ? next : at.parent_path() / next;
  }
  target = at.string();
  return true;
}

Write_Result write_file_safely(const std::string &path, std::string_view bytes,
                               const Write_Options &options) {
  ignore_file_size_signal();
  Write_Result result;
  if (!follow_links(path, result.target, result.error)) return result;
  const std::string &target = result.target;

  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (!exists && errno != ENOENT) {
    result.error = error_text(errno);
    return result;
  }
  if (exists && !S_ISREG(old.st_mode)) {
    result.error = not_regular_reason(old.st_mode);
    return result;
  }
  if (exists) {
    result.error = whyNotWritable(target, old);
    if (!result.error.empty()) return result;
  }

  const int error = replaceAtomically(target, bytes, exists ? &old : nullptr, options.new_mode);
  if (!error) {
    result.ok = true;
    return result;
  }
  result.error = error_text(error);
  result.disk_full = diskFull(error);
  // Only a folder that refuses new files leaves the in-place way; a full disk
  // or a failed write would fail there too.
  if (exists && (error == EACCES || error == EPERM) && options.in_place_copy) {
    const std::string copyPath = options.in_place_copy();
    if (copyPath.empty()) return result;
    int failed = 0;
    const std::string why = replaceInPlace(target, old, bytes, copyPath, options.largest_old_file, failed);
    if (why.empty()) {
      result.ok = true;
      result.in_place = true;
      result.error.clear();
    } else {
      result.error = why;
      result.disk_full = diskFull(failed);
    }
  }
  return result;
}

namespace {

// Creates path, path.1, path.2 ... with O_EXCL and hands the open file to
// fill; the first name free is used.
template <typename Fill> std::string newNumberedFile(const std::string &path, std::string &error, Fill fill) {
  ignore_file_size_signal();
  for (int n = 0; n < 1000; ++n) {
    const std::string name = n == 0 ? path : path + "." + std::to_string(n);
    File_Descriptor fd(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0644));
    if (!fd) {
      if (errno == EEXIST) continue;
      error = error_text(errno);
      return "";
    }
    int failed = fill(fd.get(), error);
    if (!failed && ::fsync(fd.get()) != 0) failed = errno;
    if (!fd.close() && !failed) failed = errno;
    if (failed) {
      ::unlink(name.c_str());
      if (error.empty()) error = error_text(failed);
      return "";
    }
    syncFolder(folderOf(name));
    return name;
  }
  // TRANSLATORS: why a backup cannot be made.
  error = tr("too many files of that name");
  return "";
}

} // namespace

std::string write_new_file(const std::string &path, std::string_view bytes, std::string &error) {
  error.clear();
  return newNumberedFile(path, error, [&](int fd, std::string &) { return writeAllAt(fd, bytes, 0); });
}

std::string copy_to_new_file(const std::string &from, const std::string &path, std::string &error) {
  error.clear();
  Open_Failure failure;
  File_Descriptor source = open_regular_file(from, failure);
  if (!source) {
    error = failure.why;
    return "";
  }
  return newNumberedFile(path, error, [&](int fd, std::string &why) {
    char chunk[65536];
    for (off_t at = 0;;) {
      const ssize_t got = ::read(source.get(), chunk, sizeof chunk);
      if (got < 0) {
        if (errno == EINTR) continue;
        const int failed = errno;
        // TRANSLATORS: {0} is a file, {1} why not.
        why = fill(tr("cannot read {0}: {1}"), {describe_file("", from), error_text(failed)});
        return failed;
      }
      if (got == 0) return 0;
      if (const int failed = writeAllAt(fd, std::string_view(chunk, static_cast<std::size_t>(got)), at))
        return failed;
      at += got;
    }
  });
}

Kept_Write write_keeping_old(const std::string &path, std::string_view bytes, bool keep_old) {
  Kept_Write result;
  if (keep_old) {
    struct stat st {};
    // A FIFO or device in the file's place is not copied (nor written:
    // write_file_safely refuses it and says so).
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
      std::string error;
      result.backup = copy_to_new_file(path, path + ".bak", error);
      if (result.backup.empty()) {
        // TRANSLATORS: why a save failed; {0} is the system's reason.
        result.error = fill(tr("the old file could not be kept beside it ({0})"), {error});
        return result;
      }
    }
  }
  const Write_Result written = write_file_safely(path, bytes);
  if (!written.ok) result.error = written.error;
  return result;
}

} // namespace Zeni
