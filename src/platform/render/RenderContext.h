#pragma once
// What the parts of the renderer share: the SDL renderer they draw with, the life token of the
// textures made for it, and the frame being drawn. Only the renderer's own .cpp files include it.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/render/RenderContextAtlas.h"
#include "platform/render/RenderData.h"

namespace sb {

class SpriteRasterCache;

/// A copy or a fill into the frame, as the frame's drawing asked for it.
struct DrawCommand {
    enum Kind : uint8_t { Copy, CopyEx, Fill };
    Kind kind = Copy;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    Uint8 r = 255, g = 255, b = 255, a = 255; ///< the texture's colour and alpha, or the fill's colour
    bool wholeSource = true;
    bool exact = true; ///< cut to a clip rectangle it gives the pixels it gives uncut
    int flip = 0;      ///< CopyEx
    SDL_Texture* tex = nullptr;
    uintptr_t version = 0; ///< of the texture's pixels (RenderContext::rewrote)
    SDL_Rect source{};     ///< the texels copied, unless wholeSource
    SDL_FRect dst{};
    double angle = 0;    ///< CopyEx
    SDL_FPoint centre{}; ///< CopyEx
    SDL_Rect bound{};    ///< every frame pixel it may touch
    bool operator==(const DrawCommand& o) const;
};

/// What the parts of the renderer draw into the frame goes through here. The commands are kept
/// until the frame is finished; where the renderer keeps the frame's pixels from one frame to the
/// next (SDL's software renderer), a frame is then drawn only where its commands differ from the
/// last frame's, so a still scene costs next to nothing.
struct RenderContext {
    explicit RenderContext(Engine& e) : engine(e) {
        commands.reserve(256);
        lastCommands.reserve(256);
        damage.reserve(kDamageRects + 1);
    }
    Engine& engine;
    SDL_Renderer* renderer = nullptr;
    std::shared_ptr<void> token; // textures made for `renderer` hold a weak reference
    bool software = false;       // SDL's software renderer: clip big scaled copies ourselves
    uint64_t frame = 0;          // frames drawn
    uint64_t sceneFrame = 0;     // the scene's frame being drawn (drawn once, twice or not at all)
    uint64_t texturesCreated = 0;
    /// Sprite rasters, from the cache between runs where there is one (TextureCache's).
    SpriteRasterCache* rasters = nullptr;
    // Texture changes between consecutive copies into this frame: what keeps a batching renderer
    // from drawing many copies at once.
    SDL_Texture* lastTexture = nullptr;
    int textureChanges = 0;
    void drawing(SDL_Texture* t) {
        if (t == lastTexture) return;
        lastTexture = t;
        ++textureChanges;
    }

    /// A texture was made (counted) and holds new pixels.
    void created(SDL_Texture* t) {
        ++texturesCreated;
        rewrote(t);
    }
    /// New pixels in a texture: the frame's copies from it differ from the last frame's.
    void rewrote(SDL_Texture* t) {
        if (t) SDL_SetTextureUserData(t, reinterpret_cast<void*>(++versions_));
    }

    /// Starts a frame cleared to a colour.
    void beginFrame(Color clear);
    /// A copy with the texture's colour, alpha and blend mode as they stand now; `source` nullptr
    /// for the whole texture.
    void copy(SDL_Texture* t, const SDL_Rect* source, const SDL_FRect& dst);
    void copyEx(SDL_Texture* t, const SDL_Rect* source, const SDL_FRect& dst, double angle,
                const SDL_FPoint* centre, int flip);
    void fill(const SDL_FRect& r, Uint8 cr, Uint8 cg, Uint8 cb, Uint8 ca);
    /// Draws the frame: all of it, or where the renderer kept the last one (`kept`), only where it
    /// differs from it.
    void finishFrame(bool kept);
    /// The frame's pixels are not the last frame's any more (a new surface, a resized window).
    void forgetFrame() { lastValid_ = false; }
    /// Pixels drawn by the last finishFrame (the whole frame when it drew all of it).
    int64_t pixelsDrawn() const { return pixelsDrawn_; }
    /// The last finishFrame drew the whole frame; else it drew only inside `damage`.
    bool drewWhole() const { return drewWhole_; }

    /// GPU renderers: small textures are copied from pages of an atlas (none: from their own).
    std::unique_ptr<TextureAtlas> atlas;

    std::vector<DrawCommand> commands, lastCommands;
    std::vector<SDL_Rect> damage;
    /// More rectangles than this are merged into one another.
    static constexpr size_t kDamageRects = 8;

  private:
    void addDamage(const SDL_Rect& r);
    void run(const DrawCommand& c);
    uintptr_t versions_ = 0;
    bool lastValid_ = false;
    int lastW_ = 0, lastH_ = 0;
    Uint8 clear_[3]{}, lastClear_[3]{};
    int64_t pixelsDrawn_ = 0;
    bool drewWhole_ = true;
};

inline Uint8 channel(float v) {
    return Uint8(std::lround(clampf(v, 0, 1) * 255.0f));
}

inline Color mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

/// Colour and alpha modulation of a texture. White and opaque leave it unmodulated, which the
/// software renderer draws much faster; an opaque picture drawn upright needs no blending (turned,
/// its corners do).
void applyColor(const OwnedTexture& t, Color c, bool upright = true);

} // namespace sb
