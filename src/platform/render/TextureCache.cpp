#include "platform/render/TextureCache.h"

#include <algorithm>

#include "platform/engine/Assets.h"
#include "platform/engine/Log.h"
#include "platform/render/SpriteRaster.h"

namespace sb {

namespace {
// A raster is kept while its sprite is drawn up to kGrow larger (softer by a tenth at most) or
// kShrink smaller, so a small zoom or a window resized by a few pixels makes nothing anew.
constexpr float kGrow = 1.1f;
constexpr float kShrink = 1.5f;
// A sprite that outgrows its raster again within this many frames is still growing (a scale
// animation, a zoom in progress): it is given room for half as much again, rather than a raster
// every tenth.
constexpr uint64_t kStillGrowing = 30;
constexpr float kRoom = 1.5f;
} // namespace

TextureCache::TextureCache(RenderContext& ctx) : ctx_(ctx), rasters_(ctx.engine.options().rasterCacheDir) {}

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
    SDL_Surface* rgba = s;
    // Any 32-bit format is read in place through its alpha mask; only others are converted.
    if (s->format->BytesPerPixel != 4) rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!rgba) return false;
    const Uint32 amask = rgba->format->Amask;
    bool opaque = true;
    SDL_LockSurface(rgba);
    for (int y = 0; opaque && y < rgba->h; ++y) {
        const Uint32* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch);
        for (int x = 0; x < rgba->w; ++x)
            if ((row[x] & amask) != amask) {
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
    float scale = rd->scale;
    if (vector) {
        float want = rd->needFrame == ctx_.frame ? rd->need : 1.0f;
        if (!(want > 0)) want = 1.0f / float(kMaxRasterSide);
        if (rd->tex.texture && want <= rd->scale * kGrow && want * kShrink >= rd->scale)
            return rd->tex.texture;
        scale = want;
        if (rd->tex.texture && want > rd->scale) {
            if (rd->grewFrame && ctx_.frame - rd->grewFrame < kStillGrowing) scale = want * kRoom;
            rd->grewFrame = ctx_.frame;
        }
    } else if (rd->tex.texture) {
        return rd->tex.texture;
    }
    if (!measured(s)) return nullptr;
    int pw = 0, ph = 0;
    rasterSize(s.width, s.height, scale, pw, ph);
    if (rd->tex.texture && pw == rd->tex.width && ph == rd->tex.height) {
        // Capped at the largest side: the texture already made is the one it would be.
        rd->scale = scale;
        return rd->tex.texture;
    }
    std::string error;
    bool opaque = false;
    // ARGB8888: the software renderer's fast blitters need the channel order of the frame.
    SDL_Surface* img = rasters_.raster(s, pw, ph, RasterPart{}, opaque, &error);
    SDL_Texture* tex = img ? SDL_CreateTextureFromSurface(ctx_.renderer, img) : nullptr;
    opaque = opaque && tex;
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
    rd->scale = scale;
    return tex;
}

} // namespace sb
