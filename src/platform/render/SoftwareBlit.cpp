#include "platform/render/SoftwareBlit.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Assets.h"
#include "platform/render/SoftwareTurn.h"
#include "platform/render/SpriteRaster.h"
#include "platform/render/SpriteRasterCache.h"

namespace sb {

namespace {
SDL_FRect frect(const SDL_Rect& r) {
    return {float(r.x), float(r.y), float(r.w), float(r.h)};
}

/// The whole texels of a `w` x `h` picture drawn at `dst` that show on a frame of `screen` pixels,
/// and the frame area they cover. False when none show.
bool visibleTexels(const SDL_FRect& dst, Vec2 screen, int w, int h, SDL_Rect& src, float& shownArea) {
    float x0 = std::max(dst.x, 0.0f), y0 = std::max(dst.y, 0.0f);
    float x1 = std::min(dst.x + dst.w, screen.x), y1 = std::min(dst.y + dst.h, screen.y);
    if (x1 <= x0 || y1 <= y0) return false;
    shownArea = (x1 - x0) * (y1 - y0);
    float kx = float(w) / dst.w, ky = float(h) / dst.h;
    int sx0 = std::clamp(int(std::floor((x0 - dst.x) * kx)), 0, w - 1);
    int sy0 = std::clamp(int(std::floor((y0 - dst.y) * ky)), 0, h - 1);
    int sx1 = std::clamp(int(std::ceil((x1 - dst.x) * kx)), sx0 + 1, w);
    int sy1 = std::clamp(int(std::ceil((y1 - dst.y) * ky)), sy0 + 1, h);
    src = {sx0, sy0, sx1 - sx0, sy1 - sy0};
    return true;
}

// A turned copy made by us is reused while every corner of the sprite stays within this many pixels
// of where it should be (a body at rest still turns by a hair each step).
constexpr double kTurnReuseError = SoftwareBlitter::kRestTurnError;

// Scaled sprites showing at least this many pixels are scaled once and kept while they stay put.
constexpr float kScaledKeepArea = 256.0f * 256.0f;

// Spare shared copies kept for reuse, at most.
constexpr size_t kSpareCopies = 64;
/// Where and how a sprite of w x h (pivot cx, cy) lands, turned, in a copy: both copy paths share it.
TurnPlacement placement(float w, float h, float cx, float cy, float atX, float atY, double angle, int flip,
                        const Uint8 mod[4]) {
    TurnPlacement place;
    place.width = w;
    place.height = h;
    place.pivotX = cx;
    place.pivotY = cy;
    place.atX = atX;
    place.atY = atY;
    place.angle = angle;
    place.flipX = (flip & SDL_FLIP_HORIZONTAL) != 0;
    place.flipY = (flip & SDL_FLIP_VERTICAL) != 0;
    place.r = mod[0];
    place.g = mod[1];
    place.b = mod[2];
    place.a = mod[3];
    return place;
}

} // namespace

// A small turned sprite as a square picture around its pivot, at the centre (whole pixels), for
// every renderer that shows it so.
struct SoftwareBlitter::SharedCopy {
    std::weak_ptr<void> source; // the sprite's render data, against a reused address
    OwnedTexture tex;
    int side = 0; // the square in use, from the texture's top left
    uint64_t usedFrame = 0;
};

size_t SoftwareBlitter::SharedKeyHash::operator()(const SharedKey& k) const {
    // Mixed in 64 bits whatever size_t is: a shift by 32 of a 32-bit size_t (wasm, 32-bit phones)
    // is undefined, and the optimiser then gave one key different hashes at different calls.
    uint64_t h = std::hash<const void*>()(k.source);
    auto mix = [&h](uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(std::hash<const void*>()(k.sourceTex));
    mix(uint64_t(uint16_t(k.w)) | uint64_t(uint16_t(k.h)) << 16 | uint64_t(uint16_t(k.cx)) << 32 |
        uint64_t(uint16_t(k.cy)) << 48);
    mix(uint64_t(uint32_t(k.step)) | uint64_t(uint32_t(k.flip)) << 32);
    mix(uint64_t(uint32_t(k.steps)));
    mix(k.mod);
    return size_t(h ^ (h >> 32));
}

// Pictures of a sprite that turns steadily and looks the same after a part of a turn: one for each
// angle step over that part, each square about the pivot (at the centre, on whole pixels), made
// when its step first shows.
struct SoftwareBlitter::SteadyTurn {
    std::weak_ptr<void> source;
    SDL_Texture* sourceTex = nullptr;
    float w = 0, h = 0, cx = 0, cy = 0;
    int flip = 0;
    Uint8 mod[4]{};
    double stepDeg = 0;
    int half = 0, side = 0;
    std::vector<OwnedTexture> frames;
    size_t bytes() const { return frames.size() * size_t(side) * size_t(side) * 4; }
};

// What a turned copy shows: the sprite's pixels turned, mirrored and tinted into the part of the
// frame that `region` covers.
struct SoftwareBlitter::TurnedCopy {
    std::weak_ptr<void> source; // the sprite's render data
    SDL_Texture* sourceTex = nullptr;
    OwnedTexture tex;
    SDL_Rect region{};
    float w = 0, h = 0, cx = 0, cy = 0, pivotX = 0, pivotY = 0;
    double angle = 0;
    int flip = 0;
    Uint8 mod[4]{};
    uint64_t usedFrame = 0;
    // How it turns: the angle of its last scene frame and how many frames in a row brought a new one.
    uint64_t sceneFrame = ~uint64_t(0);
    double lastAngle = 0;
    int turningFrames = 0;
    std::unique_ptr<SteadyTurn> steady;
};

// The part of a scaled sprite inside the frame, at its size on screen.
struct SoftwareBlitter::ScaledCopy {
    std::weak_ptr<void> source; // the sprite's render data
    SDL_Texture* sourceTex = nullptr;
    OwnedTexture tex;
    SDL_Rect src{}, dst{}, shown{};
    uint64_t usedFrame = 0;
};

SoftwareBlitter::SoftwareBlitter(RenderContext& ctx) : ctx_(ctx) {
    spare_.reserve(kSpareCopies);
    asked_.reserve(kAskedKept);
}
SoftwareBlitter::~SoftwareBlitter() = default;

void SoftwareBlitter::endFrame() {
    endFrameSized();
    for (auto i = turned_.begin(); i != turned_.end();)
        i = i->second->usedFrame == ctx_.frame ? std::next(i) : turned_.erase(i);
    for (auto i = scaled_.begin(); i != scaled_.end();)
        i = i->second->usedFrame == ctx_.frame ? std::next(i) : scaled_.erase(i);
    // Shared copies outlive a frame or two off screen (a sprite turning back, an item scrolled out
    // and in), but not forever, and never beyond the budget.
    const bool over = sharedBytes_ > kSharedBudgetBytes;
    for (auto i = shared_.begin(); i != shared_.end();) {
        SharedCopy& c = *i->second;
        bool keep = over ? c.usedFrame == ctx_.frame : c.usedFrame + kSharedKeepFrames >= ctx_.frame;
        if (keep) {
            ++i;
            continue;
        }
        sharedBytes_ -= size_t(c.tex.width) * size_t(c.tex.height) * 4;
        if (spare_.size() < kSpareCopies && c.tex.ownedBy(ctx_.token)) {
            // The whole entry is kept, node and texture, so that a new picture costs no allocation.
            auto next = std::next(i);
            spare_.push_back(shared_.extract(i));
            i = next;
        } else {
            i = shared_.erase(i);
        }
    }
}

void SoftwareBlitter::clear() {
    sized_.clear();
    sizedBytes_ = 0;
    asked_.clear();
    turned_.clear();
    scaled_.clear();
    shared_.clear();
    spare_.clear();
    sharedBytes_ = 0;
}

bool SoftwareBlitter::drawScaled(const WorldItem& it, SpriteRenderData& rd) {
    const OwnedTexture& info = rd.tex;
    if (info.width <= 0 || info.height <= 0) return false;
    Vec2 screen = ctx_.engine.screenSize();
    const SDL_FRect& dst = it.dst;
    // The whole texels that show (a background many screens wide shows a small part of itself).
    SDL_Rect src;
    float shownArea = 0;
    if (!visibleTexels(dst, screen, info.width, info.height, src, shownArea)) return true;
    // Small pictures scale cheaply enough; only those covering much of the frame are kept.
    if (shownArea < kScaledKeepArea) return false;
    float kx = float(info.width) / dst.w, ky = float(info.height) / dst.h;
    int sx0 = src.x, sy0 = src.y;
    // The pixels the renderer would fill for those texels (it cuts its rectangles to whole pixels).
    SDL_Rect to{int(dst.x + float(sx0) / kx), int(dst.y + float(sy0) / ky), int(float(src.w) / kx),
                int(float(src.h) / ky)};
    if (to.w == src.w && to.h == src.h) return false; // not scaled: a plain copy already
    SDL_Rect frame{0, 0, int(screen.x), int(screen.y)}, shown{};
    if (!SDL_IntersectRect(&to, &frame, &shown)) return true;

    auto& slot = scaled_[it.renderer];
    if (!slot) slot = std::make_unique<ScaledCopy>();
    ScaledCopy& sc = *slot;
    sc.usedFrame = ctx_.frame;
    bool same = sc.tex.ownedBy(ctx_.token) && sc.source.lock() == it.sprite->renderData &&
                sc.sourceTex == info.texture && SDL_RectEquals(&sc.src, &src) &&
                SDL_RectEquals(&sc.dst, &to) && SDL_RectEquals(&sc.shown, &shown);
    if (!same) {
        if (!sc.tex.ownedBy(ctx_.token) || sc.tex.width < shown.w || sc.tex.height < shown.h) {
            int tw = std::max(shown.w, frame.w), th = std::max(shown.h, frame.h);
            SDL_Texture* t =
                SDL_CreateTexture(ctx_.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, tw, th);
            if (!t) return false;
            ctx_.created(t);
            sc.tex.reset();
            sc.tex.texture = t;
            sc.tex.owner = ctx_.token;
            sc.tex.width = tw;
            sc.tex.height = th;
        }
        // The texels as they are (no blending, no colour): the frame's copy below adds those.
        if (!scaleInto(ctx_, info.texture, &src, sc.tex.texture,
                       {to.x - shown.x, to.y - shown.y, to.w, to.h})) {
            sc.tex.reset();
            return false;
        }
        sc.source = it.sprite->renderData;
        sc.sourceTex = info.texture;
        sc.src = src;
        sc.dst = to;
        sc.shown = shown;
    }
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureBlendMode(info.texture, &blend);
    SDL_GetTextureColorMod(info.texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(info.texture, &a);
    SDL_SetTextureBlendMode(sc.tex.texture, blend);
    SDL_SetTextureColorMod(sc.tex.texture, r, g, b);
    SDL_SetTextureAlphaMod(sc.tex.texture, a);
    SDL_Rect part{0, 0, shown.w, shown.h};
    ctx_.copy(sc.tex.texture, &part, frect(shown));
    return true;
}

SDL_Surface* SoftwareBlitter::spritePixels(const Sprite& s, SpriteRenderData& rd) {
    if (rd.pixels && rd.pixels->w == rd.tex.width && rd.pixels->h == rd.tex.height) return rd.pixels.get();
    if (rd.pixelsFailed || !rd.tex.texture) return nullptr;
    // Once per sprite: the texture's pixels cannot be read back, so the picture is loaded again at
    // the texture's size; TextureCache::texture() keeps them up to date from then on.
    std::string error;
    bool opaque = false;
    SDL_Surface* img =
        ctx_.rasters ? ctx_.rasters->raster(s, rd.tex.width, rd.tex.height, RasterPart{}, opaque, &error)
                     : rasteriseSprite(s, rd.tex.width, rd.tex.height, &error);
    if (img && img->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(img);
        img = argb;
    }
    if (!img || img->w != rd.tex.width || img->h != rd.tex.height || SDL_MUSTLOCK(img)) {
        if (img) SDL_FreeSurface(img);
        rd.pixelsFailed = true;
        return nullptr;
    }
    rd.pixels.reset(img, SDL_FreeSurface);
    return img;
}

bool SoftwareBlitter::drawTurned(const WorldItem& it, SpriteRenderData& rd) {
    SDL_Surface* px = spritePixels(*it.sprite, rd);
    if (!px) return false;
    // On whole pixels, as SDL places its turned copies and every upright sprite.
    const float w = std::trunc(it.dst.w), h = std::trunc(it.dst.h);
    const float cx = std::trunc(it.center.x), cy = std::trunc(it.center.y);
    const float pivotX = std::trunc(it.dst.x) + cx, pivotY = std::trunc(it.dst.y) + cy;
    if (w < 1 || h < 1) return false;
    // The turned picture stays within the circle through its farthest corner; only its part inside
    // the frame is made.
    const double reach = std::hypot(std::max(cx, w - cx), std::max(cy, h - cy));
    Vec2 screen = ctx_.engine.screenSize();
    int x0 = std::max(0, int(std::floor(pivotX - reach)) - 1);
    int y0 = std::max(0, int(std::floor(pivotY - reach)) - 1);
    int x1 = std::min(int(screen.x), int(std::ceil(pivotX + reach)) + 1);
    int y1 = std::min(int(screen.y), int(std::ceil(pivotY + reach)) + 1);
    if (x1 <= x0 || y1 <= y0) return true;
    SDL_Rect region{x0, y0, x1 - x0, y1 - y0};
    Uint8 mod[4] = {channel(it.color.r), channel(it.color.g), channel(it.color.b), channel(it.color.a)};
    if (2 * (int(std::ceil(reach)) + 1) <= kSharedSide)
        return drawShared(it, rd, px, w, h, cx, cy, pivotX, pivotY, reach, mod);

    auto& slot = turned_[it.renderer];
    if (!slot) slot = std::make_unique<TurnedCopy>();
    TurnedCopy& tc = *slot;
    // Counted in the scene's frames: a frame drawn twice (a screenshot, a clip's frame) turns nothing.
    if (tc.sceneFrame != ctx_.sceneFrame) {
        const bool seen = tc.sceneFrame + 1 == ctx_.sceneFrame;
        tc.turningFrames = seen && it.angle != tc.lastAngle ? tc.turningFrames + 1 : 0;
        tc.lastAngle = it.angle;
        tc.sceneFrame = ctx_.sceneFrame;
    }
    tc.usedFrame = ctx_.frame;
    if (tc.turningFrames >= kSteadyAfter && drawSteady(it, rd, px, tc, w, h, cx, cy, pivotX, pivotY, mod)) {
        tc.tex.reset(); // the steady pictures stand in for it while it turns
        return true;
    }
    tc.steady.reset();
    // Once its symmetry is known (it turned steadily): made only within the reach of what it shows,
    // and when it looks the same after a quarter or half turn, only that part turned.
    int parts = 0;
    if (rd.symmetryOf == px) {
        const double shown =
            std::min(reach, double(rd.symmetryReach) * std::max(w / float(px->w), h / float(px->h)) + 1.0);
        const int half = int(std::ceil(shown)) + 1;
        parts = rd.symmetryFolds % 4 == 0 ? 4 : rd.symmetryFolds % 2 == 0 ? 2 : 0;
        SDL_Rect square{int(pivotX) - half, int(pivotY) - half, 2 * half, 2 * half},
            frame{0, 0, int(screen.x), int(screen.y)};
        if (!SDL_IntersectRect(&square, &frame, &region)) return true;
        if (parts) region = square;
    }
    auto near = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
    double angleError = std::fabs(it.angle - tc.angle) * (3.14159265358979323846 / 180.0) * reach;
    bool same = tc.tex.ownedBy(ctx_.token) && tc.source.lock() == it.sprite->renderData &&
                tc.sourceTex == rd.tex.texture && SDL_RectEquals(&tc.region, &region) && near(tc.w, w) &&
                near(tc.h, h) && near(tc.cx, cx) && near(tc.cy, cy) && near(tc.pivotX, pivotX) &&
                near(tc.pivotY, pivotY) && angleError < kTurnReuseError && tc.flip == it.flip &&
                std::equal(mod, mod + 4, tc.mod);
    if (!same) {
        if (!tc.tex.ownedBy(ctx_.token) || tc.tex.width < region.w || tc.tex.height < region.h) {
            // Room for the whole circle and a pixel of drift, so that a sprite turning and moving keeps
            // one texture.
            int side = 2 * int(std::ceil(reach)) + 4;
            int tw = std::max(
                {region.w, std::min(side, int(screen.x)), tc.tex.ownedBy(ctx_.token) ? tc.tex.width : 0});
            int th = std::max(
                {region.h, std::min(side, int(screen.y)), tc.tex.ownedBy(ctx_.token) ? tc.tex.height : 0});
            SDL_Texture* t = SDL_CreateTexture(ctx_.renderer, SDL_PIXELFORMAT_ARGB8888,
                                               SDL_TEXTUREACCESS_STREAMING, tw, th);
            if (!t) return false;
            ctx_.created(t);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            tc.tex.reset();
            tc.tex.texture = t;
            tc.tex.owner = ctx_.token;
            tc.tex.width = tw;
            tc.tex.height = th;
        }
        SDL_Rect part{0, 0, region.w, region.h};
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(tc.tex.texture, &part, &pixels, &pitch) != 0) return false;
        const TurnPlacement place = placement(w, h, cx, cy, pivotX - float(region.x),
                                              pivotY - float(region.y), it.angle, it.flip, mod);
        turnPixelsSymmetric({static_cast<uint32_t*>(px->pixels), px->w, px->h, px->pitch},
                            {static_cast<uint32_t*>(pixels), region.w, region.h, pitch}, place, parts);
        SDL_UnlockTexture(tc.tex.texture);
        ctx_.rewrote(tc.tex.texture);
        ++largeMade_;
        tc.source = it.sprite->renderData;
        tc.sourceTex = rd.tex.texture;
        tc.region = region;
        tc.w = w;
        tc.h = h;
        tc.cx = cx;
        tc.cy = cy;
        tc.pivotX = pivotX;
        tc.pivotY = pivotY;
        tc.angle = it.angle;
        tc.flip = it.flip;
        std::copy(mod, mod + 4, tc.mod);
    }
    SDL_Rect part{0, 0, region.w, region.h};
    ctx_.copy(tc.tex.texture, &part, frect(region));
    return true;
}

bool SoftwareBlitter::drawSteady(const WorldItem& it, SpriteRenderData& rd, SDL_Surface* px, TurnedCopy& tc,
                                 float w, float h, float cx, float cy, float pivotX, float pivotY,
                                 const Uint8 mod[4]) {
    constexpr double kPi = 3.14159265358979323846;
    if (rd.symmetryOf != px) {
        const Sprite& sp = *it.sprite;
        TurnSymmetry sym = findTurnSymmetry({static_cast<uint32_t*>(px->pixels), px->w, px->h, px->pitch},
                                            sp.pivot.x * float(px->w), (1 - sp.pivot.y) * float(px->h));
        rd.symmetryOf = px;
        rd.symmetryFolds = sym.folds;
        rd.symmetryReach = sym.reach;
    }
    if (rd.symmetryFolds < 2) return false;
    SteadyTurn* st = tc.steady.get();
    auto near = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
    if (!st || st->source.lock() != it.sprite->renderData || st->sourceTex != rd.tex.texture ||
        !near(st->w, w) || !near(st->h, h) || !near(st->cx, cx) || !near(st->cy, cy) || st->flip != it.flip ||
        !std::equal(mod, mod + 4, st->mod)) {
        tc.steady.reset();
        // The reach on screen, and a pixel for the pivot put on whole pixels.
        const double reach = rd.symmetryReach * std::max(w / float(px->w), h / float(px->h)) + 1;
        const int half = int(std::ceil(reach)) + 1, side = 2 * half;
        // As many steps as keep the kept error, or as the budget allows with the others' share.
        size_t others = 0;
        for (auto& [key, copy] : turned_)
            if (copy->steady) others += copy->steady->bytes();
        const size_t frameBytes = size_t(side) * size_t(side) * 4;
        if (others + frameBytes > kSteadyBudgetBytes) return false;
        const double part = 2 * kPi / rd.symmetryFolds;
        const int wanted = int(std::ceil(part * reach / (2 * kTurnReuseError)));
        const int frames =
            std::max(1, int(std::min<size_t>(size_t(wanted), (kSteadyBudgetBytes - others) / frameBytes)));

        if (part / frames / 2 * reach > kSteadyMaxError) return false;
        auto fresh = std::make_unique<SteadyTurn>();
        fresh->source = it.sprite->renderData;
        fresh->sourceTex = rd.tex.texture;
        fresh->w = w;
        fresh->h = h;
        fresh->cx = cx;
        fresh->cy = cy;
        fresh->flip = it.flip;
        std::copy(mod, mod + 4, fresh->mod);
        fresh->stepDeg = 360.0 / rd.symmetryFolds / frames;
        fresh->half = half;
        fresh->side = side;
        fresh->frames = std::vector<OwnedTexture>(size_t(frames));
        tc.steady = std::move(fresh);
        st = tc.steady.get();
    }
    const int count = int(st->frames.size());
    double a = std::fmod(it.angle, st->stepDeg * count);
    if (a < 0) a += st->stepDeg * count;
    const int step = int(std::lround(a / st->stepDeg)) % count;
    OwnedTexture& frame = st->frames[size_t(step)];
    if (!frame.ownedBy(ctx_.token)) {
        SDL_Texture* t = SDL_CreateTexture(ctx_.renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_STREAMING, st->side, st->side);
        if (!t) return false;
        ctx_.created(t);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        frame.reset();
        frame.texture = t;
        frame.owner = ctx_.token;
        frame.width = frame.height = st->side;
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(t, nullptr, &pixels, &pitch) != 0) {
            frame.reset();
            return false;
        }
        const TurnPlacement place =
            placement(w, h, cx, cy, float(st->half), float(st->half), step * st->stepDeg, it.flip, mod);
        turnPixels({static_cast<uint32_t*>(px->pixels), px->w, px->h, px->pitch},
                   {static_cast<uint32_t*>(pixels), st->side, st->side, pitch}, place);
        SDL_UnlockTexture(t);
        ctx_.rewrote(t);
        ++steadyMade_;
    }
    SDL_Rect at{int(pivotX) - st->half, int(pivotY) - st->half, st->side, st->side};
    ctx_.copy(frame.texture, nullptr, frect(at));
    return true;
}

bool SoftwareBlitter::drawShared(const WorldItem& it, SpriteRenderData& rd, SDL_Surface* px, float w, float h,
                                 float cx, float cy, float pivotX, float pivotY, double reach,
                                 const Uint8 mod[4]) {
    // The angle goes in whole steps of the sprite's own size: a step moves its farthest corner by
    // twice the error a kept copy may show, so the copy at the nearest step is within that error.
    const int half = int(std::ceil(reach)) + 1, side = 2 * half;
    const double error = it.moving ? kMovingTurnError : kRestTurnError;
    const int steps = std::max(8, int(std::ceil(2 * 3.14159265358979323846 * reach / (2 * error))));
    const double stepDeg = 360.0 / steps;
    double a = std::fmod(it.angle, 360.0);
    if (a < 0) a += 360.0;
    int step = int(std::lround(a / stepDeg)) % steps;
    SharedKey key{it.sprite->renderData.get(),
                  rd.tex.texture,
                  int(w),
                  int(h),
                  int(cx),
                  int(cy),
                  step,
                  steps,
                  it.flip,
                  uint32_t(mod[0]) << 24 | uint32_t(mod[1]) << 16 | uint32_t(mod[2]) << 8 | mod[3]};
    auto found = shared_.find(key);
    if (found != shared_.end() &&
        !(found->second->tex.ownedBy(ctx_.token) && found->second->source.lock() == it.sprite->renderData)) {
        sharedBytes_ -= size_t(found->second->tex.width) * size_t(found->second->tex.height) * 4;
        shared_.erase(found);
        found = shared_.end();
    }
    if (found == shared_.end()) {
        // A spare texture of the same size, else a new one (rounded up, so that spares fit more often).
        const int texSide = (side + 7) & ~7;
        decltype(shared_)::node_type node;
        for (size_t i = 0; i < spare_.size(); ++i)
            if (spare_[i].mapped()->tex.width == texSide) {
                node = std::move(spare_[i]);
                spare_[i] = std::move(spare_.back());
                spare_.pop_back();
                break;
            }
        if (node.empty()) {
            auto fresh = std::make_unique<SharedCopy>();
            SDL_Texture* t = SDL_CreateTexture(ctx_.renderer, SDL_PIXELFORMAT_ARGB8888,
                                               SDL_TEXTUREACCESS_STREAMING, texSide, texSide);
            if (!t) return false;
            ctx_.created(t);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            fresh->tex.texture = t;
            fresh->tex.owner = ctx_.token;
            fresh->tex.width = texSide;
            fresh->tex.height = texSide;
            node = shared_.extract(shared_.emplace(key, std::move(fresh)).first);
        }
        node.key() = key;
        SharedCopy* copy = node.mapped().get();
        copy->side = side;
        SDL_Rect part{0, 0, side, side};
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(copy->tex.texture, &part, &pixels, &pitch) != 0) return false;
        const TurnPlacement place =
            placement(w, h, cx, cy, float(half), float(half), step * stepDeg, it.flip, mod);
        turnPixels({static_cast<uint32_t*>(px->pixels), px->w, px->h, px->pitch},
                   {static_cast<uint32_t*>(pixels), side, side, pitch}, place);
        SDL_UnlockTexture(copy->tex.texture);
        ctx_.rewrote(copy->tex.texture);
        copy->source = it.sprite->renderData;
        sharedBytes_ += size_t(copy->tex.width) * size_t(copy->tex.height) * 4;
        ++sharedMade_;
        found = shared_.insert(std::move(node)).position;
    }
    SharedCopy& c = *found->second;
    c.usedFrame = ctx_.frame;
    // A plain copy: the renderer cuts it to the frame.
    SDL_Rect part{0, 0, c.side, c.side};
    SDL_Rect at{int(pivotX) - half, int(pivotY) - half, c.side, c.side};
    ctx_.copy(c.tex.texture, &part, frect(at));
    return true;
}

