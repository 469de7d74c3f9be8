/*
 * Records a frame's draws as commands and replays them, either over the whole frame or only inside
 * the rectangles that changed. beginFrame empties the list, copy, copyEx and fill append to it,
 * and finishFrame compares it with the last frame's list, collects damage, draws, and swaps the
 * lists. Textures are held as plain pointers, so they must stay alive until finishFrame has run;
 * the old list's pointers are only compared.
 */
#include "platform/render/RenderContext.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace sb {

namespace {
constexpr float kFarPixels = 1 << 24; // far outside any frame, and still exact as an int

// Compares bits, so a NaN equals itself and does not force a redraw every frame; 0 and -0 count as
// different, which costs only a redraw.
bool sameF(float a, float b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}
bool sameRect(const SDL_FRect& a, const SDL_FRect& b) {
    return sameF(a.x, b.x) && sameF(a.y, b.y) && sameF(a.w, b.w) && sameF(a.h, b.h);
}
int64_t area(const SDL_Rect& r) {
    return int64_t(r.w) * int64_t(r.h);
}
bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}
SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}
// The pixels a rectangle of the frame may touch: SDL cuts its corners to whole pixels one way or
// another (the software renderer truncates), so a pixel more on every side.
SDL_Rect boundOf(const SDL_FRect& r) {
    // The minimum and maximum also cover rectangles with negative width or height.
    const float x0 = std::floor(std::min(r.x, r.x + r.w)), y0 = std::floor(std::min(r.y, r.y + r.h));
    const float x1 = std::ceil(std::max(r.x, r.x + r.w)), y1 = std::ceil(std::max(r.y, r.y + r.h));
    auto cut = [](float v) { return int(std::clamp(v, -kFarPixels, kFarPixels)); };
    // For x 10.4 and width 5 the edges become 10 and 16, and the result starts at 9 with width 8.
    // Clamping comes before the cast because an int cannot hold every float.
    return {cut(x0) - 1, cut(y0) - 1, cut(x1) - cut(x0) + 2, cut(y1) - cut(y0) + 2};
}
} // namespace

// The version tells apart two states of one texture repainted in place, where the pointer stays
// equal. The bound is not compared because it is computed from dst, angle and centre.
bool DrawCommand::operator==(const DrawCommand& o) const {
    return kind == o.kind && blend == o.blend && r == o.r && g == o.g && b == o.b && a == o.a &&
           wholeSource == o.wholeSource && flip == o.flip && tex == o.tex && version == o.version &&
           (wholeSource || SDL_RectEquals(&source, &o.source)) && sameRect(dst, o.dst) &&
           (kind != CopyEx ||
            (angle == o.angle && sameF(centre.x, o.centre.x) && sameF(centre.y, o.centre.y)));
}

void RenderContext::beginFrame(Color clear) {
    commands.clear();
    // Kept as bytes, so a colour change too small to alter a byte does not force a full redraw in
    // finishFrame.
    clear_[0] = channel(clear.r);
    clear_[1] = channel(clear.g);
    clear_[2] = channel(clear.b);
}

void RenderContext::copy(SDL_Texture* t, const SDL_Rect* source, const SDL_FRect& dst) {
    if (!t) return;
    DrawCommand& c = commands.emplace_back();
    c.kind = DrawCommand::Copy;
    c.tex = t;
    // Read from the caller's own texture, where rewrote stores it, before the atlas may put its
    // page into c.tex.
    c.version = reinterpret_cast<uintptr_t>(SDL_GetTextureUserData(t));
    // From its place in an atlas page, with its own colour and blending.
    SDL_Rect packed;
    // Only whole-texture copies are looked up in the atlas. The source then points at packed,
    // which is why that is declared outside this condition.
    if (atlas && !source && atlas->find(t, c.version, c.tex, packed, frame)) source = &packed;
    drawing(c.tex);
    SDL_GetTextureColorMod(t, &c.r, &c.g, &c.b);
    SDL_GetTextureAlphaMod(t, &c.a);
    SDL_GetTextureBlendMode(t, &c.blend);
    c.wholeSource = source == nullptr;
    int sw = 0, sh = 0;
    if (source) {
        c.source = *source;
        sw = source->w;
        sh = source->h;
    } else {
        SDL_QueryTexture(t, nullptr, nullptr, &sw, &sh);
    }
    c.dst = dst;
    c.bound = boundOf(dst);
    // The software renderer's scaled copy, cut to a clip rectangle, samples the texels afresh for
    // the part that shows: its pixels differ from those of the whole copy.
    c.exact = !software || (sw == int(dst.w) && sh == int(dst.h));
}

