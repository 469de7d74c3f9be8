/*
 * Turns UI text into textures through SDL_ttf and draws them. Each draw works out a font size and
 * box in texture pixels; if these, the text or its look differ from what the item's cache holds, a
 * fitting size is searched for and the text rendered again, else the kept texture is tinted and
 * stretched into place. Fonts are opened on first use, one per pixel size and weight, and stay
 * open until the renderer is destroyed. Without SDL_ttf or a font, an error is logged and texts
 * are skipped.
 */
#include "platform/render/TextRenderer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"
#include "platform/render/UIText.h"
#include "platform/render/UiLayout.h"

namespace sb {

namespace {
// Under the assets folder's fonts/: DejaVu Sans, shipped with its licence beside it.
const char* kFontRegular = "DejaVuSans.ttf";
const char* kFontBold = "DejaVuSans-Bold.ttf";
} // namespace

TextRenderer::TextRenderer(RenderContext& ctx) : ctx_(ctx) {
    if (TTF_Init() != 0)
        ctx_.engine.log().error("Text: cannot start SDL_ttf (", TTF_GetError(), "); texts are not drawn");
    else
        ttfInit_ = true;
}

TextRenderer::~TextRenderer() {
    // Fonts must be closed before TTF_Quit, which shuts down the library they belong to.
    for (auto& [key, f] : fonts_)
        TTF_CloseFont(f);
    fonts_.clear();
    if (ttfInit_) TTF_Quit();
}

TTF_Font* TextRenderer::font(int pixelSize, bool bold) {
    if (!ttfInit_) return nullptr;
    auto key = std::make_pair(pixelSize, bold);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    std::string file = ctx_.engine.assets().dir() + "/fonts/" + (bold ? kFontBold : kFontRegular);
    TTF_Font* f = TTF_OpenFont(file.c_str(), pixelSize);
    if (!f && !fontMissingLogged_) {
        fontMissingLogged_ = true;
        ctx_.engine.log().error("Text: cannot open ", file, " (", TTF_GetError(), "); texts are not drawn");
    }
    // A failed open is stored as null too, so a missing file is tried once per size and weight,
    // not on every draw.
    fonts_[key] = f;
    return f;
}

bool TextRenderer::render(TextRenderData& cache, const std::string& text, int px, bool bold, int alignment,
                          int wrapWidth) {
    TTF_Font* f = font(px, bold);
    cache.tex.reset();
    cache.text = text;
    cache.pixelSize = px;
    cache.bold = bold;
    cache.alignment = alignment;
    cache.wrapWidth = wrapWidth;
    if (!f) return false;
    static const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surf = nullptr;
    // A negative wrapWidth sets one line, 0 breaks only at newlines, and a positive one also wraps
    // at that many pixels. The alignment is state of the shared font, so it is set before each
    // wrapped render.
    if (wrapWidth >= 0) {
        TTF_SetFontWrappedAlign(f, alignment == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                   : alignment == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                    : TTF_WRAPPED_ALIGN_CENTER);
        surf = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, Uint32(wrapWidth));
    } else {
        surf = TTF_RenderUTF8_Blended(f, text.c_str(), white);
    }
    if (!surf) return false;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(ctx_.renderer, surf);
    SDL_FreeSurface(surf);
    if (!tex) return false;
    ctx_.created(tex);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    cache.tex.texture = tex;
    // OwnedTexture::reset() destroys the texture only while this token is alive.
    cache.tex.owner = ctx_.token;
    SDL_QueryTexture(tex, nullptr, nullptr, &cache.tex.width, &cache.tex.height);
    return true;
}

bool TextRenderer::measure(const std::string& text, int px, bool bold, int wrapWidth, int& w, int& h) {
    TTF_Font* f = font(px, bold);
    w = h = 0;
    if (!f) return false;
    if (wrapWidth < 0) return TTF_SizeUTF8(f, text.c_str(), &w, &h) == 0;
    // SDL_ttf measures no wrapped text: its lines are known once it is rendered.
    static const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surf = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, Uint32(wrapWidth));
    if (!surf) return false;
    w = surf->w;
    h = surf->h;
    SDL_FreeSurface(surf);
    return true;
}

TextFit TextRenderer::fit(const std::string& text, int px, bool bold, int boxW, int boxH) {
    const bool newline = text.find('\n') != std::string::npos;
    const bool space = text.find(' ') != std::string::npos;
    // Lays the text out at one size. The whole text is first measured as a single line, which
    // decides the wrap; a wrapped text is then measured again, as its width and height differ.
    auto at = [&](int size) {
        TextFit f;
        f.pixelSize = size;
        int w = 0, h = 0;
        measure(text, size, bold, -1, w, h);
        // Wider than the box: onto more lines at its spaces.
        f.wrapWidth = space && boxW > 0 && w > boxW ? boxW : newline ? 0 : -1;
        if (f.wrapWidth >= 0) measure(text, size, bold, f.wrapWidth, w, h);
        f.width = w;
        f.height = h;
        f.fits = (boxW <= 0 || w <= boxW) && (boxH <= 0 || h <= boxH);
        return f;
    };
    TextFit best = at(px);
    if (best.fits || text.empty()) return best;
    // The largest size that fits, searched down to the smallest readable one. Below kMinTextShrink
    // of the asked size it still never overflows, but it no longer counts as fitting.
    int lo = std::min(px - 1, kMinTextPixels), hi = px - 1;
    TextFit smallest = at(std::max(1, lo));
    // If even the smallest size overflows, no larger one is tried, and the caller gets it with
    // `fits` false.
    if (!smallest.fits) return smallest;
    best = smallest;
    while (lo < hi) {
        // Rounded up so that the range shrinks each time: with lo 10 and hi 11, mid is 11, and
        // either lo becomes 11 or hi becomes 10. Rounded down, mid would stay 10 and a fit there
        // would loop forever. `best` is the layout at the largest size found to fit so far.
        int mid = (lo + hi + 1) / 2;
        TextFit f = at(mid);
        if (f.fits) {
            best = f;
            lo = mid;
        } else {
            hi = mid - 1;
        }
    }
    best.fits = best.pixelSize >= int(std::ceil(float(px) * kMinTextShrink));
    return best;
}

