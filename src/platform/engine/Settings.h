#pragma once
// Stored settings: the player's persistent integers (cash, selections, unlocks) by string key.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"

struct sqlite3;
struct sqlite3_stmt;

namespace sb {

/// Persistent integers by string key, kept in an SQLite database (one row per key, WAL journal,
/// synchronous=FULL for every write). Every setInt is committed and synced before it returns, so a
/// killed game or a power cut keeps it.
/// Never throws and never crashes on a bad file: a database SQLite reads and finds damaged is moved
/// aside to "<path>.corrupt-<unix time>" (with its -wal and -shm files) and a fresh one is made. A
/// file that cannot be used for any other reason (no permission, a folder at the path, read-only,
/// locked by another program) is left as it is and the settings live in memory for this run, with a
/// one-line notice(). The game's own store is opened as the file's owner (a lock on "<path>.lock",
/// held while it lives, in this process or any other): a second owner started on the same file
/// plays on memory with a notice(), so two copies of the game never overwrite each other's cash.
/// A row of the wrong type or outside the asked range reads as the default, with
/// a warning naming the key, and stays untouched until the game sets that key.
/// Main thread only.
class Settings {
  public:
    /// Opens or creates the database at `path`, a file name (the folder must exist).
    /// ":memory:" gives a memory-only store, as does "" (with a warning). Problems go to `log`
    /// (the engine's), or to stderr when there is none.
    /// `owner`: take the file's lock first (see above); a store opened without it (a tool, a test
    /// looking at what the game stored) neither takes nor heeds the lock.
    /// `vfs`: the registered SQLite VFS to open the file with; empty: the default.
    explicit Settings(std::string path, const Log* log = nullptr, bool owner = false, std::string vfs = "");
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    /// The values a stored number may have; anything else reads as the default.
    struct Range {
        int lo, hi;
        /// A stored number outside lo..hi (of any size, or a fraction) reads as the nearest whole
        /// number inside, not as the default: a cash stored above the cap is the cap, never 0.
        bool clamp = false;
    };
    /// The stored value, or defaultValue if the key was never set, is not a whole number that fits
    /// an int, or lies outside `range` (unless the range clamps).
    int getInt(std::string_view key, int defaultValue, std::optional<Range> range = std::nullopt) const;
    /// Stores the value; committed before the call returns. A failed write (another program holding
    /// the lock, a full disk) is logged, the value is still served for the rest of the run, and it is
    /// retried by flushPending() and at exit.
    void setInt(std::string_view key, int value);
    /// Stores several values in one transaction: all of them are committed and synced before the
    /// call returns, or (false, logged) none is and the stored values stay as they were. For money,
    /// where a price taken and the item it bought must never be saved apart.
    bool setInts(const std::vector<std::pair<std::string, int>>& values);
    /// Retries the writes that failed; the frame loop calls it once a frame. Cheap when there are
    /// none, and it never waits for a lock. Returns true when nothing is left unsaved.
    bool flushPending();
    /// A one-line notice for the player when progress is not being saved ("" when all is well):
    /// the store runs in memory, or a write keeps failing.
    const std::string& notice() const { return notice_; }
    /// The notice's key in the text table, for the player's language ("" with no notice).
    const char* noticeKey() const { return noticeKey_; }
    bool hasKey(std::string_view key) const;
    /// Every key and value, sorted by key (byte order); for state dumps.
    std::vector<std::pair<std::string, int>> all() const;

    /// The path given to the constructor, even when it could not be used.
    const std::string& path() const { return path_; }
    /// False when the settings fell back to memory and nothing will outlive the run.
    bool persistent() const { return persistent_; }

  private:
    struct Problem {
        std::string what;
        bool corrupt = false; // the file itself is bad, so moving it aside can help
    };
    bool lockFile(Problem& problem);
    bool open(const std::string& file, Problem& problem);
    void openInMemory();
    void close();
    bool moveAside(std::string& aside, std::string& error) const;
    std::optional<int> read(std::string_view key, const Range* clampTo = nullptr) const;
    bool write(std::string_view key, int value);
    bool exec(const char* sql);
    void retry(int busyTimeoutMs);
    void warnOnce(std::string_view key, const std::string& what, bool usingDefault = true) const;

    std::string path_;
    std::string vfs_;
    Log ownLog_;
    const Log* log_;
    bool persistent_ = false;
    int lockFd_ = -1;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* all_ = nullptr;
    // Values whose write failed; served until a later write stores them.
    std::map<std::string, int, std::less<>> unsaved_;
    int failedRetries_ = 0;
    std::string notice_;
    const char* noticeKey_ = "";
    mutable std::map<std::string, std::string, std::less<>> warned_; // key -> what was said
};

} // namespace sb
