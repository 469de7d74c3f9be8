#pragma once
// Stores that fail, the way SQLite tests itself: an SQLite VFS over the default one, and a file
// layer for the game's own stored files, each of which can fail its n-th write, sync or rename, or
// lose at a chosen moment every write not yet synced (a power cut). After a cut nothing more
// reaches the disk, as from a dead machine.
#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/StoredFile.h"

namespace stickbox::test {

/// What a failing store does: count the operations that change the disk and act at one of them.
struct FaultPlan {
    enum class Mode { None, FailOne, PowerCut };
    Mode mode = Mode::None;
    int at = 0;      ///< the operation (from 1, counted since arm()) that fails or cuts
    int counted = 0; ///< operations since arm()
    bool cut = false;

    void arm(Mode m, int n) {
        mode = m;
        at = n;
        counted = 0;
        cut = false;
    }
    void disarm() { mode = Mode::None; }
    /// Counts one operation; true when it must fail (the chosen one, or any after a cut).
    bool fails() {
        if (cut) return true;
        if (mode == Mode::None) return false;
        if (++counted != at) return false;
        if (mode == Mode::PowerCut) cut = true;
        return true;
    }
    /// Whether the chosen operation was reached (false: the work finished with fewer).
    bool reached() const { return mode != Mode::None && counted >= at; }
};

// ---- the SQLite VFS ----

/// Registers a VFS named `name` over the default one while it lives. Writes and syncs of the
/// database and its journal count; the shared-memory index passes through. In a power cut the
/// writes since each file's last sync are dropped: they are held in memory until the sync.
class FaultyVfs {
  public:
    explicit FaultyVfs(const char* name) : name_(name) {
        real_ = sqlite3_vfs_find(nullptr);
        vfs_ = *real_;
        vfs_.zName = name_.c_str();
        vfs_.pAppData = this;
        vfs_.szOsFile = int(sizeof(File)) + real_->szOsFile;
        vfs_.xOpen = &FaultyVfs::open;
        sqlite3_vfs_register(&vfs_, 0);
    }
    ~FaultyVfs() { sqlite3_vfs_unregister(&vfs_); }
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

    const std::string& name() const { return name_; }
    FaultPlan plan;

  private:
    struct File {
        sqlite3_file base;
        FaultyVfs* vfs;
        sqlite3_file* real;
        // Writes since the last sync, in order (power-cut mode only).
        std::vector<std::pair<sqlite3_int64, std::string>> pending;
    };

    std::string name_;
    sqlite3_vfs* real_;
    sqlite3_vfs vfs_;
    std::set<File*> open_;

