#include "platform/render/TextureCache.h"

#include <algorithm>

#include "platform/engine/Assets.h"
#include "platform/engine/Log.h"
#include "platform/render/SpriteRaster.h"

namespace sb {

namespace {
// Shrinking a raster waits until the screen needs three buckets (3.4x) less, so zooming back and
// forth or a scale animation never rasterises again and again.
constexpr int kShrinkBuckets = 3;
} // namespace

void OwnedTexture::reset() {
    if (texture && !owner.expired()) SDL_DestroyTexture(texture);
    texture = nullptr;
    width = height = 0;
}

void applyColor(const OwnedTexture& t, Color c, bool upright) {
    Uint8 a = channel(c.a);
    SDL_SetTextureColorMod(t.texture, channel(c.r), channel(c.g), channel(c.b));
    SDL_SetTextureAlphaMod(t.texture, a);
    SDL_SetTextureBlendMode(t.texture,
                            t.opaque && a == 255 && upright ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

bool allOpaque(SDL_Surface* s) {
    if (!s->format->Amask) return true;
    SDL_Surface* rgba = s->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? s
                            : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!rgba) return false;
    bool opaque = true;
    SDL_LockSurface(rgba);
    for (int y = 0; opaque && y < rgba->h; ++y) {
        const Uint32* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch);
        for (int x = 0; x < rgba->w; ++x)
            if ((row[x] >> 24) != 0xff) {
                opaque = false;
                break;
            }
    }
    SDL_UnlockSurface(rgba);
    if (rgba != s) SDL_FreeSurface(rgba);
    return opaque;
}

SpriteRenderData* TextureCache::renderData(const Sprite& s) {
    auto* rd = static_cast<SpriteRenderData*>(s.renderData.get());
    if (!rd || rd->owner.lock() != ctx_.token) {
        auto fresh = std::make_shared<SpriteRenderData>();
        fresh->owner = ctx_.token;
        s.renderData = fresh;
        rd = fresh.get();
    }
    return rd;
}

bool TextureCache::measured(const Sprite& s) {
    if (s.width > 0 && s.height > 0) return true;
    SpriteRenderData* rd = renderData(s);
    if (rd->failed) return false;
    if (measureSprite(s)) return true;
    // Reported once; the sprite is then skipped without reading the file again.
    rd->failed = true;
    ctx_.engine.log().error(s.file.empty() ? "a sprite without a file" : s.file,
                            ": cannot read the picture's size");
    return false;
}

void TextureCache::noteNeed(const Sprite& s, float scale) {
    SpriteRenderData* rd = renderData(s);
    if (rd->needFrame != ctx_.frame) {
        rd->needFrame = ctx_.frame;
        rd->need = scale;
    } else {
        rd->need = std::max(rd->need, scale);
    }
}

SDL_Texture* TextureCache::texture(const Sprite& s) {
    SpriteRenderData* rd = renderData(s);
    if (rd->failed) return nullptr;
    bool vector = isVectorSprite(s);
    int want = rd->bucket;
    if (vector) {
        want = densityBucket(rd->needFrame == ctx_.frame ? rd->need : 1.0f);
        if (rd->tex.texture && want <= rd->bucket && want > rd->bucket - kShrinkBuckets)
            return rd->tex.texture;
    } else if (rd->tex.texture) {
        return rd->tex.texture;
    }
    if (!measured(s)) return nullptr;
    int pw = 0, ph = 0;
    rasterSize(s.width, s.height, want, pw, ph);
    std::string error;
    SDL_Surface* img = rasteriseSprite(s, pw, ph, &error);
    if (img && ctx_.software && img->format->format != SDL_PIXELFORMAT_ARGB8888) {
        // The software renderer's fast blitters need the channel order of the frame; the SVG
        // rasteriser gives the reverse one.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(img);
        img = argb;
    }
    SDL_Texture* tex = img ? SDL_CreateTextureFromSurface(ctx_.renderer, img) : nullptr;
    bool opaque = img && tex && allOpaque(img);
    // Pixels the software renderer turns itself follow the texture (they are ARGB8888 by now).
    if (img && tex && rd->pixels) {
        rd->pixels.reset(img, SDL_FreeSurface);
        img = nullptr;
    }
    if (img) SDL_FreeSurface(img);
    if (!tex) {
        rd->failed = true;
        ctx_.engine.log().error(error.empty() ? s.file + ": cannot make a texture (" + SDL_GetError() + ")"
                                              : error);
        return nullptr;
    }
    ctx_.created(tex);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    rd->tex.reset();
    rd->tex.texture = tex;
    rd->tex.owner = ctx_.token;
    rd->tex.opaque = opaque;
    SDL_QueryTexture(tex, nullptr, nullptr, &rd->tex.width, &rd->tex.height);
    rd->bucket = want;
    return tex;
}

} // namespace sb
