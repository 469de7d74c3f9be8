#include "platform/engine/Settings.h"

#include "platform/engine/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <strings.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace sb {
namespace fs = std::filesystem;

namespace {
constexpr int kBusyTimeoutMs = 500;
// Frames of failed retries before the player is told (about two seconds at 60 frames a second).
constexpr int kRetriesBeforeNotice = 120;

// A string_view may carry a null pointer; SQLite would bind that as NULL, not as "".
void bindKey(sqlite3_stmt* st, std::string_view key) {
    sqlite3_bind_text(st, 1, key.empty() ? "" : key.data(), int(key.size()), SQLITE_TRANSIENT);
}

std::string columnText(sqlite3_stmt* st, int col) {
    auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
    return p ? std::string(p, size_t(sqlite3_column_bytes(st, col))) : std::string();
}

// A stored value that is a whole number within int, or nothing; `why` says what it is otherwise.
std::optional<int> columnInt(sqlite3_stmt* st, int col, std::string* why = nullptr) {
    int type = sqlite3_column_type(st, col);
    if (type != SQLITE_INTEGER) {
        if (why) {
            *why = type == SQLITE_TEXT    ? "text \"" + columnText(st, col).substr(0, 40) + "\""
                   : type == SQLITE_FLOAT ? "the fraction " + std::to_string(sqlite3_column_double(st, col))
                   : type == SQLITE_BLOB  ? std::string("binary data")
                                          : std::string("empty (NULL)");
        }
        return std::nullopt;
    }
    sqlite3_int64 v = sqlite3_column_int64(st, col);
    if (v < INT_MIN || v > INT_MAX) {
        if (why) *why = std::to_string(v) + ", too large for a setting";
        return std::nullopt;
    }
    return int(v);
}

// Checks that the settings table, if there is one, has the two columns this code reads and writes.
bool schemaIsGoodOrAbsent(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA table_info(settings)", -1, &st, nullptr) != SQLITE_OK) return false;
    int columns = 0;
    bool key = false, value = false;
    while (sqlite3_step(st) == SQLITE_ROW) {
        ++columns;
        std::string name = columnText(st, 1), type = columnText(st, 2);
        bool pk = sqlite3_column_int(st, 5) != 0;
        key |= name == "key" && strcasecmp(type.c_str(), "TEXT") == 0 && pk;
        value |= name == "value" && strcasecmp(type.c_str(), "INTEGER") == 0 && !pk;
    }
    sqlite3_finalize(st);
    return columns == 0 || (columns == 2 && key && value);
}
} // namespace

Settings::Settings(std::string path, const Log* log, bool owner, std::string vfs)
    : path_(std::move(path)), vfs_(std::move(vfs)), log_(log ? log : &ownLog_) {
    // SQLite reads "" as a throw-away temporary file: memory it is, and said so.
    if (path_.empty())
        log_->warning(
            "Stored settings: no file name given; keeping settings in memory, so nothing will be saved "
            "this run.");
    if (path_.empty() || path_ == ":memory:") {
        openInMemory();
        return;
    }
    Problem problem;
    if (owner && !lockFile(problem)) {
        log_->warning("Stored settings file ", path_, ": ", problem.what,
                      "; keeping settings in memory, so nothing will be saved this run.");
        notice_ = "Progress will not be saved this time: another copy of the game is using this save.";
        openInMemory();
        return;
    }
    if (open(path_, problem)) {
        persistent_ = true;
        return;
    }
    std::error_code ec;
    if (problem.corrupt && fs::exists(path_, ec)) {
        std::string aside, error;
        if (moveAside(aside, error)) {
            log_->warning("Stored settings file ", path_, " could not be used (", problem.what,
                          "); moved it to ", aside, " and starting with default settings.");
            if (open(path_, problem)) {
                persistent_ = true;
                return;
            }
        } else {
            problem.what += "; moving it aside failed: " + error;
        }
    }
    log_->warning("Stored settings file ", path_, " cannot be used (", problem.what,
                  "); keeping settings in memory, so nothing will be saved this run.");
    notice_ = "Progress will not be saved this time: the save file cannot be used (" + problem.what + ").";
    noticeKey_ = "noticeNotSaved";
    openInMemory();
}