    static File* of(sqlite3_file* f) { return reinterpret_cast<File*>(f); }
    bool buffering() const { return plan.mode == FaultPlan::Mode::PowerCut; }
    void powerCut() {
        for (File* f : open_)
            f->pending.clear();
    }
    // An operation that changes the disk: false when it fails (and after a cut, always).
    bool allowed() {
        const bool fail = plan.fails();
        if (fail && plan.cut) powerCut();
        return !fail;
    }

    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
        auto* self = static_cast<FaultyVfs*>(vfs->pAppData);
        File* f = of(file);
        f->vfs = self;
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        new (&f->pending) std::vector<std::pair<sqlite3_int64, std::string>>();
        if (self->plan.cut) {
            f->base.pMethods = nullptr;
            return SQLITE_CANTOPEN;
        }
        int rc = self->real_->xOpen(self->real_, name, f->real, flags, outFlags);
        if (rc != SQLITE_OK) {
            f->base.pMethods = nullptr;
            return rc;
        }
        static const sqlite3_io_methods methods = {
            2,       close,      read,      write,       truncate,   sync,        fileSize,
            lock,    unlock,     checkLock, fileControl, sectorSize, deviceChars, shmMap,
            shmLock, shmBarrier, shmUnmap,  nullptr,     nullptr,
        };
        f->base.pMethods = &methods;
        self->open_.insert(f);
        return SQLITE_OK;
    }
    static int close(sqlite3_file* file) {
        File* f = of(file);
        f->vfs->open_.erase(f);
        // Unsynced writes of a file closed in one piece reach the disk as the system would write
        // them back, unless the power is gone.
        if (!f->vfs->plan.cut) flush(f);
        int rc = f->real->pMethods->xClose(f->real);
        using Pending = std::vector<std::pair<sqlite3_int64, std::string>>;
        f->pending.~Pending();
        return rc;
    }
    static void flush(File* f) {
        for (auto& [at, bytes] : f->pending)
            f->real->pMethods->xWrite(f->real, bytes.data(), int(bytes.size()), at);
        f->pending.clear();
    }
    static int read(sqlite3_file* file, void* out, int n, sqlite3_int64 at) {
        File* f = of(file);
        if (f->vfs->plan.cut) return SQLITE_IOERR_READ;
        int rc = f->real->pMethods->xRead(f->real, out, n, at);
        if (rc != SQLITE_OK && rc != SQLITE_IOERR_SHORT_READ) return rc;
        if (f->pending.empty()) return rc;
        for (const auto& [p, bytes] : f->pending) {
            const sqlite3_int64 from = std::max(at, p),
                                to = std::min(at + n, p + sqlite3_int64(bytes.size()));
            if (from < to)
                std::memcpy(static_cast<char*>(out) + (from - at), bytes.data() + (from - p),
                            size_t(to - from));
        }
        sqlite3_int64 size = 0;
        fileSize(file, &size);
        return at + n <= size ? SQLITE_OK : SQLITE_IOERR_SHORT_READ;
    }
    static int write(sqlite3_file* file, const void* data, int n, sqlite3_int64 at) {
        File* f = of(file);
        if (!f->vfs->allowed()) return SQLITE_IOERR_WRITE;
        if (f->vfs->buffering()) {
            f->pending.emplace_back(at, std::string(static_cast<const char*>(data), size_t(n)));
            return SQLITE_OK;
        }
        return f->real->pMethods->xWrite(f->real, data, n, at);
    }
    static int truncate(sqlite3_file* file, sqlite3_int64 size) {
        File* f = of(file);
        if (!f->vfs->allowed()) return SQLITE_IOERR_TRUNCATE;
        flush(f);
        return f->real->pMethods->xTruncate(f->real, size);
    }
    static int sync(sqlite3_file* file, int flags) {
        File* f = of(file);
        if (!f->vfs->allowed()) return SQLITE_IOERR_FSYNC;
        flush(f);
        return f->real->pMethods->xSync(f->real, flags);
    }
    static int fileSize(sqlite3_file* file, sqlite3_int64* size) {
        File* f = of(file);
        int rc = f->real->pMethods->xFileSize(f->real, size);
        for (const auto& [p, bytes] : f->pending)
            *size = std::max(*size, p + sqlite3_int64(bytes.size()));
        return rc;
    }
    static int lock(sqlite3_file* f, int l) { return of(f)->real->pMethods->xLock(of(f)->real, l); }
    static int unlock(sqlite3_file* f, int l) { return of(f)->real->pMethods->xUnlock(of(f)->real, l); }
    static int checkLock(sqlite3_file* f, int* out) {
        return of(f)->real->pMethods->xCheckReservedLock(of(f)->real, out);
    }
    static int fileControl(sqlite3_file* f, int op, void* arg) {
        return of(f)->real->pMethods->xFileControl(of(f)->real, op, arg);
    }
    static int sectorSize(sqlite3_file* f) { return of(f)->real->pMethods->xSectorSize(of(f)->real); }
    static int deviceChars(sqlite3_file* f) {
        return of(f)->real->pMethods->xDeviceCharacteristics(of(f)->real);
    }
    static int shmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
        return of(f)->real->pMethods->xShmMap(of(f)->real, page, size, extend, out);
    }
    static int shmLock(sqlite3_file* f, int offset, int n, int flags) {
        return of(f)->real->pMethods->xShmLock(of(f)->real, offset, n, flags);
    }
    static void shmBarrier(sqlite3_file* f) { of(f)->real->pMethods->xShmBarrier(of(f)->real); }
    static int shmUnmap(sqlite3_file* f, int deleteFlag) {
        return of(f)->real->pMethods->xShmUnmap(of(f)->real, deleteFlag);
    }
};

// ---- the game's stored files ----

