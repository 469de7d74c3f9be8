// Stored settings values: a database whose rows hold anything SQLite can store. Reads give a value in
// the asked range or the default, never crash, and the game's own write of a key replaces its row.
#include <sqlite3.h>

#include <climits>
#include <cstdlib>

#include "FuzzSupport.h"
#include "platform/engine/Settings.h"

// Input: records of [kind][key length][key bytes][value bytes up to the next record marker 0xFF].
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string file = (sbfuzz::scratch() / "settings.db").string();
    std::filesystem::remove(file);
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE settings(key TEXT PRIMARY KEY, value INTEGER NOT NULL)", nullptr, nullptr,
                 nullptr);
    sqlite3_stmt* ins = nullptr;
    sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO settings VALUES(?1, ?2)", -1, &ins, nullptr);
    std::vector<std::string> keys;
    size_t i = 0;
    while (i + 2 <= size) {
        uint8_t kind = data[i], keyLen = data[i + 1] % 16;
        i += 2;
        std::string key(reinterpret_cast<const char*>(data + i), std::min<size_t>(keyLen, size - i));
        i += key.size();
        size_t end = i;
        while (end < size && data[end] != 0xFF)
            ++end;
        std::string value(reinterpret_cast<const char*>(data + i), end - i);
        i = end + 1;
        sqlite3_reset(ins);
        sqlite3_bind_text(ins, 1, key.data(), int(key.size()), SQLITE_TRANSIENT);
        switch (kind % 5) {
        case 0:
            sqlite3_bind_text(ins, 2, value.data(), int(value.size()), SQLITE_TRANSIENT);
            break;
        case 1:
            sqlite3_bind_blob(ins, 2, value.data(), int(value.size()), SQLITE_TRANSIENT);
            break;
        case 2:
            sqlite3_bind_double(ins, 2, std::strtod(value.c_str(), nullptr));
            break;
        default:
            sqlite3_bind_int64(ins, 2, std::strtoll(value.c_str(), nullptr, 10));
            break;
        }
        sqlite3_step(ins);
        keys.push_back(key);
    }
    sqlite3_finalize(ins);
    sqlite3_close(db);

    sb::Settings s(file, &sbfuzz::quietLog());
    for (const std::string& k : keys) {
        int v = s.getInt(k, -7, sb::Settings::Range{0, 1000});
        if (v != -7 && (v < 0 || v > 1000)) std::abort();
        s.getInt(k, 3);
        s.hasKey(k);
    }
    s.all();
    if (!keys.empty()) {
        s.setInt(keys.front(), 42);
        if (s.getInt(keys.front(), 0) != 42) std::abort();
    }
    s.flushPending();
    return 0;
}
