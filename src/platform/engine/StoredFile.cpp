/*
 * Replaces a whole file so that its path holds either the old bytes or the new ones, and reads
 * such files back under a size limit. The reading, writing and moving functions reach the disk
 * through a FileLayer whose calls keep the system's return values and errno, and they turn a
 * failure into false plus a message. A write goes to a temporary file, is synced, is renamed over
 * the target, and then the folder is synced. Cleanup of leftover temporaries uses std::filesystem
 * directly and relies on the same name marker as the writer.
 */
#include "platform/engine/StoredFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <filesystem>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#ifndef STICKBOX_GAME_VERSION
#define STICKBOX_GAME_VERSION "unknown"
#endif

namespace sb {

std::string gameVersion() {
    return STICKBOX_GAME_VERSION;
}

int64_t unixTimeNow() {
    return int64_t(std::time(nullptr));
}

// Gives local time as in "2024-03-09 18:05". Zero, negative or unconvertible times give an empty
// string.
std::string formatSavedAt(int64_t unixSeconds) {
    if (unixSeconds <= 0) return "";
    std::time_t t = std::time_t(unixSeconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return "";
    char buf[32];
    if (std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &local) == 0) return "";
    return buf;
}

int FileLayer::open(const std::string& path, int flags, int mode) {
    return ::open(path.c_str(), flags, mode);
}
ssize_t FileLayer::read(int fd, void* data, size_t n) {
    return ::read(fd, data, n);
}
ssize_t FileLayer::write(int fd, const void* data, size_t n) {
    return ::write(fd, data, n);
}
int FileLayer::fsync(int fd) {
    return ::fsync(fd);
}
int FileLayer::close(int fd) {
    return ::close(fd);
}
int FileLayer::rename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str());
}
int FileLayer::unlink(const std::string& path) {
    return ::unlink(path.c_str());
}
// Returns -1 with errno set on failure, and callers branch on that errno. As stat sets none for a
// folder or a device, it is filled in here: EISDIR for a folder, EINVAL for anything else that is
// not a regular file.
int64_t FileLayer::regularFileSize(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return -1;
    if (!S_ISREG(st.st_mode)) {
        errno = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        return -1;
    }
    return int64_t(st.st_size);
}

FileLayer& systemFiles() {
    static FileLayer files;
    return files;
}

