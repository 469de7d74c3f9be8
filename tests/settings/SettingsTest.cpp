/*
 * Checks a store of named whole numbers kept in an SQLite file, working on real files in throwaway
 * folders. The usual path is to prepare, damage or lock a file, open a Settings on it inside a
 * scope, then open another one to see what reached the disk. Plain sqlite3 connections act as the
 * outside program that plants odd tables and rows, reads them back raw, or holds a lock. Log text
 * and notice() are checked beside the values, because trouble has to be reported as well as
 * survived. Scopes carry meaning here: the closing brace is often the step that closes the store
 * or ends a log capture.
 */
#include "platform/engine/Settings.h"
#include "platform/engine/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using sb::LogCapture;
using sb::Settings;

namespace {

// A fresh directory per test, removed afterwards; never the player's real settings folder.
struct TempDir {
    // Declare a TempDir before the Settings that uses it: locals are destroyed in reverse order,
    // so the database is closed before its folder is removed.
    fs::path dir;
    TempDir() {
        // mkdtemp replaces the trailing X characters in place, so the template must be a writable
        // string rather than a literal.
        std::string tmpl = (fs::temp_directory_path() / "stickbox-settings-XXXXXX").string();
        dir = mkdtemp(tmpl.data());
    }
    ~TempDir() {
        // With an error_code, remove_all reports file errors there instead of throwing. An
        // exception leaving a destructor would end the whole test program.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // Builds the path without creating anything, so a test can pass Settings the name of a file
    // that does not exist yet.
    std::string file(const char* name = "settings.db") const { return (dir / name).string(); }
};

// Overwrites from offset at and keeps the other bytes of an existing file, because in|out opens
// without truncating. DamagedPage depends on that to spoil the middle of a database.
void writeBytes(const std::string& file, const std::string& bytes, std::streamoff at = 0) {
    std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
    // Opening with in|out fails when the file does not exist; out alone creates it.
    if (!out) out.open(file, std::ios::binary | std::ios::out);
    out.seekp(at);
    out << bytes;
}

// A folder has no bytes to read, so it gets a fixed text. That lets the before and after
// comparison also cover the case of a folder at the path.
std::string readBytes(const fs::path& file) {
    if (fs::is_directory(file)) return "(a directory)";
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// ASSERT_ macros need a function that returns void, and a failure here leaves this helper but not
// the calling test, which goes on with the failure recorded.
void execSql(const std::string& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

std::vector<fs::path> movedAside(const TempDir& t) {
    std::vector<fs::path> found;
    // rfind with position 0 can match at the start alone, so this is a prefix test. Whatever
    // follows the prefix is left open.
    for (const auto& e : fs::directory_iterator(t.dir))
        if (e.path().filename().string().rfind("settings.db.corrupt-", 0) == 0) found.push_back(e.path());
    // directory_iterator promises no order. Sorting makes aside[0] predictable: a name that merely
    // extends another one comes after it.
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

TEST(Settings, ValuesSurviveReopen) {
    TempDir t;
    {
        // Closed at the end of this block, so the checks below read what the file holds and not
        // what this object remembers.
        Settings s(t.file());
        EXPECT_TRUE(s.persistent());
        s.setInt("cash", 1234);
        s.setInt("Armor", -3);
        s.setInt("cash", 1500); // an overwrite keeps one row
    }
    Settings s(t.file());
    EXPECT_EQ(s.getInt("cash", 0), 1500);
    EXPECT_EQ(s.getInt("Armor", 0), -3);
    using Rows = std::vector<std::pair<std::string, int>>;
    // "cash" was set first but is expected second: all() has to list rows by key, not in the order
    // they were written.
    EXPECT_EQ(s.all(), (Rows{{"Armor", -3}, {"cash", 1500}}));
    EXPECT_EQ(s.path(), t.file());
}

TEST(Settings, MissingKeysGiveTheDefault) {
    TempDir t;
    Settings s(t.file());
    // Reading with a default must not store that default, which is why hasKey() is asked right
    // after.
    EXPECT_EQ(s.getInt("BG", 1), 1);
    EXPECT_FALSE(s.hasKey("BG"));
    // A stored value equal to another key's default must still count as stored.
    s.setInt("BG", 0);
    EXPECT_TRUE(s.hasKey("BG"));
    EXPECT_EQ(s.getInt("BG", 1), 0);
    EXPECT_FALSE(s.hasKey("bg")); // keys are case-sensitive
    EXPECT_EQ(s.getInt("mode", 0), 0);
}

TEST(Settings, KeysAreStoredLiterally) {
    TempDir t;
    const std::vector<std::string> keys = {
        "it's", "say \"hi\"", "x'); DROP TABLE settings; --", "a%_*", "", "ključ", "semi;colon\nnewline",
    };
    {
        Settings s(t.file());
        // Each key gets its own number, so a mix-up shows: "a%_*" has index 3 and must read back
        // as 13, while a lost key would give -1.
        for (size_t i = 0; i < keys.size(); ++i)
            s.setInt(keys[i], int(i) + 10);
    }
    Settings s(t.file());
    auto rows = s.all();
    // Fewer rows than keys would mean that two keys were merged or one was dropped.
    ASSERT_EQ(rows.size(), keys.size());
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(s.getInt(keys[i], -1), int(i) + 10) << keys[i];
    // "it" is what remains if a key is cut at its quote, and "a%" would match "a%_*" if keys were
    // compared as LIKE patterns.
    EXPECT_FALSE(s.hasKey("it"));
    EXPECT_FALSE(s.hasKey("a%"));
}

// One way to spoil a settings file. make receives the path and must leave a file there, since the
// test reads it back as the original.
struct BadFile {
    const char* name;
    std::function<void(const std::string&)> make;
};

// GoogleTest finds this by argument-dependent lookup. Without it a failing case would be described
// by the raw bytes of the struct.
void PrintTo(const BadFile& b, std::ostream* os) {
    *os << b.name;
}

class SettingsBadFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(SettingsBadFile, IsMovedAsideAndDefaultsServed) {
    TempDir t;
    const std::string file = t.file();
    GetParam().make(file);
    // Read before Settings opens the file, so it is the reference for the copy that gets moved
    // aside.
    const std::string original = readBytes(file);
    {
        LogCapture log;
        Settings s(file, &log.log());
        EXPECT_TRUE(s.persistent());
        EXPECT_EQ(s.getInt("cash", 0), 0);
        EXPECT_FALSE(s.hasKey("Armor"));
        EXPECT_TRUE(log.contains("Stored settings file " + file + " could not be used (")) << log.text();
        EXPECT_TRUE(log.contains("moved it to " + file + ".corrupt-")) << log.text();
        // One newline means one line of log for the whole recovery, however many steps it took.
        EXPECT_EQ(std::count(log.text().begin(), log.text().end(), '\n'), 1) << log.text();
        s.setInt("cash", 42);
    }
    auto aside = movedAside(t);
    // Stops the test here when nothing was moved, because aside[0] on an empty vector is
    // undefined.
    ASSERT_FALSE(aside.empty());
    // EXPECT_TRUE on the comparison, unlike EXPECT_EQ, does not print thousands of raw bytes when
    // it fails.
    EXPECT_TRUE(readBytes(aside[0]) == original); // kept untouched for whoever looks into it
    // The fresh file is good: reopening neither moves it nor loses the new value.
    LogCapture log;
    Settings s(file, &log.log());
    EXPECT_EQ(s.getInt("cash", 0), 42);
    EXPECT_EQ(log.text(), "");
    EXPECT_EQ(movedAside(t).size(), aside.size());
}

// The last lambda makes the case name part of the test name, so names must be unique and free of
// spaces, unlike the free-form names passed to SCOPED_TRACE further down.
INSTANTIATE_TEST_SUITE_P(
    Kinds, SettingsBadFile,
    ::testing::Values(BadFile{"GarbageBytes",
                              [](const std::string& f) {
                                  writeBytes(f, std::string(3000, '\x5a') + "not a database");
                              }},
                      BadFile{"WrongSchema",
                              [](const std::string& f) {
                                  // A valid database whose settings table has no key or value
                                  // column. SQLite opens it without complaint, so the mismatch
                                  // shows up when the table itself is used.
                                  execSql(f, "CREATE TABLE settings(k TEXT, v TEXT, extra BLOB)");
                              }},
                      BadFile{"DamagedPage",
                              [](const std::string& f) {
                                  {
                                      // The keys are 48 to 50 characters long, so 300 of them take
                                      // about 15 KB and spread over several pages. The scope
                                      // closes the store before its bytes are overwritten.
                                      Settings s(f);
                                      for (int i = 0; i < 300; ++i)
                                          s.setInt("unlock-" + std::string(40, 'k') + std::to_string(i), i);
                                  }
                                  // Replaces bytes 8192 to 12287, the third page when pages are
                                  // 4096 bytes. The header at the start stays intact, so the file
                                  // still looks like a database until that page is read.
                                  writeBytes(f, std::string(4096, '\xff'), 2 * 4096);
                              }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Settings, UnusableLocationFallsBackToMemory) {
    TempDir t;
    // An ordinary file cannot act as a folder, so a path below it fails for every user, root
    // included.
    writeBytes(t.file("plain-file"), "x");
    struct Case {
        std::string path, log;
    };
    // Running as root ignores permissions, so use places nobody can create a file in.
    const Case cases[] = {
        {t.file("plain-file") + "/settings.db",
         "warning: Stored settings file " + t.file("plain-file") +
             "/settings.db cannot be used (unable to open database file); "
             "keeping settings in memory"},
        {t.file("missing") + "/settings.db",
         "warning: Stored settings file " + t.file("missing") + "/settings.db cannot be used"},
        {"", "warning: Stored settings: no file name given; keeping settings in memory"},
        {":memory:", ""},
    };
    for (const Case& c : cases) {
        LogCapture log;
        Settings s(c.path, &log.log());
        EXPECT_FALSE(s.persistent()) << c.path;
        // Compares just the start of the log, so an expected text may stop early, as the one for
        // the missing folder does before the reason in brackets.
        EXPECT_EQ(log.text().substr(0, c.log.size()), c.log);
        // The run goes on with working settings.
        EXPECT_EQ(s.getInt("cash", 7), 7);
        s.setInt("cash", 30);
        EXPECT_EQ(s.getInt("cash", 0), 30);
        // One row: the default of 7 asked for above was not stored along with "cash".
        EXPECT_EQ(s.all().size(), 1u);
    }
}

// A file that is not damaged but cannot be used now is left exactly as it is: the run goes on in
// memory with a one-line notice, and the next start finds the player's progress where it was.
TEST(Settings, UnusableButUndamagedFileIsKeptAndTheRunGoesOnInMemory) {
    struct Case {
        const char* name;
        // Sets up the obstacle at the given path and returns the function that clears it. The
        // obstacle must stay in place for as long as Settings is open.
        std::function<std::function<void()>(const std::string&)> make; // returns the undo
        bool needsNonRoot;
    };
    const Case cases[] = {
        {"a folder at the path",
         [](const std::string& f) {
             fs::create_directory(f);
             return std::function<void()>([] {});
         },
         false},
        {"no permission",
         [](const std::string& f) {
             {
                 // Closed before the permissions go: they are checked when a file is opened, so a
                 // connection that is already open would keep working.
                 Settings s(f);
                 s.setInt("cash", 500);
             }
             fs::permissions(f, fs::perms::none);
             return std::function<void()>(
                 [f] { fs::permissions(f, fs::perms::owner_read | fs::perms::owner_write); });
         },
         true},
        {"locked by another program at start",
         [](const std::string& f) {
             // With a rollback journal an exclusive transaction shuts out readers too. In WAL mode
             // they would still get in, and the file would not count as locked.
             execSql(
                 f,
                 "PRAGMA journal_mode=DELETE; CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT "
                 "NULL); INSERT INTO settings VALUES('cash', 500)");
             // The connection has to outlive this lambda, so it sits on the heap and the returned
             // undo owns it: roll back, close, then delete.
             auto* other = new sqlite3*(nullptr);
             sqlite3_open(f.c_str(), other);
             sqlite3_exec(*other, "BEGIN EXCLUSIVE; UPDATE settings SET value = 500", nullptr, nullptr,
                          nullptr);
             return std::function<void()>([other] {
                 sqlite3_exec(*other, "ROLLBACK", nullptr, nullptr, nullptr);
                 sqlite3_close(*other);
                 delete other;
             });
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsNonRoot && geteuid() == 0) continue; // root reads any file
        TempDir t;
        const std::string file = t.file();
        auto undo = c.make(file);
        // Taken after make() so that the obstacle's own changes are already part of the reference.
        const std::string original = readBytes(file);
        {
            LogCapture log;
            Settings s(file, &log.log());
            EXPECT_FALSE(s.persistent());
            EXPECT_EQ(s.notice().rfind("Progress will not be saved this time", 0), 0u) << s.notice();
            EXPECT_EQ(s.notice().find('\n'), std::string::npos);
            EXPECT_TRUE(log.contains("keeping settings in memory")) << log.text();
            s.setInt("cash", 7);
            EXPECT_EQ(s.getInt("cash", 0), 7);
        }
        EXPECT_TRUE(movedAside(t).empty());
        // Checked before undo(), so nothing that undo() does to the file can enter the comparison.
        EXPECT_EQ(readBytes(file), original);
        undo();
    }
}

struct BadRow {
    const char* name;
    const char* sql; // the stored value of "cash"
    const char* warning;
};

// Several of these would pass for a number under a careless read: SQLite converts '12abc' to 12
// and 1.9 to 1, and the low 32 bits of 4294967296 are 0. The last, -5, is a good int that fails
// just because of the range the caller asks for.
const BadRow kBadRows[] = {
    {"text", "'abc'", "holds text \"abc\", not a whole number"},
    {"text with a number in front", "'12abc'", "holds text \"12abc\""},
    {"a fraction", "1.9", "holds the fraction 1.9"},
    {"binary data", "x'00ff'", "holds binary data"},
    {"beyond int", "4294967296", "holds 4294967296, too large"},
    {"outside the asked range", "-5", "holds -5, outside 0 to 2000000000"},
};

TEST(Settings, BadStoredValuesReadAsTheDefaultAndStayUntilTheGameSetsThem) {
    for (const BadRow& b : kBadRows) {
        SCOPED_TRACE(b.name);
        TempDir t;
        // INTEGER is a preference in SQLite, not a check: a value that does not convert without
        // loss, such as 'abc', 1.9 or a blob, is stored as it is.
        execSql(t.file(), "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL)");
        execSql(t.file(),
                (std::string("INSERT INTO settings VALUES('cash', ") + b.sql + "), ('Armor', 2)").c_str());
        {
            LogCapture log;
            Settings s(t.file(), &log.log());
            EXPECT_EQ(s.getInt("cash", 100, Settings::Range{0, 2000000000}), 100);
            // The repeated read must give the default again without adding a second warning to the
            // count below.
            EXPECT_EQ(s.getInt("cash", 100, Settings::Range{0, 2000000000}), 100);
            EXPECT_TRUE(log.contains("warning: Stored settings: \"cash\" in " + t.file() + " " + b.warning))
                << log.text();
            EXPECT_EQ(std::count(log.text().begin(), log.text().end(), '\n'), 1) << log.text(); // once
            // Other writes leave the bad row alone.
            s.setInt("Armor", 3);
        }
        // Looks at the row through SQLite directly, since getInt() would answer with the default
        // and hide what is stored.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(t.file().c_str(), &db), SQLITE_OK);
        sqlite3_stmt* st = nullptr;
        // IS yields 1 when the stored value still equals the planted one, and 0 if, say, '12abc'
        // had been rewritten as 12.
        sqlite3_prepare_v2(
            db, (std::string("SELECT value IS ") + b.sql + " FROM settings WHERE key = 'cash'").c_str(), -1,
            &st, nullptr);
        ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
        EXPECT_EQ(sqlite3_column_int(st, 0), 1) << "the bad row was changed";
        // The statement goes first: sqlite3_close refuses to close a connection that still has one
        // open.
        sqlite3_finalize(st);
        sqlite3_close(db);
        // Setting the key on purpose replaces it.
        {
            Settings s(t.file());
            s.setInt("cash", 150);
        }
        Settings s(t.file());
        EXPECT_EQ(s.getInt("cash", 0), 150);
        EXPECT_EQ(s.getInt("Armor", 0), 3);
    }
}

TEST(Settings, ASaveThatMeetsALockIsRetriedOnLaterFramesAndAtExit) {
    TempDir t;
    sqlite3* other = nullptr;
    {
        Settings s(t.file());
        s.setInt("cash", 100);
        ASSERT_EQ(sqlite3_open(t.file().c_str(), &other), SQLITE_OK);
        // BEGIN IMMEDIATE takes the write lock at once, without changing any data, so it blocks
        // other writers for as long as the test wants.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        LogCapture log;
        s.setInt("cash", 150); // the gift, while another program holds the lock
        EXPECT_EQ(s.getInt("cash", 0), 150);
        // Frames go on while the lock is held: no retry waits, and after a while the player is told.
        for (int frame = 0; frame < 200; ++frame)
            EXPECT_FALSE(s.flushPending());
        EXPECT_EQ(s.notice().rfind("Progress is not being saved", 0), 0u) << s.notice();
        ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
        EXPECT_TRUE(s.flushPending()); // the next frame saves it
        EXPECT_EQ(s.notice(), "");
    }
    {
        Settings reopened(t.file());
        EXPECT_EQ(reopened.getInt("cash", 0), 150);
    }
    // A lock that is let go while the game exits: the last try at exit waits for it.
    {
        Settings s(t.file());
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        LogCapture log;
        s.setInt("cash", 200);
        // Released before s goes out of scope, with no flushPending() in between, so saving 200 is
        // left to the destructor.
        ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    sqlite3_close(other);
    Settings reopened(t.file());
    EXPECT_EQ(reopened.getInt("cash", 0), 200);
}

TEST(Settings, WritesAreVisibleToASecondConnectionAtOnce) {
    TempDir t;
    // The third argument claims the file for this object. The plain open below makes no such
    // claim, so it can read the file while this one is still in use.
    Settings first(t.file(), nullptr, true);
    first.setInt("cash", 99);
    Settings look(t.file()); // a look from outside, as a tool or a test takes one
    EXPECT_EQ(look.getInt("cash", 0), 99);
}

// Two copies of the game on one file: the second plays on memory with one notice, so neither
// overwrites the other's cash (two gifts of 46 from 100 once stored 146). The first's lock goes
// with it, however it ends.
TEST(Settings, ASecondOwnerPlaysOnMemoryWithANotice) {
    TempDir t;
    {
        Settings first(t.file(), nullptr, true);
        first.setInt("cash", 100);
        LogCapture log;
        Settings second(t.file(), &log.log(), true);
        EXPECT_FALSE(second.persistent());
        EXPECT_EQ(second.notice(),
                  "Progress will not be saved this time: another copy of the game is using this save.");
        EXPECT_TRUE(log.contains("another copy of the game is using it")) << log.text();
        EXPECT_EQ(std::count(log.text().begin(), log.text().end(), '\n'), 1) << log.text();
        first.setInt("cash", first.getInt("cash", 0) + 46);
        second.setInt("cash", second.getInt("cash", 0) + 46);
    }
    // 146 is 100 plus the first copy's 46. The second copy's sum stayed in memory and went away
    // with it.
    EXPECT_EQ(Settings(t.file()).getInt("cash", 0), 146);
    // No connection is open at this point, which matters because SQLite connections must not be
    // carried across a fork.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Settings s(t.file(), nullptr, true);
        s.setInt("cash", 192);
        // SIGKILL cannot be caught, so no destructor runs and the claim on the file is dropped by
        // the system when the process ends.
        kill(getpid(), SIGKILL);
        _exit(1);
    }
    int status = 0;
    // Waits until the child is gone; opening earlier could still meet its claim on the file.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    Settings after(t.file(), nullptr, true);
    EXPECT_TRUE(after.persistent());
    EXPECT_EQ(after.getInt("cash", 0), 192);
}

// A settings path is a path, whatever it spells: never an SQLite URI that would open a memory store.
TEST(Settings, APathThatLooksLikeAUriIsAFile) {
    TempDir t;
    const fs::path old = fs::current_path();
    // SQLite treats a name as a URI when it begins with "file:", so the test needs a relative path
    // and must make the temporary folder the current one.
    fs::current_path(t.dir);
    {
        Settings s("file:x?mode=memory", nullptr, true);
        EXPECT_TRUE(s.persistent());
        s.setInt("cash", 5);
    }
    EXPECT_TRUE(fs::exists(t.dir / "file:x?mode=memory"));
    EXPECT_EQ(Settings("file:x?mode=memory").getInt("cash", 0), 5);
    // Restored before t removes the folder, or later tests would run in a directory that no longer
    // exists. The checks above are EXPECT_, so a failure still gets here.
    fs::current_path(old);
}

TEST(Settings, ValueSurvivesAKilledProcess) {
    TempDir t;
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Settings s(t.file());
        s.setInt("cash", 777);
        // No destructor, no close: the write must already be on disk.
        kill(getpid(), SIGKILL);
        // Keeps the child from ever running on into the parent's half of the test.
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // Confirms that the child died from the signal; a normal exit would say nothing about a sudden
    // end.
    ASSERT_TRUE(WIFSIGNALED(status));
    Settings s(t.file());
    EXPECT_EQ(s.getInt("cash", 0), 777);
}

TEST(Settings, FailedWriteIsLoggedKeptAndSavedLater) {
    TempDir t;
    // Shared by s and the capture below, which can then watch just the failing write.
    sb::Log log;
    Settings s(t.file(), &log);
    s.setInt("cash", 10);
    // Another connection holding the write lock makes our write fail after the busy timeout.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(t.file().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture capture(log);
        s.setInt("cash", 55);
        EXPECT_TRUE(
            capture.contains("error: Stored settings: saving \"cash\" = 55 to " + t.file() + " failed"))
            << capture.text();
        EXPECT_EQ(std::count(capture.text().begin(), capture.text().end(), '\n'), 1) << capture.text();
    }
    EXPECT_EQ(s.getInt("cash", 0), 55); // the run sees what it wrote
    // The file still holds 10 here, so all() has to put the unsaved 55 in place of the stored
    // value, not beside it.
    EXPECT_EQ(s.all(), (std::vector<std::pair<std::string, int>>{{"cash", 55}}));
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    s.setInt("Armor", 1); // works again, and takes the failed value with it
    // Opened while s is still alive, so the values must have been written by setInt() and not by
    // the destructor.
    Settings reopened(t.file());
    EXPECT_EQ(reopened.getInt("cash", 0), 55);
    EXPECT_EQ(reopened.getInt("Armor", 0), 1);
}

TEST(Settings, SetIntsStoresAllOrNothing) {
    TempDir t;
    sb::Log log;
    Settings s(t.file(), &log);
    s.setInt("cash", 100);
    // Both keys go in one call, like a purchase: the price leaves "cash" and the item is marked as
    // owned, and neither may be stored without the other.
    ASSERT_TRUE(s.setInts({{"cash", 40}, {"armorSkin1", 1}}));
    {
        Settings reopened(t.file());
        EXPECT_EQ(reopened.getInt("cash", 0), 40);
        EXPECT_EQ(reopened.getInt("armorSkin1", 0), 1);
    }
    // Another connection holds the write lock: the pair fails as one, logged, and nothing changes.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(t.file().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    {
        LogCapture capture(log);
        // Differs from a failed setInt(), whose value stays visible and is saved later: a failed
        // group returns false and is dropped, so "cash" still reads 40.
        EXPECT_FALSE(s.setInts({{"cash", 0}, {"armorSkin2", 1}}));
        EXPECT_TRUE(capture.contains("saving \"cash\" = 0, \"armorSkin2\" = 1 together")) << capture.text();
    }
    EXPECT_EQ(s.getInt("cash", 0), 40);
    EXPECT_FALSE(s.hasKey("armorSkin2"));
    ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    // The store works again, and the failed pair was not kept to be saved later.
    s.setInt("Armor", 1);
    Settings reopened(t.file());
    EXPECT_EQ(reopened.getInt("cash", 0), 40);
    EXPECT_FALSE(reopened.hasKey("armorSkin2"));
}
