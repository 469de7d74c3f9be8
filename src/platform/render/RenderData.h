#pragma once
// What the renderer attaches to sprites and texts: textures that belong to one SDL renderer. A
// texture outliving its renderer (a sprite kept by the asset library after the window closed) is
// never touched again: the renderer's life token has expired by then.
#include <cstdint>
#include <memory>
#include <string>

struct SDL_Texture;
struct SDL_Surface;

namespace sb {

/// The part of a picture a raster holds, as fractions of its width and height from the top left;
/// the whole picture by default.
struct RasterPart {
    float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
    bool whole() const { return x0 <= 0 && y0 <= 0 && x1 >= 1 && y1 >= 1; }
    bool operator==(const RasterPart&) const = default;
};

struct OwnedTexture {
    SDL_Texture* texture = nullptr;
    std::weak_ptr<void> owner;
    int width = 0, height = 0;
    bool opaque = false; ///< every pixel has alpha 255: drawn without blending when not faded

    OwnedTexture() = default;
    OwnedTexture(const OwnedTexture&) = delete;
    OwnedTexture& operator=(const OwnedTexture&) = delete;
    ~OwnedTexture() { reset(); }
    void reset();
    bool ownedBy(const std::shared_ptr<void>& token) const {
        return texture && !owner.expired() && owner.lock() == token;
    }
};

/// Held in Sprite::renderData.
struct PendingRaster;

struct SpriteRenderData {
    std::weak_ptr<void> owner;
    OwnedTexture tex;
    float scale = 0;  ///< texture pixels per source pixel of `tex` (vector art)
    RasterPart part;  ///< the part of the picture `tex` holds (of one far larger than the screen)
    RasterPart shown; ///< the part of the picture that shows this frame (`shownFrame`)
    uint64_t shownFrame = 0;
    uint64_t turnedFrame = 0; ///< the last frame it was drawn turned
    uint64_t grewFrame = 0;   ///< the last frame `tex` was made again because the sprite grew
    /// A new part of the picture being rasterised on a worker while `tex` is still drawn.
    std::shared_ptr<PendingRaster> pending;
    uint64_t pendingFrame = 0; ///< the frame `pending` was asked for
    bool failed = false;       ///< loading failed once; reported once, never retried
    float need = 0;            ///< largest texture pixels per source pixel asked for this frame
    uint64_t needFrame = ~uint64_t(0);
    /// The pixels of `tex` as ARGB8888, kept once the software renderer turns the sprite itself.
    std::shared_ptr<SDL_Surface> pixels;
    bool pixelsFailed = false; ///< they could not be made: SDL turns the sprite
    /// Of `pixels` (when `symmetryOf` is them): the folds of its turn symmetry and its reach in
    /// texture pixels (SoftwareTurn.h's TurnSymmetry), found once it turns steadily.
    const SDL_Surface* symmetryOf = nullptr;
    int symmetryFolds = 1;
    float symmetryReach = 0;
};

/// Held by UIText: the rendered text and what it was rendered from.
struct TextRenderData {
    OwnedTexture tex;
    std::string text;
    int pixelSize = 0;      ///< the size drawn: the asked one, or smaller so the text fits its box
    int wrapWidth = -1;     ///< -1 one line, 0 lines at newlines, N wrapped at N pixels
    int askedSize = 0;      ///< the UIText's size before it was set smaller to fit its box
    int boxW = 0, boxH = 0; ///< the box it was set in
    int alignment = 0;
    bool bold = false;
};

} // namespace sb