std::u32string TextRenderer::missingGlyphs(const std::string& text, bool bold) {
    std::u32string missing;
    TTF_Font* f = font(16, bold);
    if (!f) return missing;
    for (size_t i = 0; i < text.size();) {
        auto c = static_cast<unsigned char>(text[i]);
        // n is the number of UTF-8 continuation bytes the lead byte announces, and the mask below
        // keeps the lead's payload bits. For é, bytes C3 A9: n is 1, C3 & 1F is 3, and 3 << 6 | 29
        // gives E9.
        int n = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : 3;
        char32_t cp = n == 0 ? c : c & (0x3Fu >> n);
        // The bound on i + k keeps a sequence cut off at the end of the text from being read past
        // it.
        for (int k = 1; k <= n && i + size_t(k) < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + size_t(k)]) & 0x3Fu);
        i += size_t(n) + 1;
        if (cp == U'\n') continue;
        if (!TTF_GlyphIsProvided32(f, Uint32(cp)) && missing.find(cp) == std::u32string::npos)
            missing.push_back(cp);
    }
    return missing;
}

bool TextRenderer::draw(const UiItem& it) {
    auto* t = static_cast<UIText*>(it.comp);
    int px = std::max(1, int(std::lround(float(t->fontSize) * it.canvasScale)));
    int align = int(t->alignment);
    // The box in the texture's pixels: the rect without the node's own scale.
    float nodeScale = it.canvasScale > 0 ? it.scale.x / it.canvasScale : 1;
    // The node's own scale is left out of the font size and applied when drawing, so scaling a
    // node only stretches its texture. With canvasScale 2 and scale 3 the ratio is 1.5: a rect 300
    // wide is a box of 200 texture pixels.
    float nodeScaleY = it.canvasScale > 0 ? it.scale.y / it.canvasScale : 1;
    // Rounded, not cut: a box that moves (a hint floating in) comes out 665.9999 or 666.0001 wide
    // from frame to frame, and a cut would set its text again every other frame.
    int rectW = int(std::lround(it.rect.w / std::max(nodeScale, 0.0001f)));
    int rectH = int(std::lround(it.rect.h / std::max(nodeScaleY, 0.0001f)));
    if (!t->cache_) t->cache_ = std::make_shared<TextRenderData>();
    TextRenderData& cache = *t->cache_;
    // Set again when the text, its look or its box changed.
    bool stale = !cache.tex.ownedBy(ctx_.token) || cache.text != t->text || cache.askedSize != px ||
                 cache.bold != t->bold || cache.alignment != align || cache.boxW != rectW ||
                 cache.boxH != rectH;
    if (stale) {
        TextFit f = fit(t->text, px, t->bold, rectW, rectH);
        render(cache, t->text, f.pixelSize, t->bold, align, f.wrapWidth);
        // The asked size is kept apart from the fitted one in pixelSize: a text shrunk from 36 to
        // 30 would otherwise look stale on every draw.
        cache.askedSize = px;
        cache.boxW = rectW;
        cache.boxH = rectH;
    }
    if (!cache.tex.texture) return false;
    Color c = t->color;
    // Tested after the texture is set, so a text that fades in from nothing already has one.
    if (c.a <= 0) return false;
    float dw = float(cache.tex.width) * nodeScale, dh = float(cache.tex.height) * nodeScaleY;
    t->drawnSize_ = {dw, dh};
    // Places the whole block in the rect; the alignment given to render() only arranges lines
    // within the block.
    float x = it.rect.x + (it.rect.w - dw) * 0.5f;
    if (t->alignment == TextAlignment::Left)
        x = it.rect.x;
    else if (t->alignment == TextAlignment::Right)
        x = it.rect.x + it.rect.w - dw;
    SDL_FRect dst{x, it.rect.y + (it.rect.h - dh) * 0.5f, dw, dh};
    applyColor(cache.tex, c);
    if (!it.flipX && !it.flipY)
        ctx_.copy(cache.tex.texture, nullptr, dst);
    else
        ctx_.copyEx(cache.tex.texture, nullptr, dst, 0, nullptr,
                    (it.flipX ? SDL_FLIP_HORIZONTAL : 0) | (it.flipY ? SDL_FLIP_VERTICAL : 0));
    return true;
}

} // namespace sb
