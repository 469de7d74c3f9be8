// Scaled pictures kept at their size on screen. SDL's software renderer scales a copy every time it
// is drawn, and a scaled copy cut to a clip rectangle samples its texels afresh for the part that
// shows, so that a frame drawn again only where it changed would show seams. Scaled once into a
// picture of the whole pixels it covers, it is then copied as it is: as fast as any plain copy and
// the same pixels cut or whole.
#include <algorithm>

#include "platform/render/SoftwareBlit.h"

namespace sb {

bool scaleInto(RenderContext& ctx, SDL_Texture* source, const SDL_Rect* src, SDL_Texture* target,
               const SDL_Rect& inside) {
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureBlendMode(source, &blend);
    SDL_GetTextureColorMod(source, &r, &g, &b);
    SDL_GetTextureAlphaMod(source, &a);
    SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source, 255, 255, 255);
    SDL_SetTextureAlphaMod(source, 255);
    bool ok = SDL_SetRenderTarget(ctx.renderer, target) == 0;
    if (ok) {
        SDL_RenderCopy(ctx.renderer, source, src, &inside);
        SDL_SetRenderTarget(ctx.renderer, nullptr);
        ctx.rewrote(target);
    }
    SDL_SetTextureBlendMode(source, blend);
    SDL_SetTextureColorMod(source, r, g, b);
    SDL_SetTextureAlphaMod(source, a);
    return ok;
}

size_t SoftwareBlitter::SizedKeyHash::operator()(const SizedKey& k) const {
    uint64_t h = std::hash<const void*>()(k.source);
    h ^= uint64_t(k.version) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    h ^= (uint64_t(uint32_t(k.w)) | uint64_t(uint32_t(k.h)) << 32) + 0x9e3779b97f4a7c15ull + (h << 6) +
         (h >> 2);
    return size_t(h ^ (h >> 32));
}

bool SoftwareBlitter::drawSized(SDL_Texture* tex, const OwnedTexture& info, const SDL_FRect& dst) {
    // The whole pixels the renderer fills for this copy: it truncates each number.
    const int w = int(dst.w), h = int(dst.h);
    if (w <= 0 || h <= 0 || int64_t(w) * h > kSizedMaxArea || info.width <= 0 || info.height <= 0)
        return false;
    const SizedKey key{tex, reinterpret_cast<uintptr_t>(SDL_GetTextureUserData(tex)), w, h};
    auto found = sized_.find(key);
    if (found != sized_.end() && !found->second.tex.ownedBy(ctx_.token)) {
        sizedBytes_ -= size_t(w) * size_t(h) * 4;
        sized_.erase(found);
        found = sized_.end();
    }
    if (found == sized_.end()) {
        const uint64_t now = ctx_.sceneFrame;
        auto asked =
            std::find_if(asked_.begin(), asked_.end(), [&](const Asked& a) { return a.source == tex; });
        if (asked == asked_.end()) {
            if (asked_.size() < kAskedKept) asked_.push_back({tex, w, h, now, ~uint64_t(0)});
        } else {
            const bool same = asked->w == w && asked->h == h;
            // Decided once a scene frame, so that a frame drawn twice is drawn the same way twice.
            const bool skip = (asked->skippedFrame == now && same) || (asked->sceneFrame + 1 == now && !same);
            *asked = {tex, w, h, now, skip ? now : asked->skippedFrame};
            if (skip) return false;
        }
        SDL_Texture* t =
            SDL_CreateTexture(ctx_.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!t) return false;
        ctx_.created(t);
        if (!scaleInto(ctx_, tex, nullptr, t, {0, 0, w, h})) {
            SDL_DestroyTexture(t);
            return false;
        }
        found = sized_.try_emplace(key).first;
        OwnedTexture& o = found->second.tex;
        o.texture = t;
        o.owner = ctx_.token;
        o.width = w;
        o.height = h;
        sizedBytes_ += size_t(w) * size_t(h) * 4;
    }
    SizedCopy& c = found->second;
    c.usedFrame = ctx_.frame;
    // The colour and blending the caller gave the sprite's own texture.
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureBlendMode(tex, &blend);
    SDL_GetTextureColorMod(tex, &r, &g, &b);
    SDL_GetTextureAlphaMod(tex, &a);
    SDL_SetTextureBlendMode(c.tex.texture, blend);
    SDL_SetTextureColorMod(c.tex.texture, r, g, b);
    SDL_SetTextureAlphaMod(c.tex.texture, a);
    ctx_.copy(c.tex.texture, nullptr, {float(int(dst.x)), float(int(dst.y)), float(w), float(h)});
    return true;
}

void SoftwareBlitter::endFrameSized() {
    const bool over = sizedBytes_ > kSizedBudgetBytes;
    for (auto i = sized_.begin(); i != sized_.end();) {
        const SizedCopy& c = i->second;
        const bool keep = over ? c.usedFrame == ctx_.frame : c.usedFrame + kSizedKeepFrames >= ctx_.frame;
        if (keep) {
            ++i;
            continue;
        }
        sizedBytes_ -= size_t(c.tex.width) * size_t(c.tex.height) * 4;
        i = sized_.erase(i);
    }
    // Sizes asked for before the last scene frame say nothing about a size animation now.
    std::erase_if(asked_, [&](const Asked& a) { return a.sceneFrame + 1 < ctx_.sceneFrame; });
}

} // namespace sb
