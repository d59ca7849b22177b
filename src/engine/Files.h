// Opening files a user may have replaced by anything: a FIFO, a device, a
// folder, a link to /dev/zero. Only regular files are opened (links
// followed), and never in a way that blocks: the file is looked at first,
// opened without waiting for a writer or reader, and looked at again through
// the open descriptor. Every failure says what is in the way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <string_view>

namespace Zeni {

// An open file descriptor, closed when it goes.
class File_Descriptor {
public:
  File_Descriptor() = default;
  explicit File_Descriptor(int fd) : fd_(fd) {}
  ~File_Descriptor();
  File_Descriptor(File_Descriptor &&other) noexcept : fd_(other.release()) {}
  File_Descriptor &operator=(File_Descriptor &&other) noexcept;
  File_Descriptor(const File_Descriptor &) = delete;
  File_Descriptor &operator=(const File_Descriptor &) = delete;

  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }
  int release();
  // Closes now; false (errno set) when the close reported an error.
  bool close();

private:
  int fd_ = -1;
};

struct Open_Failure {
  bool missing = false; // nothing at the path (or a folder on the way is missing)
  std::string why;      // "no such file", "a FIFO, not a regular file", ...
};

// Opens a regular file for reading. On failure returns an empty descriptor
// and fills failure.
File_Descriptor open_regular_file(const std::string &path, Open_Failure &failure);
// The same; throws Error "Cannot read <what> "<path>": <why>".
File_Descriptor open_regular_file(const std::string &path, std::string_view what);
// The whole regular file, at most max_bytes; throws Error naming the file.
std::string read_regular_file(const std::string &path, std::string_view what, std::size_t max_bytes);

// A stream over an open descriptor; owns it.
std::unique_ptr<std::istream> descriptor_stream(File_Descriptor fd);

// Creates or truncates a regular file for writing; anything else already at
// the path (a FIFO, a device, a folder) is refused. Throws Error
// "Cannot write <what> "<path>": <why>".
File_Descriptor create_regular_file(const std::string &path, std::string_view what);
// Writes every byte (retrying short writes); false with errno set on error.
bool write_all(int fd, std::string_view bytes);

// what and the quoted path ("texture file "a.png""), or the path alone.
std::string describe_file(std::string_view what, const std::string &path);

// Why a file of this st_mode is not one we read: "a folder, not a file",
// "a FIFO, not a regular file", "a device, not a regular file", ...
std::string not_regular_reason(unsigned mode);

} // namespace Zeni
