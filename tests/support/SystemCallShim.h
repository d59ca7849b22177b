// A shim over the system calls a save makes (write, pwrite, fsync, rename,
// unlink, ftruncate, posix_fallocate), defined in the test program so that
// the engine's calls reach it first. Unarmed it only passes calls on. Armed
// it records each call on a regular file or folder, with the path it is
// on, and can make one call fail or end the process right before it, so a
// test can check the order of the steps and what every failure leaves.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace velquor_test::shim {

struct Call {
  std::string name; // "write", "pwrite", "fsync", "rename", "unlink", "ftruncate", "fallocate"
  std::string path; // the file (or folder) it acts on; for rename the old name
  std::string to;   // rename's new name
};

// Starts recording from nothing, with no fault planned.
void arm();
// Stops recording and forgets any planned fault.
void disarm();
std::vector<Call> calls();

// The nth call (1-based, counted from now) named name fails with error, or
// (error 0) the process ends with _exit(exitCode) just before it; nth 0:
// every such call fails. "any" counts every call recorded.
void failCall(const std::string &name, int nth, int error, int exitCode = 0);
// Armed, write and pwrite take at most bytes a call (the rest is left for
// the caller's next call, as a full pipe or disk may), so that a long write
// is many calls and a stop can fall between them. 0: no limit (arm() sets
// none).
void shortWrites(std::size_t bytes);
// How many calls named name (or "any") were made since arm().
int count(const std::string &name);

} // namespace velquor_test::shim
