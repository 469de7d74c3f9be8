#pragma once
// Files a game keeps in the player's storage, beside its settings: written atomically and read back
// whole with a size limit, plus the version and the clock that label them. What is in them is the
// game's business.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace sb {

/// This build's version, as the project declares it.
std::string gameVersion();
/// The seconds since 1970 now (UTC).
int64_t unixTimeNow();
/// A time in seconds since 1970 as local "YYYY-MM-DD HH:MM" (the same in every language), "" for 0.
std::string formatSavedAt(int64_t unixSeconds);

/// Writes `bytes` to `path` atomically: "<path>.tmp" in the same folder, written, flushed and synced,
/// then renamed over `path`, and the folder synced. A crash at any point leaves the old file or the
/// new one, whole; a leftover temporary file is overwritten by the next write and never read. In
/// the browser the folder is then written back to the page's storage. False with `error` on failure
/// (the old file, if any, is then untouched).
bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

/// Reads a whole stored file of at most `maxBytes` into `text`. False with `error` on failure;
/// `missing` (when given) tells a file that is simply not there from one that cannot be read.
bool readStoredFile(const std::string& path, size_t maxBytes, std::string& text, std::string& error,
                    bool* missing = nullptr);

} // namespace sb