void Settings::openInMemory() {
    Problem problem;
    if (!open(":memory:", problem))
        log_->error("Stored settings: even a memory database failed: ", problem.what);
}

Settings::~Settings() {
    // Once more at exit, now willing to wait for a lock as long as a normal write does.
    if (!unsaved_.empty() && persistent_) {
        retry(kBusyTimeoutMs);
        for (const auto& [key, value] : unsaved_)
            log_->error("Stored settings: \"", key, "\" = ", value, " could not be saved to ", path_,
                        " before exit; it is lost.");
    }
    close();
    if (lockFd_ >= 0) ::close(lockFd_);
}

bool Settings::lockFile(Problem& problem) {
#ifdef __EMSCRIPTEN__
    // A page runs one game; the page's storage has no locks to take.
    (void)problem;
    return true;
#else
    // "<path>.lock", held for the whole run: the system lets go of it when the process ends,
    // however it ends, so a crashed game never locks the next one out.
    const std::string lock = path_ + ".lock";
    lockFd_ = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A folder where no lock can be made cannot take the database's journal either; opening the
    // database then says what is wrong.
    if (lockFd_ < 0) return true;
    if (::flock(lockFd_, LOCK_EX | LOCK_NB) == 0) return true;
    const bool held = errno == EWOULDBLOCK;
    ::close(lockFd_);
    lockFd_ = -1;
    if (!held) return true;
    problem.what = "another copy of the game is using it (" + lock + " is locked)";
    return false;
#endif
}

void Settings::close() {
    for (sqlite3_stmt* st : {get_, set_, all_})
        sqlite3_finalize(st);
    get_ = set_ = all_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
}

