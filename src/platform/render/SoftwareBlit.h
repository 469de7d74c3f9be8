#pragma once
// What SDL's software renderer does slowly, done by us with kept copies: turned sprites (turned by
// our own blend, reused while they hardly move), big scaled pictures (the visible part scaled once
// while it stays put), and scaled copies crossing the frame's edge (only the texels that show).
#include <map>
#include <memory>

#include "platform/render/RenderContext.h"

namespace sb {

struct Sprite;

/// A world sprite as it is drawn this frame.
struct WorldItem {
    int order;
    uint32_t seq;
    const void* renderer; // the SpriteRenderer, which a turned copy is kept for
    const Sprite* sprite;
    SDL_FRect dst;
    SDL_FPoint center;
    double angle;
    int flip;
    Color color;
};

class SoftwareBlitter {
  public:
    explicit SoftwareBlitter(RenderContext& ctx);
    ~SoftwareBlitter();
    /// Draws a turned sprite through a kept copy; false when SDL should draw it instead.
    bool drawTurned(const WorldItem& item, SpriteRenderData& rd);
    /// Draws a big scaled sprite through a kept copy; false when a plain copy is as good.
    bool drawScaled(const WorldItem& item, SpriteRenderData& rd);
    /// SDL_RenderCopyEx, clipped to the texels that show when the software renderer would scale a
    /// copy crossing the frame's edge into a surface of the whole destination size.
    void copy(SDL_Texture* tex, const OwnedTexture& info, const SDL_FRect& dst, double angle,
              const SDL_FPoint* centre, int flip);
    /// Drops the copies of sprites not drawn this frame.
    void endFrame();
    /// Drops every copy (a new renderer, a closing scene).
    void clear();

  private:
    struct TurnedCopy;
    struct ScaledCopy;
    SDL_Surface* spritePixels(const Sprite& s, SpriteRenderData& rd);

    RenderContext& ctx_;
    // Large turned sprites, turned by us, one per SpriteRenderer drawn last frame.
    std::map<const void*, std::unique_ptr<TurnedCopy>> turned_;
    // The visible part of large scaled sprites, scaled once while it stays put.
    std::map<const void*, std::unique_ptr<ScaledCopy>> scaled_;
};

} // namespace sb