namespace {

// Reads errno, so it has to run before any cleanup call such as close or unlink, which could
// overwrite it.
std::string systemError(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

// One write may take only part of the bytes: if 4 of 10 are taken, the loop goes on with the other
// 6. An interrupted call wrote nothing and is repeated.
bool writeAll(FileLayer& files, int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = files.write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

// "saves/a" gives "saves", "a" gives "." and "/a" gives "/", so the result can always be opened as
// a folder.
std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The folder's entry is what makes a rename survive a power cut.
bool syncFolder(FileLayer& files, const std::string& path, std::string& error) {
    const std::string folder = folderOf(path);
    int dir = files.open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dir < 0) {
        error = systemError("cannot sync the folder", folder);
        return false;
    }
    const bool ok = files.fsync(dir) == 0;
    if (!ok) error = systemError("cannot sync the folder", folder);
    files.close(dir);
    return ok;
}

void syncPageStorage() {
#ifdef __EMSCRIPTEN__
    // The pref folder is the page's storage (IndexedDB), which is written only when asked.
    // clang-format off
    EM_ASM({
        if (Module.stickboxSyncSaves) Module.stickboxSyncSaves();
    });
    // clang-format on
#endif
}

constexpr std::string_view kTemporary = ".tmp-";

} // namespace

bool writeFileAtomically(FileLayer& files, const std::string& path, std::string_view bytes,
                         std::string& error) {
    // A name of this writer's own: two copies of the game (or two writers in one) never unlink or
    // rename each other's half-written file.
    static std::atomic<unsigned> counter{0};
    // Process 412 writing "save" uses "save.tmp-412-0", then "save.tmp-412-1". The temporary sits
    // beside the target because rename cannot cross file systems.
    const std::string tmp =
        path + std::string(kTemporary) + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    // Anything at that name (a leftover of a process with the same id, a link) goes first, so the
    // new file is always our own, made here.
    files.unlink(tmp);
    int fd = files.open(tmp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = systemError("cannot create", tmp);
        return false;
    }
    // The data must be on disk before the rename, or a power cut could leave the new name pointing
    // at incomplete contents.
    if (!writeAll(files, fd, bytes) || files.fsync(fd) != 0) {
        error = systemError("cannot write", tmp);
        files.close(fd);
        files.unlink(tmp);
        return false;
    }
    // Some file systems report a failed write only at close, so its result counts too.
    if (files.close(fd) != 0) {
        error = systemError("cannot write", tmp);
        files.unlink(tmp);
        return false;
    }
    // The rename is the moment the new file replaces the old one; until here the old one is whole.
    if (files.rename(tmp, path) != 0) {
        error = systemError("cannot replace", path);
        files.unlink(tmp);
        return false;
    }
    // False from here on means the new file is already in place but may not survive a power cut.
    const bool synced = syncFolder(files, path, error);
    syncPageStorage();
    return synced;
}

bool readStoredFile(FileLayer& files, const std::string& path, size_t maxBytes, std::string& text,
                    std::string& error, bool* missing) {
    if (missing) *missing = false;
    const int64_t size = files.regularFileSize(path);
    if (size < 0) {
        if (errno == ENOENT) {
            if (missing) *missing = true;
            error = "no such file";
        } else {
            error = errno == EISDIR || errno == EINVAL ? "not a regular file" : std::strerror(errno);
        }
        return false;
    }
    // Negative sizes have returned above, so the cast cannot wrap. A file of exactly maxBytes is
    // accepted.
    if (uint64_t(size) > maxBytes) {
        error = "too large (" + std::to_string(size) + " bytes, at most " + std::to_string(maxBytes) + ")";
        return false;
    }
    int fd = files.open(path, O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0) {
        error = std::string("cannot open it (") + std::strerror(errno) + ")";
        return false;
    }
    text.clear();
    char buf[65536];
    for (;;) {
        ssize_t n = files.read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = std::string("cannot read it (") + std::strerror(errno) + ")";
            files.close(fd);
            return false;
        }
        if (n == 0) break;
        text.append(buf, size_t(n));
        // A file that grows while it is read is no better than a large one.
        if (text.size() > maxBytes) {
            error = "too large (more than " + std::to_string(maxBytes) + " bytes)";
            files.close(fd);
            return false;
        }
    }
    files.close(fd);
    return true;
}

// Only ENOENT counts as absent. A folder, or a path that cannot be examined, counts as existing,
// so moveFileAside refuses it as a target.
bool storedFileExists(FileLayer& files, const std::string& path) {
    return files.regularFileSize(path) >= 0 || errno != ENOENT;
}

bool moveFileAside(FileLayer& files, const std::string& from, const std::string& to, std::string& error) {
    // rename would silently replace a file already at the target, so a taken name is refused
    // first.
    if (storedFileExists(files, to)) {
        error = to + " is taken";
        return false;
    }
    if (files.rename(from, to) != 0) {
        error = systemError("cannot move it to", to);
        return false;
    }
    const bool synced = syncFolder(files, to, error);
    syncPageStorage();
    return synced;
}

void removeLeftoverTemporaries(const std::string& path) {
    namespace fs = std::filesystem;
    const fs::path p(path);
    const std::string prefix = p.filename().string() + std::string(kTemporary);
    std::error_code ec;
    fs::directory_iterator it(p.has_parent_path() ? p.parent_path() : fs::path("."), ec), end;
    // increment sets ec afresh, so one file that could not be removed does not end the loop.
    for (; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().rfind(prefix, 0) == 0) fs::remove(it->path(), ec);
    // The name writers used before they had names of their own.
    fs::remove(path + ".tmp", ec);
}

} // namespace sb
