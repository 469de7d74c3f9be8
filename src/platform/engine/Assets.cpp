/*
 * Turns asset names into shared sprite and clip records by looking for a matching file under the
 * assets folder; the picture or sound itself is not opened here. A hit is cached by name, so later
 * requests return the same object, while a miss is not remembered and looks on disk again. The
 * first sprite request also reads an optional manifest, because scale and pivot are copied into a
 * sprite when it is made.
 */
#include "platform/engine/Assets.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/engine/ContentFile.h"
#include "platform/engine/Log.h"

namespace sb {

namespace fs = std::filesystem;

AssetLibrary::AssetLibrary(std::string assetsDir, const Log* log)
    : dir_(std::move(assetsDir)), log_(log ? log : &ownLog_) {}

namespace {
// The error_code overload makes a failed lookup count as "no such file" instead of throwing.
bool isFile(const std::string& file) {
    std::error_code ec;
    return fs::is_regular_file(file, ec);
}
} // namespace

void AssetLibrary::loadManifest() {
    // Set before any early return, so a missing or broken manifest is tried once, not again for
    // each new sprite.
    manifestLoaded_ = true;
    std::string file = dir_ + "/sprites/sprites.json";
    std::error_code ec;
    if (!fs::exists(file, ec)) return;
    std::string text, error;
    nlohmann::json j;
    if (!readContentFile(file, kMaxSmallFileBytes, text, error) || !parseContentJson(text, j, error)) {
        log_->error(file, ": ignored: ", error);
        return;
    }
    try {
        for (auto& [name, m] : j.at("sprites").items()) {
            SpriteMeta meta;
            // The lower bound of -1 keeps bad values non-positive, so the check below still
            // catches them: -50 becomes -1, is logged and ends as 100.
            if (m.contains("ppu")) meta.ppu = float(std::clamp(m.at("ppu").get<double>(), -1.0, 1e6));
            if (m.contains("pivot"))
                meta.pivot = {float(std::clamp(m.at("pivot").at(0).get<double>(), -1e3, 1e3)),
                              float(std::clamp(m.at("pivot").at(1).get<double>(), -1e3, 1e3))};
            if (!(meta.ppu > 0)) {
                log_->error(file, ": /sprites/", name, "/ppu: expected a positive number");
                meta.ppu = 100;
            }
            meta_[name] = meta;
        }
    } catch (const std::exception& e) {
        log_->error(file,
                    ": ignored, expected {\"sprites\": {NAME: {\"ppu\": N, \"pivot\": [x, y]}}}: ", e.what());
    }
}

SpritePtr AssetLibrary::sprite(std::string_view name, std::string* error) {
    std::string key(name);
    auto it = sprites_.find(key);
    if (it != sprites_.end()) return it->second;
    if (!manifestLoaded_) loadManifest();
    if (safeAssetName(name)) {
        // The order decides when both files exist: the SVG wins. An unsafe name skips the loop and
        // gets the same error as a missing file.
        for (const char* ext : {".svg", ".png"}) {
            std::string file = dir_ + "/sprites/" + key + ext;
            if (!isFile(file)) continue;
            auto s = std::make_shared<Sprite>();
            s->name = key;
            s->file = file;
            auto m = meta_.find(key);
            if (m != meta_.end()) {
                s->pixelsPerUnit = m->second.ppu;
                s->pivot = m->second.pivot;
            }
            sprites_[key] = s;
            return s;
        }
    }
    if (error) *error = "no sprite named \"" + key + "\" (expected assets/sprites/" + key + ".svg or .png)";
    return nullptr;
}

ClipPtr AssetLibrary::clip(std::string_view name, std::string* error) {
    std::string key(name);
    auto it = clips_.find(key);
    if (it != clips_.end()) return it->second;
    if (safeAssetName(name)) {
        for (const char* ext : {".ogg", ".wav"}) {
            std::string file = dir_ + "/sounds/" + key + ext;
            if (!isFile(file)) continue;
            auto c = std::make_shared<AudioClip>();
            c->name = key;
            c->file = file;
            clips_[key] = c;
            return c;
        }
    }
    if (error) *error = "no sound named \"" + key + "\" (expected assets/sounds/" + key + ".ogg or .wav)";
    return nullptr;
}

// Holds only sprites made by sprite(), in no particular order; the returned pointers keep them
// alive.
std::vector<std::shared_ptr<Sprite>> AssetLibrary::loadedSprites() const {
    std::vector<std::shared_ptr<Sprite>> out;
    for (auto& [k, v] : sprites_)
        out.push_back(v);
    return out;
}

} // namespace sb