void SoftwareBlitter::copy(SDL_Texture* tex, const OwnedTexture& info, const SDL_FRect& dst, double angle,
                           const SDL_FPoint* centre, int flip) {
    if (angle != 0 || flip != 0) {
        ctx_.copyEx(tex, nullptr, dst, angle, centre, flip);
        return;
    }
    Vec2 screen = ctx_.engine.screenSize();
    bool inside = dst.x >= 0 && dst.y >= 0 && dst.x + dst.w <= screen.x && dst.y + dst.h <= screen.y;
    bool scaled = int(dst.w) != info.width || int(dst.h) != info.height;
    if (ctx_.software && scaled && drawSized(tex, info, dst)) return;
    if (!ctx_.software || inside || !scaled || info.width <= 0 || info.height <= 0) {
        ctx_.copy(tex, nullptr, dst);
        return;
    }
    // SDL's software renderer scales a copy that crosses the frame's edge into a temporary surface of
    // the whole destination size first: for a background many screens wide that is a hundred
    // megabytes a frame. Copy only the whole texels that show; they overhang the frame by under a
    // texel, so the temporary surface stays about the frame's size.
    SDL_Rect src;
    float shownArea = 0;
    if (!visibleTexels(dst, screen, info.width, info.height, src, shownArea)) return;
    float kx = float(info.width) / dst.w, ky = float(info.height) / dst.h;
    SDL_FRect vis{dst.x + float(src.x) / kx, dst.y + float(src.y) / ky, float(src.w) / kx, float(src.h) / ky};
    ctx_.copy(tex, &src, vis);
}

} // namespace sb
