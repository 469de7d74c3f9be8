#include "platform/render/TextureCache.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>

#include "platform/engine/Assets.h"
#include "platform/engine/Log.h"
#include "platform/engine/WorkerPool.h"
#include "platform/render/RenderData.h"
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
// A picture drawn with more than kPartScreens times the screen's pixels, of which at most
// kPartShown shows (a background many screens wide), is rasterised only around what shows, with a
// margin of kPartMargin of that on each side. Once what shows comes within kPartRecut of the
// part's edge (a pan, a zoom out click), or is drawn kPartGrow larger, the next part is made on a
// worker while the old one is still drawn (scaled): a part takes a tenth of a second and more, and
// made in the frame it froze the game that long. It is drawn from kPartWait frames on (a third of
// a second at 60 a second; a part of a tall phone screen takes a quarter), waited for if need be:
// a fixed frame, so a run replays the same frames.
constexpr double kPartScreens = 2;
constexpr double kPartShown = 0.5;
constexpr float kPartMargin = 0.25f;
constexpr float kPartRecut = 0.125f;
constexpr float kPartGrow = 1.5f;
constexpr uint64_t kPartWait = 20;

bool inside(const RasterPart& outer, const RasterPart& p) {
    return outer.x0 <= p.x0 && outer.y0 <= p.y0 && outer.x1 >= p.x1 && outer.y1 >= p.y1;
}
} // namespace

// A part being made on a worker. `done` is set when the job has returned or was dropped unrun
// (the pool shutting down), so a wait for it always ends.
struct PendingRaster {
    RasterPart part;
    float scale = 0;
    int width = 0, height = 0;
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    SDL_Surface* img = nullptr;
    bool opaque = false;
    ~PendingRaster() {
        if (img) SDL_FreeSurface(img);
    }
    SDL_Surface* wait(bool& isOpaque) {
        std::unique_lock lock(mutex);
        finished.wait(lock, [&] { return done; });
        SDL_Surface* out = img;
        img = nullptr;
        isOpaque = opaque;
        return out;
    }
    bool ready() {
        std::lock_guard lock(mutex);
        return done;
    }
};

namespace {
// Marks the pending raster done when the job is destroyed, whether it ran or not.
struct Finisher {
    std::shared_ptr<PendingRaster> p;
    void finish(SDL_Surface* img, bool opaque) {
        std::lock_guard lock(p->mutex);
        p->img = img;
        p->opaque = opaque;
        p->done = true;
        p->finished.notify_all();
    }
    ~Finisher() {
        if (p && !p->ready()) finish(nullptr, false);
    }
};
} // namespace

TextureCache::TextureCache(RenderContext& ctx) : ctx_(ctx), rasters_(ctx.engine.options().rasterCacheDir) {
    ctx_.rasters = &rasters_;
}

// The texture is destroyed only while its owner token lives: SDL_DestroyRenderer frees a
// renderer's textures itself, and destroying one afterwards would touch freed memory.
void OwnedTexture::reset() {
    if (texture && !owner.expired()) SDL_DestroyTexture(texture);
    texture = nullptr;
    width = height = 0;
}

// Blending is switched off only when all three conditions hold; an opaque picture tinted to half
// alpha still blends.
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
    // A record carrying another token is replaced whole, so its failed flag and bucket do not
    // carry over to this renderer.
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
    // The first report of a frame overwrites the old need, letting it fall again; later ones keep
    // the maximum. Scales 1.0 and 2.5 in one frame give 2.5, and a lone 0.5 in the next gives 0.5.
    if (rd->needFrame != ctx_.frame) {
        rd->needFrame = ctx_.frame;
        rd->need = scale;
    } else {
        rd->need = std::max(rd->need, scale);
    }
}

void TextureCache::noteShown(const Sprite& s, const SDL_FRect& dst, double angle, int flip) {
    SpriteRenderData* rd = renderData(s);
    RasterPart p;
    Vec2 screen = ctx_.engine.screenSize();
    if (angle == 0 && dst.w > 0 && dst.h > 0) {
        p = {clampf(-dst.x / dst.w, 0, 1), clampf(-dst.y / dst.h, 0, 1),
             clampf((screen.x - dst.x) / dst.w, 0, 1), clampf((screen.y - dst.y) / dst.h, 0, 1)};
        if (flip & SDL_FLIP_HORIZONTAL) p = {1 - p.x1, p.y0, 1 - p.x0, p.y1};
        if (flip & SDL_FLIP_VERTICAL) p = {p.x0, 1 - p.y1, p.x1, 1 - p.y0};
    }
    if (angle != 0) rd->turnedFrame = ctx_.frame;
    if (rd->shownFrame == ctx_.frame) {
        const RasterPart& q = rd->shown;
        p = {std::min(p.x0, q.x0), std::min(p.y0, q.y0), std::max(p.x1, q.x1), std::max(p.y1, q.y1)};
    }
    rd->shown = p;
    rd->shownFrame = ctx_.frame;
}

