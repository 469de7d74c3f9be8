#pragma once
// Sprite textures for one renderer: rasterised on first use at the density the screen needs,
// again when it needs a much sharper or much smaller picture, never on a steady frame.
#include "platform/render/RenderContext.h"

namespace sb {

struct Sprite;

class TextureCache {
  public:
    explicit TextureCache(RenderContext& ctx) : ctx_(ctx) {}
    /// The sprite's data for this renderer (fresh when it was made for another).
    SpriteRenderData* renderData(const Sprite& s);
    /// The sprite's size is known (read from its file once; a failure is logged once).
    bool measured(const Sprite& s);
    /// This frame draws the sprite at `scale` texture pixels per source pixel (the largest counts).
    void noteNeed(const Sprite& s, float scale);
    /// The sprite's texture at the density this frame needs; nullptr when it cannot be made.
    SDL_Texture* texture(const Sprite& s);

  private:
    RenderContext& ctx_;
};

/// True when every pixel of `s` is opaque.
bool allOpaque(SDL_Surface* s);

} // namespace sb
