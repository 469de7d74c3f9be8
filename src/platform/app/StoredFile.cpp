#include "platform/app/StoredFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/engine/ContentFile.h"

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

std::string formatSavedAt(int64_t unixSeconds) {
    if (unixSeconds <= 0) return "";
    std::time_t t = std::time_t(unixSeconds);
    std::tm local{};
    if (!localtime_r(&t, &local)) return "";
    char buf[32];
    if (std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &local) == 0) return "";
    return buf;
}

namespace {

std::string systemError(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(size_t(n));
    }
    return true;
}

std::string folderOf(const std::string& path) {
    size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

bool writeFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
    const std::string tmp = path + ".tmp";
    // A leftover from a crash (or anything else at that name, a link included) goes first, so the
    // new file is always our own, made here.
    ::unlink(tmp.c_str());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = systemError("cannot create", tmp);
        return false;
    }
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
        error = systemError("cannot write", tmp);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    if (::close(fd) != 0) {
        error = systemError("cannot write", tmp);
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename is the moment the new file replaces the old one; until here the old one is whole.
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        error = systemError("cannot replace", path);
        ::unlink(tmp.c_str());
        return false;
    }
    // The folder's entry is what makes the rename itself survive a power cut.
    int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
#ifdef __EMSCRIPTEN__
    // The pref folder is the page's storage (IndexedDB), which is written only when asked.
    // clang-format off
    EM_ASM({
        if (Module.stickboxSyncSaves) Module.stickboxSyncSaves();
    });
    // clang-format on
#endif
    return true;
}

bool readStoredFile(const std::string& path, size_t maxBytes, std::string& text, std::string& error,
                    bool* missing) {
    if (missing) *missing = false;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) {
        if (missing) *missing = true;
        error = "no such file";
        return false;
    }
    return readContentFile(path, maxBytes, text, error);
}

} // namespace sb