SDL_FRect TextureCache::placed(const SpriteRenderData& rd, const SDL_FRect& dst, int flip) {
    const RasterPart& p = rd.part;
    SDL_FRect r = dst;
    if (!p.whole()) {
        float x0 = flip & SDL_FLIP_HORIZONTAL ? 1 - p.x1 : p.x0,
              y0 = flip & SDL_FLIP_VERTICAL ? 1 - p.y1 : p.y0;
        r = {dst.x + x0 * dst.w, dst.y + y0 * dst.h, (p.x1 - p.x0) * dst.w, (p.y1 - p.y0) * dst.h};
    }
    // Made at the size it is drawn but for the rounding up to whole pixels: drawn at its own size it
    // is a plain copy, where a fraction of a pixel would make it a (slow, and for the software
    // renderer kept at the frame's size) scaled one.
    if (std::fabs(r.w - float(rd.tex.width)) < 1) r.w = float(rd.tex.width);
    if (std::fabs(r.h - float(rd.tex.height)) < 1) r.h = float(rd.tex.height);
    return r;
}

RasterPart TextureCache::partFor(const Sprite& s, float scale, const RasterPart& shown, float margin) const {
    if (shown.whole()) return {};
    Vec2 screen = ctx_.engine.screenSize();
    double whole = double(s.width) * scale * double(s.height) * scale;
    double shownArea = double(shown.x1 - shown.x0) * double(shown.y1 - shown.y0);
    if (whole <= kPartScreens * double(screen.x) * double(screen.y) || shownArea > kPartShown) return {};
    // A margin around what shows, so that a small pan or zoom out still finds it inside.
    float mx = std::max(shown.x1 - shown.x0, 1.0f / 64) * margin;
    float my = std::max(shown.y1 - shown.y0, 1.0f / 64) * margin;
    return {std::max(0.0f, shown.x0 - mx), std::max(0.0f, shown.y0 - my), std::min(1.0f, shown.x1 + mx),
            std::min(1.0f, shown.y1 + my)};
}

SDL_Texture* TextureCache::texture(const Sprite& s) {
    SpriteRenderData* rd = renderData(s);
    if (rd->failed) return nullptr;
    if (!isVectorSprite(s)) {
        if (rd->tex.texture) return rd->tex.texture;
        if (!measured(s)) return nullptr;
        return make(s, *rd, 1, RasterPart{});
    }
    if (!measured(s)) return nullptr;
    float want = rd->needFrame == ctx_.frame ? rd->need : 1.0f;
    if (!(want > 0)) want = 1.0f / float(kMaxRasterSide);
    RasterPart shown = rd->shownFrame == ctx_.frame ? rd->shown : RasterPart{};
    bool wantCut = !partFor(s, want, shown, kPartMargin).whole();
    if (rd->pending && (!wantCut || !rd->tex.texture || rd->part.whole())) rd->pending.reset();
    if (rd->pending && ctx_.frame - rd->pendingFrame >= kPartWait) {
        // The next part is made (or waited for: it has been long enough): drawn from now on if it
        // holds what shows, else the view has moved on and another is asked for.
        std::shared_ptr<PendingRaster> p = std::move(rd->pending);
        bool opaque = false;
        SDL_Surface* img = p->wait(opaque);
        if (img && inside(p->part, shown)) {
            install(s, *rd, img, opaque, {}, p->scale, p->part);
            // Where the frame is kept, every pixel of the picture is new.
            ctx_.forgetFrame();
        } else if (img) {
            SDL_FreeSurface(img);
        }
    }
    const RasterPart& held = rd->part;
    bool cut = !held.whole();
    bool covers = wantCut ? cut && inside(held, shown) : held.whole();
    if (rd->tex.texture && covers && want <= rd->scale * (cut ? kPartGrow : kGrow) &&
        want * kShrink >= rd->scale) {
        // What shows nears the part's edge: the next part is made on a worker meanwhile.
        float mx = (shown.x1 - shown.x0) * kPartRecut, my = (shown.y1 - shown.y0) * kPartRecut;
        RasterPart near = {std::max(0.0f, shown.x0 - mx), std::max(0.0f, shown.y0 - my),
                           std::min(1.0f, shown.x1 + mx), std::min(1.0f, shown.y1 + my)};
        if (cut && !rd->pending && !inside(held, near)) makeLater(s, *rd, want, shown);
        return rd->tex.texture;
    }
    // Zoomed in on a part: the old one is drawn larger (softer) until the new one is made.
    if (rd->tex.texture && covers && cut && want > rd->scale) {
        if (!rd->pending) makeLater(s, *rd, want, shown);
        if (rd->pending) return rd->tex.texture;
    }
    rd->pending.reset();
    float scale = want;
    if (rd->tex.texture && want > rd->scale && !cut) {
        if (rd->grewFrame && ctx_.frame - rd->grewFrame < kStillGrowing) scale = want * kRoom;
        rd->grewFrame = ctx_.frame;
    }
    // The first view (what a start waits for) is cut with a narrower margin; the wider one
    // follows from a worker.
    bool first = !rd->tex.texture;
    RasterPart part = partFor(s, scale, shown, first ? kPartRecut : kPartMargin);
    int pw = 0, ph = 0;
    rasterSize(s.width * (part.x1 - part.x0), s.height * (part.y1 - part.y0), scale, pw, ph);
    if (rd->tex.texture && pw == rd->tex.width && ph == rd->tex.height && part == rd->part) {
        // Capped at the largest side: the texture already made is the one it would be.
        rd->scale = scale;
        return rd->tex.texture;
    }
    SDL_Texture* tex = make(s, *rd, scale, part, pw, ph);
    if (tex && first && !part.whole()) makeLater(s, *rd, scale, shown);
    return tex;
}

