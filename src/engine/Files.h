// The engine's file layer, for files a user may have replaced by anything:
// a FIFO, a device, a folder, a link to /dev/zero. Only regular files are
// opened (links followed), and never in a way that blocks: the file is
// looked at first, opened without waiting for a writer or reader, and looked
// at again through the open descriptor. Every failure says what is in the
// way. Everything the game saves (levels, settings, progress, records) goes
// through write_file_safely, so that a failed save never loses the old file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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

// The same without throwing: false with failure filled (and bytes empty).
// A file over max_bytes is refused whole ("larger than N bytes").
bool read_regular_file(const std::string &path, std::size_t max_bytes, std::string &bytes,
                       Open_Failure &failure);

// A stream over an open descriptor; owns it.
std::unique_ptr<std::istream> descriptor_stream(File_Descriptor fd);

// Creates or truncates a regular file for writing; anything else already at
// the path (a FIFO, a device, a folder) is refused. Throws Error
// "Cannot write <what> "<path>": <why>".
File_Descriptor create_regular_file(const std::string &path, std::string_view what);
// Writes every byte (retrying short writes); false with errno set on error.
bool write_all(int fd, std::string_view bytes);

// ---------------------------------------------------------------- saving

struct Write_Options {
  // The permissions of a file that did not exist; a file that did keeps its
  // own (and its owner, when the superuser saves it).
  unsigned new_mode = 0644;
  // When the folder refuses new files but the file itself may be written,
  // the file is rewritten in place. Its complete new text is written to this
  // file first (atomically, synced), and removed once the rewrite is on disk,
  // so that a save killed midway leaves the new text whole there. Asked for
  // only when it is needed; none (or "") means no rewriting in place, and
  // such a save fails.
  std::function<std::string()> in_place_copy;
  // An in-place rewrite keeps the old bytes in memory to put them back if it
  // fails; a larger old file is not rewritten in place.
  std::size_t largest_old_file = std::size_t(256) << 20;
};

struct Write_Result {
  bool ok = false;
  bool in_place = false;  // written over the old file's own bytes
  bool disk_full = false; // no space, a quota or a file-size limit (ENOSPC, EDQUOT, EFBIG)
  std::string target;     // the regular file written: the end of the chain of links
  std::string error;      // why it failed: "the file is read-only", "a FIFO, not a regular file", ...
};

// Replaces the file at path with bytes so that a failed write never loses
// what was there: a temporary file of a unique name beside it (".NAME.XXXXXX")
// is written, synced and renamed over it, and its folder synced. A chain of
// symbolic links is followed to its end, so the file a link points to is
// replaced and the link stays a link; a loop is refused. Anything but a
// regular file at the end (a folder, FIFO, device, socket) is refused and
// named, as is a file nobody may write (also for the superuser) or this
// user may not. Temporary files that a killed save of this file left behind
// are removed first. SIGXFSZ is ignored from the first save on, so that a
// file-size limit fails the save (as a full disk does) instead of ending the
// game. The temporary file never stays.
Write_Result write_file_safely(const std::string &path, std::string_view bytes,
                               const Write_Options &options = {});

struct Kept_Write {
  std::string error;  // empty: written
  std::string backup; // the copy of the old file made first, if one was
};
// write_file_safely, keeping first (keep_old) the regular file there as
// path + ".bak" (".bak.1", ... when taken): how a file of the player's that
// could not be read (settings, progress, records) is replaced without being
// lost. When that copy cannot be made, nothing is written.
Kept_Write write_keeping_old(const std::string &path, std::string_view bytes, bool keep_old);

// Creates a new file holding bytes at path, or at path.1, path.2 ... when
// that name is taken; never replaces anything; synced. Returns the name
// used, or "" with error set (and nothing left behind).
std::string write_new_file(const std::string &path, std::string_view bytes, std::string &error);
// The same with a copy of the regular file at from (read in pieces, so any
// size is copied whole).
std::string copy_to_new_file(const std::string &from, const std::string &path, std::string &error);

// The file a chain of symbolic links starting at path ends at (which need
// not exist); false with error set for a loop or an unreadable link.
bool follow_links(const std::string &path, std::string &target, std::string &error);

// A file-size limit (ulimit -f) raises SIGXFSZ, whose default ends the
// process: a save would die with the game. Ignored, the write fails with
// EFBIG, which saves report like a full disk. A handler someone set is left
// alone. The engine calls it at start, and every save.
void ignore_file_size_signal();

// Why a call failed, as the file layer words it ("no such file",
// "permission denied", else the system's text).
std::string error_text(int error);

// what and the quoted path ("texture file "a.png""), or the path alone.
std::string describe_file(std::string_view what, const std::string &path);

// Why a file of this st_mode is not one we read: "a folder, not a file",
// "a FIFO, not a regular file", "a device, not a regular file", ...
std::string not_regular_reason(unsigned mode);

} // namespace Zeni