void RenderContext::copyEx(SDL_Texture* t, const SDL_Rect* source, const SDL_FRect& dst, double angle,
                           const SDL_FPoint* centre, int flip) {
    // Checked here as well as in copy: a null texture adds no command, and commands.back() would
    // then be someone else's or not exist.
    if (!t) return;
    copy(t, source, dst);
    DrawCommand& c = commands.back();
    c.kind = DrawCommand::CopyEx;
    c.angle = angle;
    c.flip = flip;
    c.centre = centre ? *centre : SDL_FPoint{dst.w / 2, dst.h / 2};
    // At angle 0 the bound and exact flag set by copy still hold, since a flip mirrors the picture
    // within the same rectangle.
    if (angle != 0) {
        // The turned rectangle's corners about the pivot.
        const double rad = angle * (3.14159265358979323846 / 180.0), co = std::cos(rad), si = std::sin(rad);
        const double px = dst.x + c.centre.x, py = dst.y + c.centre.y;
        double x0 = px, y0 = py, x1 = px, y1 = py;
        for (int k = 0; k < 4; ++k) {
            // Bit 0 of k picks the right edge and bit 1 the bottom one. A 100x20 rectangle at 0,0
            // turned 90 degrees about its middle spans x 40 to 60 and y -40 to 60.
            const double dx = (k & 1 ? dst.w : 0) - c.centre.x, dy = (k & 2 ? dst.h : 0) - c.centre.y;
            const double x = px + dx * co - dy * si, y = py + dx * si + dy * co;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
        SDL_Rect b = boundOf({float(x0), float(y0), float(x1 - x0), float(y1 - y0)});
        c.bound = {b.x - 1, b.y - 1, b.w + 2, b.h + 2};
        // In software a turned copy counts as inexact, so finishFrame widens the damage around it
        // instead of cutting through it.
        c.exact = !software;
    }
}

void RenderContext::fill(const SDL_FRect& r, Uint8 cr, Uint8 cg, Uint8 cb, Uint8 ca) {
    // The exact flag keeps its default of true, so a fill may be cut at any damage edge.
    DrawCommand& c = commands.emplace_back();
    c.kind = DrawCommand::Fill;
    c.blend = SDL_BLENDMODE_BLEND;
    c.r = cr;
    c.g = cg;
    c.b = cb;
    c.a = ca;
    c.dst = r;
    c.bound = boundOf(r);
}

void RenderContext::run(const DrawCommand& c) {
    if (c.kind == DrawCommand::Fill) {
        SDL_SetRenderDrawBlendMode(renderer, c.blend);
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer, &c.dst);
        return;
    }
    // Set for each command, because several may draw from one texture, such as an atlas page, with
    // different colours. The texture keeps these values afterwards.
    SDL_SetTextureColorMod(c.tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(c.tex, c.a);
    SDL_SetTextureBlendMode(c.tex, c.blend);
    const SDL_Rect* src = c.wholeSource ? nullptr : &c.source;
    if (c.kind == DrawCommand::CopyEx)
        SDL_RenderCopyExF(renderer, c.tex, src, &c.dst, c.angle, &c.centre, SDL_RendererFlip(c.flip));
    else
        SDL_RenderCopyF(renderer, c.tex, src, &c.dst);
}

void RenderContext::addDamage(const SDL_Rect& r) {
    // Relies on finishFrame having stored the current size in lastW_ and lastH_ before any damage
    // is added.
    const SDL_Rect frameRect{0, 0, lastW_, lastH_};
    SDL_Rect d;
    if (!SDL_IntersectRect(&r, &frameRect, &d)) return;
    for (SDL_Rect& e : damage)
        if (SDL_HasIntersection(&e, &d)) {
            // The grown rectangle may now overlap another one; finishFrame joins such pairs later.
            e = unite(e, d);
            return;
        }
    if (damage.size() < kDamageRects) {
        damage.push_back(d);
        return;
    }
    // Into the rectangle it grows least.
    size_t best = 0;
    // A union is never smaller than the rectangle it contains, so real growth is at least 0 and -1
    // can mean that none is chosen yet.
    int64_t growth = -1;
    for (size_t k = 0; k < damage.size(); ++k) {
        int64_t g = area(unite(damage[k], d)) - area(damage[k]);
        if (growth < 0 || g < growth) {
            growth = g;
            best = k;
        }
    }
    damage[best] = unite(damage[best], d);
}

void RenderContext::finishFrame(bool kept) {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    // Partial drawing needs the last frame's pixels intact, at the same size and on the same clear
    // colour; otherwise everything is drawn.
    bool all = !kept || !lastValid_ || w != lastW_ || h != lastH_ || std::memcmp(clear_, lastClear_, 3) != 0;
    lastW_ = w;
    lastH_ = h;
    damage.clear();
    if (!all) {
        // Where a command differs from the last frame's, what both touch is drawn again. Commands
        // added or dropped shift the rest: the run between the common start and end differs.
        const size_t n = commands.size(), m = lastCommands.size();
        if (n == m) {
            for (size_t i = 0; i < n; ++i)
                if (!(commands[i] == lastCommands[i])) {
                    // The old bound is needed too, or a moved picture would leave its former image
                    // behind.
                    addDamage(lastCommands[i].bound);
                    addDamage(commands[i].bound);
                }
        } else {
            // With A B C D before and A X B C D now, p is 1 and s is 3, so only X is damaged.
            // Limiting s by n - p and m - p keeps the common end from overlapping the common
            // start.
            size_t p = 0, s = 0;
            while (p < n && p < m && commands[p] == lastCommands[p])
                ++p;
            while (s < n - p && s < m - p && commands[n - 1 - s] == lastCommands[m - 1 - s])
                ++s;
            for (size_t i = p; i < m - s; ++i)
                addDamage(lastCommands[i].bound);
            for (size_t i = p; i < n - s; ++i)
                addDamage(commands[i].bound);
        }
        // A copy that must be drawn whole joins the damage wherever it crosses it; rectangles that
        // then overlap become one.
        const SDL_Rect frameRect{0, 0, w, h};
        // With no damage the loop is skipped and nothing is drawn, which is the still-scene case.
        bool grew = !damage.empty();
        // Repeated until nothing grows, because a widened rectangle may reach further inexact
        // copies or other rectangles.
        for (int pass = 0; grew && !all; ++pass) {
            grew = false;
            for (const DrawCommand& c : commands) {
                if (c.exact) continue;
                SDL_Rect b;
                if (!SDL_IntersectRect(&c.bound, &frameRect, &b)) continue;
                for (SDL_Rect& d : damage)
                    if (SDL_HasIntersection(&b, &d) && !contains(d, b)) {
                        d = unite(d, b);
                        grew = true;
                    }
            }
            for (size_t i = 0; i < damage.size(); ++i)
                for (size_t j = i + 1; j < damage.size(); ++j)
                    if (SDL_HasIntersection(&damage[i], &damage[j])) {
                        damage[i] = unite(damage[i], damage[j]);
                        damage.erase(damage.begin() + std::ptrdiff_t(j));
                        // The loop's increment restarts the scan just after i, since the larger
                        // rectangle may now touch ones already passed.
                        j = i;
                        grew = true;
                    }
            // Bounds the work: if the rectangles are still growing by then, the whole frame is
            // drawn.
            if (pass > 16) all = true;
        }
        // The limit is 60 percent in integers: of the 921600 pixels in 1280x720, 552960 damaged
        // ones are still drawn in parts, one more draws everything.
        int64_t total = 0;
        for (const SDL_Rect& d : damage)
            total += area(d);
        // Most of the frame: drawing all of it at once costs less than cutting it up.
        if (total * 5 > int64_t(w) * int64_t(h) * 3) all = true;
        pixelsDrawn_ = total;
    }
    if (all) {
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, clear_[0], clear_[1], clear_[2], 255);
        SDL_RenderClear(renderer);
        for (const DrawCommand& c : commands)
            run(c);
        pixelsDrawn_ = int64_t(w) * int64_t(h);
        drewWhole_ = true;
    } else {
        drewWhole_ = false;
        for (const SDL_Rect& d : damage) {
            SDL_RenderSetClipRect(renderer, &d);
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, clear_[0], clear_[1], clear_[2], 255);
            // A fill rather than SDL_RenderClear, which ignores the clip rectangle and would wipe
            // the kept pixels as well.
            SDL_RenderFillRect(renderer, &d);
            // Replayed in recorded order, so overlapping pictures stack as in a full draw;
            // commands whose bound misses the rectangle cannot change it.
            for (const DrawCommand& c : commands)
                if (SDL_HasIntersection(&c.bound, &d)) run(c);
        }
        SDL_RenderSetClipRect(renderer, nullptr);
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    std::memcpy(lastClear_, clear_, 3);
    // A frame whose pixels are not kept cannot be the base for the next comparison, so the next
    // one is drawn whole.
    lastValid_ = kept;
    // Swapping makes this frame the one to compare with and lets both lists reuse their memory.
    std::swap(commands, lastCommands);
    commands.clear();
}

} // namespace sb