bool Settings::open(const std::string& file, Problem& problem) {
    close();
    auto fail = [&] {
        int code = db_ ? sqlite3_errcode(db_) : SQLITE_NOMEM;
        problem.what = db_ ? sqlite3_errmsg(db_) : "out of memory";
        // Only a file SQLite read and found bad is worth moving aside. No permission, a folder at
        // the path, a lock or a failing disk is not the file's fault, and moving it would lose
        // the player's progress for nothing.
        problem.corrupt = code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
        close();
        return false;
    };
    // A settings path is a path: SQLite (built with URI names on) would read "file:X?mode=memory" as
    // a memory store, so a relative name is handed over as "./NAME".
    const std::string name = file == ":memory:" || file.front() == '/' ? file : "./" + file;
    const char* vfs = file == ":memory:" || vfs_.empty() ? nullptr : vfs_.c_str();
    if (sqlite3_open_v2(name.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, vfs) != SQLITE_OK)
        return fail();
    // Another copy of the game may hold the write lock for a moment.
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    // Read-only checks first, so a file found bad is moved aside exactly as it was.
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, &check, nullptr) != SQLITE_OK) return fail();
    int rc = sqlite3_step(check);
    std::string verdict = rc == SQLITE_ROW ? columnText(check, 0) : std::string();
    sqlite3_finalize(check);
    if (rc != SQLITE_ROW) return fail();
    if (verdict != "ok") {
        close();
        // The report starts with a "*** in database main ***" line; the first finding is enough.
        if (auto header = verdict.find("***\n"); header != std::string::npos) verdict.erase(0, header + 4);
        problem = {"damaged database: " + verdict.substr(0, verdict.find('\n')), true};
        return false;
    }
    if (!schemaIsGoodOrAbsent(db_)) {
        close();
        problem = {"the settings table has an unexpected layout", true};
        return false;
    }
    // Only known once the file has been read; an unwritable file would fail every save.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        close();
        problem = {"the file is read-only", false};
        return false;
    }
    if (sqlite3_exec(db_,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; "
                     "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL)",
                     nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail();
    if (sqlite3_prepare_v2(db_, "SELECT value FROM settings WHERE key = ?1", -1, &get_, nullptr) !=
            SQLITE_OK ||
        sqlite3_prepare_v2(db_,
                           "INSERT INTO settings(key, value) VALUES(?1, ?2) "
                           "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                           -1, &set_, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db_, "SELECT key, value FROM settings ORDER BY key", -1, &all_, nullptr) !=
            SQLITE_OK)
        return fail();
    return true;
}

bool Settings::moveAside(std::string& aside, std::string& error) const {
    std::string base = path_ + ".corrupt-" + std::to_string(std::time(nullptr));
    aside = base;
    std::error_code ec;
    for (int n = 2; fs::exists(aside, ec); ++n)
        aside = base + "-" + std::to_string(n);
    fs::rename(path_, aside, ec);
    if (ec) {
        error = ec.message();
        return false;
    }
    // The journal files belong to the bad file; left behind they would be replayed into the new one.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (fs::exists(path_ + suffix, ec)) fs::rename(path_ + suffix, aside + suffix, ec);
        if (ec) fs::remove(path_ + suffix, ec);
    }
    return true;
}

void Settings::warnOnce(std::string_view key, const std::string& what, bool usingDefault) const {
    auto it = warned_.find(key);
    if (it != warned_.end() && it->second == what) return;
    warned_.insert_or_assign(std::string(key), what);
    log_->warning("Stored settings: \"", key, "\" in ", path_, " ", what,
                  usingDefault
                      ? "; using the default (the stored value is kept until the game sets this key)."
                      : " (the stored value is kept until the game sets this key).");
}

std::optional<int> Settings::read(std::string_view key, const Range* clampTo) const {
    if (auto it = unsaved_.find(key); it != unsaved_.end()) return it->second;
    if (!get_) return std::nullopt;
    sqlite3_reset(get_);
    bindKey(get_, key);
    std::optional<int> result;
    int rc = sqlite3_step(get_);
    const int type = rc == SQLITE_ROW ? sqlite3_column_type(get_, 0) : SQLITE_NULL;
    if (rc == SQLITE_ROW && clampTo && (type == SQLITE_INTEGER || type == SQLITE_FLOAT)) {
        // Any number, however large: the nearest end of the range, never the default.
        const double d = sqlite3_column_double(get_, 0);
        const sqlite3_int64 i = sqlite3_column_int64(get_, 0);
        const bool above = type == SQLITE_INTEGER ? i > clampTo->hi : d > clampTo->hi;
        const bool below = type == SQLITE_INTEGER ? i < clampTo->lo : d < clampTo->lo;
        result = above                    ? clampTo->hi
                 : below                  ? clampTo->lo
                 : type == SQLITE_INTEGER ? int(i)
                                          : int(std::floor(d));
        if (above || below || type == SQLITE_FLOAT)
            warnOnce(key,
                     "holds " + (type == SQLITE_INTEGER ? std::to_string(i) : std::to_string(d)) +
                         ", outside " + std::to_string(clampTo->lo) + " to " + std::to_string(clampTo->hi) +
                         " or not whole; reading it as " + std::to_string(*result),
                     false);
    } else if (rc == SQLITE_ROW) {
        std::string why;
        result = columnInt(get_, 0, &why);
        if (!result) warnOnce(key, "holds " + why + ", not a whole number");
    } else if (rc != SQLITE_DONE)
        log_->error("Stored settings: reading \"", key, "\" from ", path_, " failed: ", sqlite3_errmsg(db_));
    sqlite3_reset(get_);
    return result;
}

bool Settings::write(std::string_view key, int value) {
    if (!set_) return false;
    sqlite3_reset(set_);
    bindKey(set_, key);
    sqlite3_bind_int(set_, 2, value);
    bool ok = sqlite3_step(set_) == SQLITE_DONE;
    sqlite3_reset(set_);
    return ok;
}

int Settings::getInt(std::string_view key, int defaultValue, std::optional<Range> range) const {
    std::optional<int> v = read(key, range && range->clamp ? &*range : nullptr);
    if (!v) return defaultValue;
    if (range && (*v < range->lo || *v > range->hi)) {
        warnOnce(key, "holds " + std::to_string(*v) + ", outside " + std::to_string(range->lo) + " to " +
                          std::to_string(range->hi));
        return defaultValue;
    }
    return *v;
}

bool Settings::hasKey(std::string_view key) const {
    return read(key).has_value();
}

void Settings::setInt(std::string_view key, int value) {
    // The game has set this key on purpose: a bad stored value may now be replaced.
    if (auto it = warned_.find(key); it != warned_.end()) warned_.erase(it);
    if (!write(key, value)) {
        log_->error("Stored settings: saving \"", key, "\" = ", value, " to ", path_, " failed (",
                    db_ ? sqlite3_errmsg(db_) : "no database", "); the value is kept and saving is retried.");
        unsaved_.insert_or_assign(std::string(key), value);
        return;
    }
    if (auto it = unsaved_.find(key); it != unsaved_.end()) unsaved_.erase(it);
    // The store works again: try to save what failed before.
    retry(kBusyTimeoutMs);
}

void Settings::retry(int busyTimeoutMs) {
    if (unsaved_.empty() || !db_) return;
    sqlite3_busy_timeout(db_, busyTimeoutMs);
    for (auto it = unsaved_.begin(); it != unsaved_.end();)
        it = write(it->first, it->second) ? unsaved_.erase(it) : std::next(it);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    if (unsaved_.empty()) {
        if (failedRetries_ >= kRetriesBeforeNotice) {
            log_->info("Stored settings: the unsaved values are saved now.");
            notice_.clear();
            noticeKey_ = "";
        }
        failedRetries_ = 0;
    }
}

bool Settings::flushPending() {
    if (unsaved_.empty()) return true;
    // Within a frame a lock is not waited for: the next frame tries again.
    retry(0);
    if (unsaved_.empty()) return true;
    if (++failedRetries_ == kRetriesBeforeNotice) {
        notice_ = "Progress is not being saved: the save file is busy or cannot be written.";
        noticeKey_ = "noticeNotSaving";
        log_->error("Stored settings: ", notice_, " (", path_, ": ", sqlite3_errmsg(db_), ")");
    }
    return false;
}

bool Settings::exec(const char* sql) {
    return db_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool Settings::setInts(const std::vector<std::pair<std::string, int>>& values) {
    // IMMEDIATE takes the write lock up front, so a second copy of the game cannot slip in between.
    bool ok = exec("BEGIN IMMEDIATE");
    for (size_t i = 0; ok && i < values.size(); ++i)
        ok = write(values[i].first, values[i].second);
    if (ok) ok = exec("COMMIT");
    if (!ok) {
        std::string keys;
        for (const auto& [k, v] : values)
            keys += (keys.empty() ? "\"" : ", \"") + k + "\" = " + std::to_string(v);
        log_->error("Stored settings: saving ", keys, " together to ", path_, " failed (",
                    db_ ? sqlite3_errmsg(db_) : "no database", "); none of them was changed.");
        if (db_ && !sqlite3_get_autocommit(db_)) exec("ROLLBACK");
        return false;
    }
    for (const auto& kv : values) {
        if (auto it = unsaved_.find(kv.first); it != unsaved_.end()) unsaved_.erase(it);
        if (auto it = warned_.find(kv.first); it != warned_.end()) warned_.erase(it);
    }
    return true;
}

std::vector<std::pair<std::string, int>> Settings::all() const {
    std::map<std::string, int, std::less<>> rows;
    if (all_) {
        sqlite3_reset(all_);
        int rc;
        while ((rc = sqlite3_step(all_)) == SQLITE_ROW)
            if (std::optional<int> v = columnInt(all_, 1)) rows[columnText(all_, 0)] = *v;
        if (rc != SQLITE_DONE)
            log_->error("Stored settings: listing ", path_, " failed: ", sqlite3_errmsg(db_));
        sqlite3_reset(all_);
    }
    for (const auto& [k, v] : unsaved_)
        rows[k] = v;
    return {rows.begin(), rows.end()};
}

} // namespace sb
