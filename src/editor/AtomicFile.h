// Replacing a file so that a failed write never loses what was there: the
// bytes go to a temporary file of a unique name beside the file, which is
// flushed to disk and renamed over the old file only when all of that
// succeeded. A symbolic link is followed, so the file it points to is the one
// replaced (atomically, in its own folder) and the link stays a link. When
// the folder may not be written but the file may, the file is rewritten in
// place, with its space reserved first and its old bytes put back if the
// write fails.
#pragma once

#include <string>

struct FileWriteResult {
  bool ok = false;
  bool inPlace = false; // written over the old file's own bytes (its folder is not writable)
  std::string target;   // the file written (the end of the link chain)
  std::string error;    // why it failed, for a message ("No space left on device")
};

// Writes bytes to path as described above. A file whose permissions allow
// nobody to write it stays as it is, also for the superuser, as does
// anything that is not a regular file.
FileWriteResult writeFileSafely(const std::string &path, const std::string &bytes);

// writeFileSafely(path, bytes).ok.
bool writeFileAtomically(const std::string &path, const std::string &bytes);

// Creates a new file holding bytes at path, or at path.1, path.2 ... when
// that name is taken; never replaces anything. Returns the name used, or ""
// with error set.
std::string writeNewFile(const std::string &path, const std::string &bytes, std::string &error);

// The whole file; false with error set when it cannot be read.
bool readWholeFile(const std::string &path, std::string &bytes, std::string &error);
