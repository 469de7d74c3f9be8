#pragma once
// Sprite textures for one renderer: rasterised on first use at the size the sprite is drawn, again
// when it is drawn clearly larger or much smaller, never on a steady frame. Rasters come from the
// cache between runs where the engine names one (EngineOptions::rasterCacheDir).
#include "platform/render/RenderContext.h"
#include "platform/render/SpriteRasterCache.h"

#include <string>

namespace sb {

struct Sprite;

class TextureCache {
  public:
    explicit TextureCache(RenderContext& ctx);
    /// The sprite's data for this renderer (fresh when it was made for another).
    SpriteRenderData* renderData(const Sprite& s);
    /// The sprite's size is known (read from its file once; a failure is logged once).
    bool measured(const Sprite& s);
    /// This frame draws the sprite at `scale` texture pixels per source pixel (the largest counts).
    void noteNeed(const Sprite& s, float scale);
    /// This frame draws the sprite at `dst` on the screen (turned by `angle` degrees, flipped by
    /// SDL_RendererFlip bits): a picture far larger than the screen is then rasterised only around
    /// the part that shows. Sprites never noted in a frame are rasterised whole.
    void noteShown(const Sprite& s, const SDL_FRect& dst, double angle, int flip);
    /// The sprite's texture at the density this frame needs; nullptr when it cannot be made.
    SDL_Texture* texture(const Sprite& s);
    /// Where the texture goes for a sprite drawn at `dst`: `dst`, or the part of it that the
    /// texture holds, at the texture's own size where that is within a pixel of it.
    static SDL_FRect placed(const SpriteRenderData& rd, const SDL_FRect& dst, int flip);

    const SpriteRasterCache& rasters() const { return rasters_; }

  private:
    RasterPart partFor(const Sprite& s, float scale, const RasterPart& shown, float margin) const;
    SDL_Texture* make(const Sprite& s, SpriteRenderData& rd, float scale, const RasterPart& part, int pw = 0,
                      int ph = 0);
    /// Asks a worker for the part of `s` around `shown` at `scale` (rd.pending), unless the pool
    /// takes no more jobs.
    void makeLater(const Sprite& s, SpriteRenderData& rd, float scale, const RasterPart& shown);
    /// Makes `img` (taken) the sprite's texture; logs `error` or SDL's when it cannot be.
    SDL_Texture* install(const Sprite& s, SpriteRenderData& rd, SDL_Surface* img, bool opaque,
                         const std::string& error, float scale, const RasterPart& part);
    RenderContext& ctx_;
    SpriteRasterCache rasters_;
};

/// True when every pixel of `s` is opaque.
bool allOpaque(SDL_Surface* s);

} // namespace sb
