#include "engine/Files.h"

#include "engine/Error.h"
#include "engine/Translate.h"

#include <ext/stdio_filebuf.h>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Zeni {

File_Descriptor::~File_Descriptor() {
  if (fd_ >= 0) ::close(fd_);
}

File_Descriptor &File_Descriptor::operator=(File_Descriptor &&other) noexcept {
  // Without this test, moving an object onto itself would close its own descriptor and then keep
  // the dead number.
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

int File_Descriptor::release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

bool File_Descriptor::close() {
  if (fd_ < 0) return true;
  // Emptied before the system call, so the destructor cannot close the same number again, whatever
  // the result.
  const int fd = release();
  return ::close(fd) == 0;
}

std::string not_regular_reason(unsigned mode) {
  // TRANSLATORS: why a file cannot be read or written.
  if (S_ISDIR(mode)) return tr("a folder, not a file");
  // TRANSLATORS: why a file cannot be read or written.
  if (S_ISFIFO(mode)) return tr("a FIFO, not a regular file");
  // TRANSLATORS: why a file cannot be read or written.
  if (S_ISCHR(mode) || S_ISBLK(mode)) return tr("a device, not a regular file");
  // TRANSLATORS: why a file cannot be read or written.
  if (S_ISSOCK(mode)) return tr("a socket, not a regular file");
  // TRANSLATORS: why a file cannot be read or written.
  return tr("not a regular file");
}

File_Descriptor open_regular_file(const std::string &path, Open_Failure &failure) {
  failure = Open_Failure();
  struct stat before {};
  if (::stat(path.c_str(), &before) != 0 && errno == ELOOP) {
    // More links than the system follows in one go, or a loop: followed
    // here one by one, as the writer does.
    std::string target, why;
    if (!follow_links(path, target, why)) {
      failure.why = why;
      return File_Descriptor();
    }
    if (target != path) return open_regular_file(target, failure);
  }
  if (::stat(path.c_str(), &before) != 0) {
    failure.missing = errno == ENOENT || errno == ENOTDIR;
    failure.why = error_text(errno);
    return File_Descriptor();
  }
  if (!S_ISREG(before.st_mode)) {
    failure.why = not_regular_reason(before.st_mode);
    return File_Descriptor();
  }
  // Non-blocking, so that a FIFO swapped in after the look above does not
  // wait for a writer; the look through the descriptor catches it.
  File_Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!fd) {
    failure.missing = errno == ENOENT || errno == ENOTDIR;
    failure.why = error_text(errno);
    return File_Descriptor();
  }
  struct stat after {};
  if (::fstat(fd.get(), &after) != 0) {
    failure.why = error_text(errno);
    return File_Descriptor();
  }
  if (!S_ISREG(after.st_mode)) {
    failure.why = not_regular_reason(after.st_mode);
    return File_Descriptor();
  }
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

std::string describe_file(std::string_view what, const std::string &path) {
  // The callers' words ("level file") are marked for translation.
  return what.empty() ? Zeni::quoted(path) : tr(std::string(what).c_str()) + " " + Zeni::quoted(path);
}

File_Descriptor open_regular_file(const std::string &path, std::string_view what) {
  Open_Failure failure;
  File_Descriptor fd = open_regular_file(path, failure);
  // TRANSLATORS: {0} is a file ("level file \"levels/Level1.txt\""), {1} why not.
  if (!fd) throw Error(fill(tr("Cannot read {0}: {1}"), {describe_file(what, path), failure.why}));
  return fd;
}

namespace {

// Reads the whole descriptor, at most max_bytes; "" or why not.
std::string read_all(int fd, std::size_t max_bytes, std::string &bytes) {
  bytes.clear();
  char chunk[65536];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got < 0) {
      if (errno == EINTR) continue;
      return error_text(errno);
    }
    if (got == 0) return "";
    if (bytes.size() + static_cast<std::size_t>(got) > max_bytes) {
      bytes.clear();
      // TRANSLATORS: why a file cannot be read; {0} is a number.
      return fill(tr("larger than {0} bytes"), {std::to_string(max_bytes)});
    }
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
}

} // namespace

std::string read_regular_file(const std::string &path, std::string_view what, std::size_t max_bytes) {
  File_Descriptor fd = open_regular_file(path, what);
  std::string bytes;
  const std::string why = read_all(fd.get(), max_bytes, bytes);
  if (!why.empty()) throw Error(fill(tr("Cannot read {0}: {1}"), {describe_file(what, path), why}));
  return bytes;
}

bool read_regular_file(const std::string &path, std::size_t max_bytes, std::string &bytes,
                       Open_Failure &failure) {
  bytes.clear();
  File_Descriptor fd = open_regular_file(path, failure);
  if (!fd) return false;
  failure.why = read_all(fd.get(), max_bytes, bytes);
  return failure.why.empty();
}

namespace {

// An input stream that owns the buffer reading the descriptor.
class Descriptor_Stream : public std::istream {
public:
  // The base is built before buffer_ exists, so it starts with a null buffer; rdbuf then attaches
  // the real one and clears the error state that null had set.
  explicit Descriptor_Stream(int fd) : std::istream(nullptr), buffer_(fd, std::ios::in) { rdbuf(&buffer_); }

private:
  __gnu_cxx::stdio_filebuf<char> buffer_;
};

} // namespace

std::unique_ptr<std::istream> descriptor_stream(File_Descriptor fd) {
  return std::make_unique<Descriptor_Stream>(fd.release());
}

File_Descriptor create_regular_file(const std::string &path, std::string_view what) {
  const auto fail = [&](const std::string &why) {
    // TRANSLATORS: {0} is a file ("screenshot \"a.png\""), {1} why not.
    return Error(fill(tr("Cannot write {0}: {1}"), {describe_file(what, path), why}));
  };
  struct stat before {};
  if (::stat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode))
    throw fail(not_regular_reason(before.st_mode));
  // Non-blocking: a FIFO that appeared since has no reader to wait for.
  File_Descriptor fd(
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644));
  if (!fd) {
    const int error = errno;
    if (::stat(path.c_str(), &before) == 0 && !S_ISREG(before.st_mode))
      throw fail(not_regular_reason(before.st_mode));
    throw fail(error_text(error));
  }
  struct stat after {};
  if (::fstat(fd.get(), &after) != 0) throw fail(error_text(errno));
  if (!S_ISREG(after.st_mode)) throw fail(not_regular_reason(after.st_mode));
  const int flags = ::fcntl(fd.get(), F_GETFL);
  if (flags >= 0) ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

bool write_all(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (written == 0) {
      // A zero return sets no errno, so one is supplied for callers that report it.
      errno = ENOSPC;
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  return true;
}

} // namespace Zeni
