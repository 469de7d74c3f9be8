/*
 * Turns a SandboxFile into compact JSON and back, and moves that text to and from disk. Saving
 * runs from writeSandboxFile through toText to writeFileAtomically; loading runs from
 * readSandboxFile through a size-limited read to sandboxFromText, which hands back a SandboxFile
 * only if no check failed. The checks go through Reader, which uses the caller's error string as
 * its state: empty means good so far, and the first message stops the reads after it. The path
 * functions at the end derive the save names from the settings database's path, so writing,
 * reading and clean-up agree on them.
 */
#include "platform/app/SandboxFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>
#include <set>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/engine/ContentFile.h"
#include "platform/engine/FieldKinds.h"

#ifndef STICKBOX_GAME_VERSION
// Used when the build does not define the macro; it then also ends up in the "game" field of files
// whose writer takes gameVersion().
#define STICKBOX_GAME_VERSION "unknown"
#endif

namespace sb {

using json = nlohmann::json;

std::string gameVersion() {
    return STICKBOX_GAME_VERSION;
}

int64_t unixTimeNow() {
    return int64_t(std::time(nullptr));
}

std::string formatSavedAt(int64_t unixSeconds) {
    // Zero stands for an unknown time, and a negative value is treated the same way, so neither is
    // shown as a date around 1970.
    if (unixSeconds <= 0) return "";
    std::time_t t = std::time_t(unixSeconds);
    std::tm local{};
    // localtime_r gives null when the year does not fit a std::tm, which a huge savedAt can cause,
    // as the loader accepts values up to INT64_MAX.
    if (!localtime_r(&t, &local)) return "";
    char buf[32];
    // strftime returns 0 when the text does not fit and then leaves the buffer's contents
    // unspecified, so buf must not be used. A four-digit year takes 16 characters plus the
    // terminator, well inside 32.
    if (std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M", &local) == 0) return "";
    return buf;
}

namespace {

// Gives the two-element form that Reader::pair reads back.
json vec2(Vec2 v) {
    return json::array({dumpFloat(v.x), dumpFloat(v.y)});
}

/// Reads the fields of one JSON object, each check naming the field's JSON path; the first problem
/// is kept and every later read is then a no-op, so a caller checks `ok()` once at the end.
class Reader {
  public:
    // Keeps a reference, so the string must outlive the Reader and be empty at the start; text
    // left in it would count as a failure and turn every read into a no-op.
    explicit Reader(std::string& error) : error_(error) {}
    bool ok() const { return error_.empty(); }
    void fail(const std::string& path, const std::string& what) {
        if (ok()) error_ = path + ": " + what;
    }

    // `path` is the JSON path of `obj` itself, "" for the root, so "format" missing there is
    // reported as "/format: missing". The returned pointer points into the parsed document and is
    // valid only while that lives unchanged.
    const json* field(const json& obj, const std::string& path, const char* key) {
        if (!ok()) return nullptr;
        if (!obj.is_object()) {
            fail(path, "expected an object, found " + describeJson(obj));
            return nullptr;
        }
        auto it = obj.find(key);
        if (it == obj.end()) {
            fail(path + "/" + key, "missing");
            return nullptr;
        }
        return &*it;
    }
    float number(const json& obj, const std::string& path, const char* key, float lo, float hi) {
        const json* v = field(obj, path, key);
        return v ? number(*v, path + "/" + key, lo, hi) : 0;
    }
    float number(const json& v, const std::string& path, float lo, float hi) {
        if (!ok()) return 0;
        if (!v.is_number()) {
            fail(path, "expected a number, found " + describeJson(v));
            return 0;
        }
        const double d = v.get<double>();
        // The range is tested on the double, before narrowing, so 1e300 is refused here instead of
        // being converted to a float that cannot hold it. The isfinite test is needed because a
        // NaN compares false with both limits.
        if (!std::isfinite(d) || d < lo || d > hi) {
            fail(path, "expected a number from " + json(lo).dump() + " to " + json(hi).dump() + ", found " +
                           describeJson(v));
            return 0;
        }
        return float(d);
    }
    int64_t integer(const json& obj, const std::string& path, const char* key, int64_t lo, int64_t hi) {
        const json* v = field(obj, path, key);
        if (!v) return 0;
        // True for signed and unsigned integers but not for floating-point ones, so 5 passes while
        // 5.0 is refused.
        if (!v->is_number_integer()) {
            fail(path + "/" + key, "expected a whole number, found " + describeJson(*v));
            return 0;
        }
        // Above INT64_MAX nlohmann keeps it unsigned; such a number is out of range anyway.
        if (v->is_number_unsigned() && v->get<uint64_t>() > uint64_t(INT64_MAX)) {
            fail(path + "/" + key, "expected a whole number from " + std::to_string(lo) + " to " +
                                       std::to_string(hi) + ", found " + describeJson(*v));
            return 0;
        }
        const int64_t i = v->get<int64_t>();
        if (i < lo || i > hi)
            fail(path + "/" + key, "expected a whole number from " + std::to_string(lo) + " to " +
                                       std::to_string(hi) + ", found " + describeJson(*v));
        // An out-of-range value is still returned after fail(); callers may narrow or store it
        // because the whole result is dropped once ok() is false.
        return i;
    }
    Vec2 pair(const json& obj, const std::string& path, const char* key, float limit) {
        const json* v = field(obj, path, key);
        if (!v) return {};
        const std::string p = path + "/" + key;
        if (!v->is_array() || v->size() != 2) {
            fail(p, "expected [x, y], found " + describeJson(*v));
            return {};
        }
        // Braces evaluate left to right, so when both numbers are bad the x one is reported, for
        // example as "/camera/position/0".
        return {number((*v)[0], p + "/0", -limit, limit), number((*v)[1], p + "/1", -limit, limit)};
    }
    const json* array(const json& obj, const std::string& path, const char* key) {
        const json* v = field(obj, path, key);
        if (v && !v->is_array()) {
            fail(path + "/" + key, "expected an array, found " + describeJson(*v));
            return nullptr;
        }
        return v;
    }
    std::string string(const json& obj, const std::string& path, const char* key) {
        const json* v = field(obj, path, key);
        if (!v) return "";
        if (!v->is_string()) {
            fail(path + "/" + key, "expected a text, found " + describeJson(*v));
            return "";
        }
        return v->get<std::string>();
    }

  private:
    std::string& error_;
};

constexpr float kMaxDegrees = 1e7f; // rotations are not wrapped, but a sane body never turns this far

} // namespace

namespace {
// The time is a parameter so that writeSandboxFile can stamp the current one without changing or
// copying the caller's SandboxFile, while sandboxToText keeps the stored one.
std::string toText(const SandboxFile& f, int64_t savedAt) {
    json j;
    j["format"] = f.format;
    j["game"] = f.game;
    j["savedAt"] = savedAt;
    j["camera"] = {{"position", vec2(f.camera.position)},
                   {"size", dumpFloat(f.camera.size)},
                   {"zoomTarget", dumpFloat(f.camera.zoomTarget)}};
    if (f.figure) {
        json parts = json::array();
        for (const SavedPart& p : f.figure->parts)
            parts.push_back({{"child", p.child},
                             {"position", vec2(p.position)},
                             {"rotation", dumpFloat(p.rotation)},
                             {"velocity", vec2(p.velocity)},
                             {"angularVelocity", dumpFloat(p.angularVelocity)}});
        j["figure"] = {{"health", f.figure->health}, {"parts", std::move(parts)}};
    } else {
        // Written as null rather than left out, because the loader reports a missing "figure" key
        // as an error and takes only null to mean no figure.
        j["figure"] = nullptr;
    }
    json items = json::array();
    for (const ObjectSnapshot& s : f.items)
        items.push_back(s.toJson());
    j["items"] = std::move(items);
    // A float that is not finite would be written as null and refused at the next load: the
    // capture keeps them out, and the replace handler keeps a bad name from failing the write.
    return j.dump(-1, ' ', false, json::error_handler_t::replace);
}
} // namespace

std::string sandboxToText(const SandboxFile& f) {
    return toText(f, f.savedAt);
}

std::optional<SandboxFile> sandboxFromText(std::string_view text, std::string& error) {
    error.clear();
    json j;
    // Kept apart from `error`, which the Reader below takes over as its ok/failed state.
    std::string parseError;
    if (!parseContentJson(text, j, parseError)) {
        error = "not a whole JSON document (" + parseError + ")";
        return std::nullopt;
    }
    Reader r(error);
    SandboxFile f;
    if (!j.is_object()) {
        r.fail("/", "expected an object, found " + describeJson(j));
        return std::nullopt;
    }
    // The format first: a file of another format may differ in anything else.
    f.format = int(r.integer(j, "", "format", INT32_MIN, INT32_MAX));
    // Returns before the comparison below: a failed read gives 0, which would otherwise be
    // reported as an older format.
    if (!r.ok()) return std::nullopt;
    if (f.format != SandboxFile::kFormat) {
        std::string from =
            j.contains("game") && j["game"].is_string() ? " (game " + describeJson(j["game"]) + ")" : "";
        error = "format " + std::to_string(f.format) + from + " is " +
                (f.format < SandboxFile::kFormat ? "older" : "newer") + " than this game's format " +
                std::to_string(SandboxFile::kFormat);
        return std::nullopt;
    }
    f.game = r.string(j, "", "game");
    f.savedAt = r.integer(j, "", "savedAt", 0, INT64_MAX);

    if (const json* cam = r.field(j, "", "camera")) {
        f.camera.position = r.pair(*cam, "/camera", "position", kSandboxMaxCoordinate);
        f.camera.size = r.number(*cam, "/camera", "size", kSandboxMinCameraSize, kSandboxMaxCameraSize);
        // The lower limit is 0 here, not kSandboxMinCameraSize as for the size, so a target of 0.2
        // loads although a size of 0.2 does not.
        f.camera.zoomTarget = r.number(*cam, "/camera", "zoomTarget", 0, kSandboxMaxCameraSize);
    }

    if (const json* fig = r.field(j, "", "figure"); fig && !fig->is_null()) {
        SandboxFile::Figure figure;
        // Zero is refused, in keeping with a dead figure being saved as no figure at all.
        figure.health = int(r.integer(*fig, "/figure", "health", 1, 100));
        if (const json* parts = r.array(*fig, "/figure", "parts")) {
            std::set<int> seen;
            for (size_t i = 0; r.ok() && i < parts->size(); ++i) {
                const json& pj = (*parts)[i];
                const std::string p = "/figure/parts/" + std::to_string(i);
                SavedPart part;
                part.child = int(r.integer(pj, p, "child", 0, 1000));
                // insert() reports false for an index already present: if the first two parts both
                // have child 3, the error is "/figure/parts/1/child: the same part twice". Testing
                // ok() first keeps the 0 of a failed read out of the set.
                if (r.ok() && !seen.insert(part.child).second) r.fail(p + "/child", "the same part twice");
                part.position = r.pair(pj, p, "position", kSandboxMaxCoordinate);
                part.rotation = r.number(pj, p, "rotation", -kMaxDegrees, kMaxDegrees);
                part.velocity = r.pair(pj, p, "velocity", kSandboxMaxSpeed);
                part.angularVelocity =
                    r.number(pj, p, "angularVelocity", -kSandboxMaxSpeed, kSandboxMaxSpeed);
                figure.parts.push_back(part);
            }
        }
        f.figure = std::move(figure);
    }

    if (const json* items = r.array(j, "", "items")) {
        // Exactly kSandboxMaxItems items still pass; one more fails, and the loop below then does
        // not run because it tests ok().
        if (items->size() > size_t(kSandboxMaxItems))
            r.fail("/items", "more than " + std::to_string(kSandboxMaxItems) + " items");
        f.items.reserve(items->size());
        for (size_t i = 0; r.ok() && i < items->size(); ++i) {
            // A separate string lets the item's own message be prefixed with its place, such as
            // "/items/4: ...", and keeps fromJson from writing into the Reader's state.
            std::string itemError;
            std::optional<ObjectSnapshot> s = ObjectSnapshot::fromJson((*items)[i], itemError);
            if (!s) {
                r.fail("/items/" + std::to_string(i), itemError.empty() ? "not an item" : itemError);
                break;
            }
            f.items.push_back(std::move(*s));
        }
    }
    // The one check that covers the reads since the format test; whatever was filled in before a
    // failure is dropped here with `f`.
    if (!r.ok()) return std::nullopt;
    return f;
}

namespace {

// Reads errno, so it has to be called straight after the failing call, before a close or unlink
// can overwrite it.
std::string systemError(const char* what, const std::string& path) {
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

// write() may take only part of the bytes: if 4 of 10 are taken, the view shrinks to the remaining
// 6 and the loop goes on. A call interrupted by a signal before writing anything is repeated.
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

// "a/b.json" gives "a", "/b.json" gives "/" and a bare "b.json" gives ".", so the result can be
// opened as a folder in each case.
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
    // The sync must come before the rename; otherwise a power cut could leave the new name
    // pointing at contents that never reached the disk.
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
        error = systemError("cannot write", tmp);
        ::close(fd);
        ::unlink(tmp.c_str());
        return false;
    }
    // close() can still report a delayed write error, so the rename waits for its result. The
    // descriptor is not closed a second time on failure, as its number may already be in use
    // again.
    if (::close(fd) != 0) {
        error = systemError("cannot write", tmp);
        ::unlink(tmp.c_str());
        return false;
    }
    // The rename is the moment the new save replaces the old one; until here the old one is whole.
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        error = systemError("cannot replace", path);
        ::unlink(tmp.c_str());
        return false;
    }
    // The folder's entry is what makes the rename itself survive a power cut.
    int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The new file is already in place by now, so a folder that cannot be opened does not turn the
    // write into a failure.
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
#ifdef __EMSCRIPTEN__
    // The pref folder is the page's storage (IndexedDB), which is written only when asked.
    EM_ASM({
        if (Module.stickboxSyncSaves) Module.stickboxSyncSaves();
    });
#endif
    return true;
}

// The savedAt in `file` is ignored and left unchanged; the current time goes only into the written
// text.
bool writeSandboxFile(const std::string& path, const SandboxFile& file, std::string& error) {
    // The clock is the platform's: the time only labels the save for the player.
    return writeFileAtomically(path, toText(file, unixTimeNow()), error);
}

std::optional<SandboxFile> readSandboxFile(const std::string& path, std::string& error, bool* missing) {
    if (missing) *missing = false;
    struct stat st {};
    // Only ENOENT counts as missing. Other stat failures, such as a folder without search
    // permission, go on to the read with `missing` still false, so a caller does not take them for
    // an empty slot.
    if (::stat(path.c_str(), &st) != 0 && errno == ENOENT) {
        if (missing) *missing = true;
        error = "no such file";
        return std::nullopt;
    }
    std::string text;
    if (!readContentFile(path, kMaxSandboxFileBytes, text, error)) return std::nullopt;
    return sandboxFromText(text, error);
}

std::string sandboxPath(const std::string& settingsPath, int slot) {
    // Slot 0 and the named slots up to and including kSandboxSlots are valid; callers must take ""
    // as nothing to read or write.
    if (settingsPath.empty() || settingsPath == ":memory:" || slot < 0 || slot > kSandboxSlots) return "";
    std::string base = settingsPath;
    const size_t slash = base.find_last_of('/');
    const size_t dot = base.find_last_of('.');
    // Strips the extension only if the dot belongs to the file name and does not start it. In
    // "/x/settings.db" the slash is at 2 and the dot at 11, so ".db" goes; in "/x.y/settings" the
    // dot lies before the slash, and in "/x/.conf" directly after it, so both stay whole.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1)) base.erase(dot);
    return base + (slot == 0 ? ".sandbox.json" : ".save" + std::to_string(slot) + ".json");
}

// With kSandboxSlots at 3 this gives eight paths, four saves each followed by its temporary file,
// or none for a memory store. The files need not exist.
std::vector<std::string> sandboxFiles(const std::string& settingsPath) {
    std::vector<std::string> out;
    for (int slot = 0; slot <= kSandboxSlots; ++slot) {
        std::string p = sandboxPath(settingsPath, slot);
        if (p.empty()) continue;
        out.push_back(p);
        // Must stay the same suffix that writeFileAtomically appends, or clean-up would miss
        // leftovers.
        out.push_back(p + ".tmp");
    }
    return out;
}

} // namespace sb
