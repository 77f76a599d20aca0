// Files that matter (settings, saves) are replaced whole or not at all: a
// crash or a full disk in the middle of a write leaves the old file as it was.
#pragma once

#include <cstddef>

#include "orvix/core/orvixapi.h"

namespace Orvix {

// Writes size bytes of data to a temporary file in path's folder, flushes it
// to the disk and renames it over path (then flushes the folder, so that the
// rename itself survives a power cut). A new file gets mode 0644, a replaced
// one keeps its mode. False, with a log line naming path and the reason, when
// any step fails; the temporary file is removed then and path is untouched.
ORVIX_API bool WriteFileAtomically(const char* path, const void* data, size_t size);

}  // namespace Orvix