SDL_Texture* TextureCache::make(const Sprite& s, SpriteRenderData& rd, float scale, const RasterPart& part,
                                int pw, int ph) {
    if (pw <= 0) rasterSize(s.width, s.height, scale, pw, ph);
    std::string error;
    bool opaque = false;
    // ARGB8888: the software renderer's fast blitters need the channel order of the frame.
    // Of a picture cut to what shows, only the first view is kept between runs (the one a start
    // shows again); the views a pan or zoom moves to seldom come back, and are large.
    bool keep = part.whole() || !rd.tex.texture;
    SDL_Surface* img = rasters_.raster(s, pw, ph, part, opaque, &error, keep);
    return install(s, rd, img, opaque, error, scale, part);
}

void TextureCache::makeLater(const Sprite& s, SpriteRenderData& rd, float scale, const RasterPart& shown) {
    RasterPart part = partFor(s, scale, shown, kPartMargin);
    if (part.whole() || s.pixels) return;
    auto p = std::make_shared<PendingRaster>();
    p->part = part;
    p->scale = scale;
    rasterSize(s.width * (part.x1 - part.x0), s.height * (part.y1 - part.y0), scale, p->width, p->height);
    auto finisher = std::make_shared<Finisher>();
    finisher->p = p;
    // The job touches nothing but its own copies and the file (the web build runs it in place).
    bool queued = ctx_.engine.workers().submit([finisher, file = s.file](std::stop_token) {
        const PendingRaster& q = *finisher->p;
        bool opaque = false;
        SDL_Surface* img = SpriteRasterCache::rasterPart(file, q.width, q.height, q.part, opaque);
        finisher->finish(img, opaque);
    });
    if (!queued) return;
    rd.pending = std::move(p);
    rd.pendingFrame = ctx_.frame;
}

SDL_Texture* TextureCache::install(const Sprite& s, SpriteRenderData& rd, SDL_Surface* img, bool opaque,
                                   const std::string& error, float scale, const RasterPart& part) {
    SDL_Texture* tex = img ? SDL_CreateTextureFromSurface(ctx_.renderer, img) : nullptr;
    opaque = opaque && tex;
    // Pixels the software renderer turns itself follow the texture (they are ARGB8888 by now), and
    // are kept at once for a sprite drawn turned (else they would be read again); a part of a
    // picture is never turned.
    bool turns = rd.pixels || (ctx_.software && rd.turnedFrame == ctx_.frame);
    if (img && tex && turns && part.whole()) {
        rd.pixels.reset(img, SDL_FreeSurface);
        img = nullptr;
    }
    if (img) SDL_FreeSurface(img);
    if (!tex) {
        rd.failed = true;
        ctx_.engine.log().error(error.empty() ? s.file + ": cannot make a texture (" + SDL_GetError() + ")"
                                              : error);
        return nullptr;
    }
    ctx_.created(tex);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    rd.tex.reset();
    rd.tex.texture = tex;
    rd.tex.owner = ctx_.token;
    rd.tex.opaque = opaque;
    SDL_QueryTexture(tex, nullptr, nullptr, &rd.tex.width, &rd.tex.height);
    rd.scale = scale;
    rd.part = part;
    return tex;
}

} // namespace sb