/// The system's files, with the plan's faults: creating, writing, syncing (files and folders) and
/// renaming count, and fail with ENOSPC (a full disk) or EIO.
class FaultyFiles : public sb::FileLayer {
  public:
    FaultPlan plan;
    int open(const std::string& path, int flags, int mode) override {
        if ((flags & O_CREAT) && fail()) return -1;
        return sb::FileLayer::open(path, flags, mode);
    }
    ssize_t write(int fd, const void* data, size_t n) override {
        return fail() ? -1 : sb::FileLayer::write(fd, data, n);
    }
    int fsync(int fd) override { return fail() ? -1 : sb::FileLayer::fsync(fd); }
    int rename(const std::string& from, const std::string& to) override {
        return fail() ? -1 : sb::FileLayer::rename(from, to);
    }

  private:
    bool fail() {
        if (!plan.fails()) return false;
        errno = plan.counted % 2 ? ENOSPC : EIO;
        return true;
    }
};

/// Files kept in memory the way a disk keeps them: what a file holds reaches the disk when it is
/// synced, a folder's entries (creations, renames, removals) when the folder is synced. A power
/// cut brings back what reached the disk and makes every later operation fail.
class PowerCutFiles : public sb::FileLayer {
  public:
    FaultPlan plan;

    int open(const std::string& path, int flags, int) override {
        if (dead()) return -1;
        if (flags & O_DIRECTORY) return handle(-1, true);
        auto it = names_.find(path);
        if (it == names_.end()) {
            if (!(flags & O_CREAT) || tick()) return errnoIs(ENOENT);
            const int node = int(nodes_.size());
            nodes_.push_back({});
            names_[path] = node;
            return handle(node, false);
        }
        if ((flags & O_CREAT) && (flags & O_EXCL)) return errnoIs(EEXIST);
        return handle(it->second, false);
    }
    ssize_t read(int fd, void* data, size_t n) override {
        if (dead()) return -1;
        Handle& h = handles_.at(fd);
        const std::string& bytes = nodes_[size_t(h.node)].now;
        const size_t got = h.at >= bytes.size() ? 0 : std::min(n, bytes.size() - h.at);
        std::memcpy(data, bytes.data() + h.at, got);
        h.at += got;
        return ssize_t(got);
    }
    ssize_t write(int fd, const void* data, size_t n) override {
        if (tick()) return errnoIs(EIO);
        Handle& h = handles_.at(fd);
        nodes_[size_t(h.node)].now.append(static_cast<const char*>(data), n);
        return ssize_t(n);
    }
    int fsync(int fd) override {
        if (tick()) return errnoIs(EIO);
        Handle& h = handles_.at(fd);
        if (h.folder)
            durableNames_ = names_;
        else
            nodes_[size_t(h.node)].synced = nodes_[size_t(h.node)].now;
        return 0;
    }
    int close(int fd) override {
        handles_.erase(fd);
        return 0;
    }
    int rename(const std::string& from, const std::string& to) override {
        if (tick()) return errnoIs(EIO);
        auto it = names_.find(from);
        if (it == names_.end()) return errnoIs(ENOENT);
        names_[to] = it->second;
        names_.erase(from);
        return 0;
    }
    int unlink(const std::string& path) override {
        if (dead()) return -1;
        return names_.erase(path) ? 0 : errnoIs(ENOENT);
    }
    int64_t regularFileSize(const std::string& path) override {
        if (dead()) return -1;
        auto it = names_.find(path);
        if (it == names_.end()) return errnoIs(ENOENT);
        return int64_t(nodes_[size_t(it->second)].now.size());
    }

    /// The machine starts again: what reached the disk is all there is.
    void restart() {
        names_ = durableNames_;
        for (Node& n : nodes_)
            n.now = n.synced;
        handles_.clear();
        plan.disarm();
        plan.cut = false;
    }

  private:
    struct Node {
        std::string now, synced;
    };
    struct Handle {
        int node;
        bool folder;
        size_t at = 0;
    };
    std::vector<Node> nodes_;
    std::map<std::string, int> names_, durableNames_;
    std::map<int, Handle> handles_;
    int nextFd_ = 3;

    int handle(int node, bool folder) {
        handles_[nextFd_] = {node, folder};
        return nextFd_++;
    }
    static int errnoIs(int e) {
        errno = e;
        return -1;
    }
    bool dead() {
        if (plan.cut) errno = EIO;
        return plan.cut;
    }
    bool tick() {
        if (!plan.fails()) return false;
        errno = EIO;
        return true;
    }
};

} // namespace stickbox::test
