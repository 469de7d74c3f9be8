#pragma once
// Files a game keeps in the player's storage, beside its settings: written atomically and read back
// whole with a size limit, plus the version and the clock that label them. What is in them is the
// game's business. Every operation goes through a FileLayer: the system's by default; a test puts in
// one that fails at a chosen step or loses what was not yet synced.
#include <sys/types.h>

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

/// The file operations stored files are made of, as POSIX names them: -1 (or false) with errno on
/// failure. The base class is the system's own.
class FileLayer {
  public:
    virtual ~FileLayer() = default;
    virtual int open(const std::string& path, int flags, int mode);
    virtual ssize_t read(int fd, void* data, size_t n);
    virtual ssize_t write(int fd, const void* data, size_t n);
    virtual int fsync(int fd);
    virtual int close(int fd);
    virtual int rename(const std::string& from, const std::string& to);
    virtual int unlink(const std::string& path);
    /// The size of a regular file, or -1 (errno ENOENT when there is nothing at `path`, EISDIR or
    /// EINVAL when it is not a regular file).
    virtual int64_t regularFileSize(const std::string& path);
};
/// The system's file layer; it keeps no state.
FileLayer& systemFiles();

/// Writes `bytes` to `path` atomically: a temporary file of this writer's own in the same folder
/// ("<path>.tmp-<process>-<n>"), written and synced, then renamed over `path`, and the folder synced.
/// A crash at any point leaves the old file or the new one, whole; a leftover temporary file is
/// never read (removeLeftoverTemporaries clears them). In the browser the folder is then written
/// back to the page's storage. False with `error` on failure: the old file is then untouched,
/// unless only the folder's sync failed (the new file is in place, but may not outlive a power cut).
bool writeFileAtomically(FileLayer& files, const std::string& path, std::string_view bytes,
                         std::string& error);
inline bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
    return writeFileAtomically(systemFiles(), path, bytes, error);
}

/// Reads a whole stored regular file of at most `maxBytes` into `text`. False with `error` on
/// failure; `missing` (when given) tells a file that is simply not there from one that cannot be read.
bool readStoredFile(FileLayer& files, const std::string& path, size_t maxBytes, std::string& text,
                    std::string& error, bool* missing = nullptr);
/// Whether anything is at `path`.
bool storedFileExists(FileLayer& files, const std::string& path);
/// Renames `from` to `to` (which must not exist yet) and syncs the folder; false with `error`.
bool moveFileAside(FileLayer& files, const std::string& from, const std::string& to, std::string& error);
/// Removes the temporary files that writers of `path` left behind when they were killed. Only for
/// the owner of the folder (see Settings), when no other writer can be at work.
void removeLeftoverTemporaries(const std::string& path);

} // namespace sb
