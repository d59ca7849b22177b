// Replacing a file so that a failed write never loses what was there: the
// bytes go to a temporary file beside it, which is flushed to disk and renamed
// over the old file only when all of that succeeded.
#pragma once

#include <string>

// Writes bytes to path through path + ".tmp". Returns false, leaving the old
// file untouched and no temporary file behind, when any step fails, when the
// folder is missing, or when the existing file may not be written.
bool writeFileAtomically(const std::string &path, const std::string &bytes);
