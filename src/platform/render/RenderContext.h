#pragma once
// What the parts of the renderer share: the SDL renderer they draw with, the life token of the
// textures made for it, and the frame being drawn. Only the renderer's own .cpp files include it.
#include <SDL.h>

#include <cstdint>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/render/RenderData.h"

namespace sb {

struct RenderContext {
    explicit RenderContext(Engine& e) : engine(e) {}
    Engine& engine;
    SDL_Renderer* renderer = nullptr;
    std::shared_ptr<void> token; // textures made for `renderer` hold a weak reference
    bool software = false;       // SDL's software renderer: clip big scaled copies ourselves
    uint64_t frame = 0;          // frames drawn
    uint64_t texturesCreated = 0;
    // Texture changes between consecutive copies into this frame: what keeps a batching renderer
    // from drawing many copies at once.
    SDL_Texture* lastTexture = nullptr;
    int textureChanges = 0;
    void drawing(SDL_Texture* t) {
        if (t == lastTexture) return;
        lastTexture = t;
        ++textureChanges;
    }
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
