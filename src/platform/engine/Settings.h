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

/// Persistent integers by string key, kept in an SQLite database (one row per key, WAL journal).
/// Every setInt is committed and synced before it returns, so a killed game keeps it.
/// Never throws and never crashes on a bad file: a corrupt or unreadable database is moved aside to
/// "<path>.corrupt-<unix time>" (with its -wal and -shm files) and a fresh one is made; if no file
/// can be made at all the settings live in memory for this run. Both cases are logged.
/// Main thread only.
class Settings {
  public:
    /// Opens or creates the database at `path`, a file name (the folder must exist).
    /// ":memory:" gives a memory-only store, as does "" (with a warning). Problems go to `log`
    /// (the engine's), or to stderr when there is none.
    explicit Settings(std::string path, const Log* log = nullptr);
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    /// The stored value, or defaultValue if the key was never set.
    int getInt(std::string_view key, int defaultValue) const;
    /// Stores the value; committed before the call returns. A failed write is logged and the value
    /// is still served for the rest of the run (and retried after the next successful write).
    void setInt(std::string_view key, int value);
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
    bool open(const std::string& file, Problem& problem);
    void openInMemory();
    void close();
    bool moveAside(std::string& aside, std::string& error) const;
    std::optional<int> read(std::string_view key) const;
    bool write(std::string_view key, int value);

    std::string path_;
    Log ownLog_;
    const Log* log_;
    bool persistent_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* all_ = nullptr;
    // Values whose write failed; served until a later write stores them.
    std::map<std::string, int, std::less<>> unsaved_;
};

} // namespace sb
