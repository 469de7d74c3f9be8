#pragma once
// Sprites and audio clips as the scene sees them. The render and audio layers attach their own data
// (textures, sample buffers) to these on first use; headless runs never need to.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Math.h"

namespace sb {

struct Sprite {
    std::string name;          ///< asset name, e.g. "figure/head_normal"; empty for runtime sprites
    std::string file;          ///< full path of the SVG or PNG, empty for runtime sprites
    float pixelsPerUnit = 100; ///< source pixels per world unit
    Vec2 pivot{0.5f, 0.5f};    ///< 0..1 from the image's bottom-left
    /// Source size in pixels (from the SVG view box or PNG header); 0 until known.
    mutable float width = 0, height = 0;
    /// Owned by the renderer; empty until first drawn.
    mutable std::shared_ptr<void> renderData;
    /// Pixels decoded in memory (a downloaded picture): an SDL_Surface, never changed once made.
    /// Empty for sprites read from a file.
    std::shared_ptr<void> pixels;
    Vec2 worldSize() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
};
using SpritePtr = std::shared_ptr<const Sprite>;

struct AudioClip {
    std::string name; ///< e.g. "cry1"
    std::string file;
    mutable std::shared_ptr<void> audioData; ///< owned by the audio layer
};
using ClipPtr = std::shared_ptr<const AudioClip>;

/// Finds sprites and clips by name under the assets folder; each is made once and shared.
class AssetLibrary {
  public:
    /// Problems with the sprite manifest go to `log` (the engine's), or to stderr without one.
    explicit AssetLibrary(std::string assetsDir, const Log* log = nullptr);
    const std::string& dir() const { return dir_; }
    /// "figure/head" → assets/sprites/figure/head.svg (or .png). nullptr and an error when missing.
    SpritePtr sprite(std::string_view name, std::string* error = nullptr);
    /// "cry1" → assets/sounds/cry1.ogg (or .wav).
    ClipPtr clip(std::string_view name, std::string* error = nullptr);
    /// Every sprite made so far (the renderer re-rasterises them when the screen density changes).
    std::vector<std::shared_ptr<Sprite>> loadedSprites() const;

  private:
    void loadManifest();
    std::string dir_;
    Log ownLog_;
    const Log* log_;
    struct SpriteMeta {
        float ppu = 100;
        Vec2 pivot{0.5f, 0.5f};
    };
    std::unordered_map<std::string, SpriteMeta> meta_;
    std::unordered_map<std::string, std::shared_ptr<Sprite>> sprites_;
    std::unordered_map<std::string, std::shared_ptr<AudioClip>> clips_;
    bool manifestLoaded_ = false;
};

} // namespace sb
