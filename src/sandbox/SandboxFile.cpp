/*
 * Turns a SandboxFile into JSON text and back, and works out the names of the files that hold it.
 * Saving goes through toText into an atomic write. Loading goes from a size-limited read into
 * sandboxFromText, which fills a local struct and hands it out only when no field has failed. That
 * check needs no scene, so whether items and body parts exist in the game is left to checkSandbox.
 * The path functions derive each name from the settings path.
 */
#include "sandbox/SandboxFile.h"

#include <set>

#include "figure/Stick.h"
#include "platform/engine/CheckedJson.h"
#include "platform/engine/ContentFile.h"
#include "platform/engine/StoredFile.h"

namespace stickbox {

using namespace sb;

namespace {

constexpr float kMaxDegrees = 1e7f; // rotations are not wrapped, but a sane body never turns this far

// The time is a parameter so that writeSandboxFile can stamp the present moment on a const file,
// while sandboxToText keeps the file's own savedAt.
std::string toText(const SandboxFile& f, int64_t savedAt) {
    JsonBuilder j = JsonBuilder::object();
    j.set("format", JsonBuilder::integer(f.format));
    j.set("game", JsonBuilder::text(f.game));
    j.set("savedAt", JsonBuilder::integer(savedAt));
    j.set("camera", std::move(JsonBuilder::object()
                                  .set("position", JsonBuilder::pair(f.camera.position))
                                  .set("size", JsonBuilder::number(f.camera.size))
                                  .set("zoomTarget", JsonBuilder::number(f.camera.zoomTarget))));
    if (f.figure) {
        JsonBuilder parts = JsonBuilder::array();
        for (const SavedPart& p : f.figure->parts)
            parts.push(std::move(JsonBuilder::object()
                                     .set("child", JsonBuilder::integer(p.child))
                                     .set("position", JsonBuilder::pair(p.position))
                                     .set("rotation", JsonBuilder::number(p.rotation))
                                     .set("velocity", JsonBuilder::pair(p.velocity))
                                     .set("angularVelocity", JsonBuilder::number(p.angularVelocity))));
        j.set("figure", std::move(JsonBuilder::object()
                                      .set("health", JsonBuilder::integer(f.figure->health))
                                      .set("parts", std::move(parts))));
    } else {
        // The key is written even without a figure, because the reader asks for the field and
        // takes null to mean there is none.
        j.set("figure", JsonBuilder());
    }
    JsonBuilder items = JsonBuilder::array();
    items.reserve(f.items.size());
    for (const ObjectSnapshot& s : f.items)
        items.push(s.toJsonBuilder());
    j.set("items", std::move(items));
    // A float that is not finite would be written as null and refused at the next load: the
    // capture keeps them out, and the builder's dump keeps a bad name from failing the write.
    return j.dump();
}

} // namespace

std::string sandboxToText(const SandboxFile& f) {
    return toText(f, f.savedAt);
}

std::optional<SandboxFile> sandboxFromText(std::string_view text, std::string& error) {
    error.clear();
    std::string parseError;
    // The document must outlive the parse: j and the field pointers taken from it below all point
    // into it.
    std::shared_ptr<const nlohmann::json> doc = parseJsonDocument(text, parseError);
    if (!doc) {
        error = "not a whole JSON document (" + parseError + ")";
        return std::nullopt;
    }
    const nlohmann::json& j = *doc;
    JsonReader r(error);
    SandboxFile f;
    if (!JsonReader::isObject(j)) {
        r.fail("/", "expected an object, found " + describeJson(j));
        return std::nullopt;
    }
    // The format first: a file of another format may differ in anything else.
    f.format = int(r.integer(j, "", "format", INT32_MIN, INT32_MAX));
    // Without a readable format the comparison below would judge a meaningless number, so the
    // reader's own error is returned instead.
    if (!r.ok()) return std::nullopt;
    if (f.format != SandboxFile::kFormat) {
        // Looked up without the reader, since a file of another format need not have this field;
        // it only adds detail to the message. Format 2 without a game gives "format 2 is newer
        // than this game's format 1".
        const nlohmann::json* game = JsonReader::find(j, "game");
        std::string from = game && JsonReader::isString(*game) ? " (game " + describeJson(*game) + ")" : "";
        error = "format " + std::to_string(f.format) + from + " is " +
                (f.format < SandboxFile::kFormat ? "older" : "newer") + " than this game's format " +
                std::to_string(SandboxFile::kFormat);
        return std::nullopt;
    }
    f.game = r.string(j, "", "game");
    f.savedAt = r.integer(j, "", "savedAt", 0, INT64_MAX);

    // From here on a failed read need not return at once: the failure stays in r, and the last
    // r.ok() turns the whole file away.
    if (const nlohmann::json* cam = r.field(j, "", "camera")) {
        f.camera.position = r.pair(*cam, "/camera", "position", kSandboxMaxCoordinate);
        // Wider than what checkSandbox accepts: a size of 0.5 to 50 passes here, but only 2.5 to
        // 10.5 passes there.
        f.camera.size = r.number(*cam, "/camera", "size", kSandboxMinCameraSize, kSandboxMaxCameraSize);
        f.camera.zoomTarget = r.number(*cam, "/camera", "zoomTarget", 0, kSandboxMaxCameraSize);
    }

    if (const nlohmann::json* fig = r.field(j, "", "figure"); fig && !JsonReader::isNull(*fig)) {
        SandboxFile::Figure figure;
        // Health starts at 1 because a dead figure is saved as null, not as a figure with 0.
        figure.health = int(r.integer(*fig, "/figure", "health", 1, Stick::kFullHealth));
        if (const nlohmann::json* parts = r.array(*fig, "/figure", "parts")) {
            std::set<int> seen;
            for (size_t i = 0; r.ok() && i < JsonReader::size(*parts); ++i) {
                const nlohmann::json& pj = JsonReader::at(*parts, i);
                const std::string p = "/figure/parts/" + std::to_string(i);
                SavedPart part;
                // Only a rough range; checkSandbox looks the index up in the figure template.
                part.child = int(r.integer(pj, p, "child", 0, 1000));
                // A repeated child would have restoreSandbox pose the same part twice, the later
                // entry winning. The r.ok() keeps a failed child read from being entered or
                // reported as a duplicate.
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

    if (const nlohmann::json* items = r.array(j, "", "items")) {
        const size_t count = JsonReader::size(*items);
        if (count > size_t(kSandboxMaxItems))
            r.fail("/items", std::to_string(count) + " items, more than the " +
                                 std::to_string(kSandboxMaxItems) + " a sandbox can play smoothly");
        // Reserved only once the count has passed the limit, so a huge array in the file cannot
        // ask for a matching allocation.
        f.items.reserve(r.ok() ? count : 0);
        for (size_t i = 0; r.ok() && i < count; ++i) {
            std::string itemError;
            std::optional<ObjectSnapshot> s = ObjectSnapshot::fromJson(JsonReader::at(*items, i), itemError);
            if (!s) {
                // The item's own message does not know its index, so the path is put in front: the
                // third item reports under "/items/2".
                r.fail("/items/" + std::to_string(i), itemError.empty() ? "not an item" : itemError);
                break;
            }
            f.items.push_back(std::move(*s));
        }
    }
    if (!r.ok()) return std::nullopt;
    return f;
}

bool writeSandboxFile(FileLayer& files, const std::string& path, const SandboxFile& file,
                      std::string& error) {
    // The clock is the platform's: the time only labels the save for the player.
    return writeFileAtomically(files, path, toText(file, unixTimeNow()), error);
}

std::optional<SandboxFile> readSandboxFile(FileLayer& files, const std::string& path, std::string& error,
                                           bool* missing) {
    std::string text;
    // missing is settled by this read alone; text that is found but then refused leaves it as set
    // here.
    if (!readStoredFile(files, path, kMaxSandboxFileBytes, text, error, missing)) return std::nullopt;
    return sandboxFromText(text, error);
}

std::string sandboxPath(const std::string& settingsPath, int slot) {
    if (settingsPath.empty() || settingsPath == ":memory:" || slot < 0 || slot > kSandboxSlots) return "";
    std::string base = settingsPath;
    const size_t slash = base.find_last_of('/');
    const size_t dot = base.find_last_of('.');
    // Only a dot in the file name itself starts an extension. "/data/v1.2/settings" stays whole
    // because its dot comes before the last slash, and "/data/.conf" because its dot directly
    // follows it.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1)) base.erase(dot);
    return base + (slot == 0 ? ".sandbox.json" : ".save" + std::to_string(slot) + ".json");
}

std::string refusedSandboxPath(FileLayer& files, const std::string& continuePath) {
    constexpr std::string_view kJson = ".json";
    // Also covers the empty path that sandboxPath returns for a memory store.
    if (!continuePath.ends_with(kJson)) return "";
    const std::string stem = continuePath.substr(0, continuePath.size() - kJson.size());
    // The first name has no number, the next ends in "-2", and the search gives up after "-100".
    // Nothing is created here, so the name is free only as of this check.
    for (int n = 1; n <= 100; ++n) {
        std::string p = stem + ".refused" + (n == 1 ? "" : "-" + std::to_string(n)) + ".json";
        if (!storedFileExists(files, p)) return p;
    }
    return "";
}

std::vector<std::string> sandboxFiles(const std::string& settingsPath) {
    std::vector<std::string> out;
    for (int slot = 0; slot <= kSandboxSlots; ++slot) {
        std::string p = sandboxPath(settingsPath, slot);
        if (p.empty()) continue;
        out.push_back(p);
        out.push_back(p + ".tmp");
    }
    // The 5 is the length of ".json", so this matches the first name refusedSandboxPath tries.
    // With three named saves the list has nine entries: four paths, their four ".tmp" names and
    // this one.
    if (std::string continuePath = sandboxPath(settingsPath, 0); !continuePath.empty())
        out.push_back(continuePath.substr(0, continuePath.size() - 5) + ".refused.json");
    return out;
}

} // namespace stickbox
