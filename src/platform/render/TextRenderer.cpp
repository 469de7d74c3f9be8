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
    ++ctx_.texturesCreated;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    cache.tex.texture = tex;
    cache.tex.owner = ctx_.token;
    SDL_QueryTexture(tex, nullptr, nullptr, &cache.tex.width, &cache.tex.height);
    return true;
}

bool TextRenderer::draw(const UiItem& it) {
    auto* t = static_cast<UIText*>(it.comp);
    int px = std::max(1, int(std::lround(float(t->fontSize) * it.canvasScale)));
    int align = int(t->alignment);
    // Wrap width in the texture's pixels: the rect's width without the node's own scale.
    float nodeScale = it.canvasScale > 0 ? it.scale.x / it.canvasScale : 1;
    int rectW = int(it.rect.w / std::max(nodeScale, 0.0001f));
    if (!t->cache_) t->cache_ = std::make_shared<TextRenderData>();
    TextRenderData& cache = *t->cache_;
    // -1: one line. 0: wrapped at newlines only. N: wrapped at N pixels.
    auto wrapFor = [&](int singleLineWidth) {
        bool newline = t->text.find('\n') != std::string::npos;
        bool space = t->text.find(' ') != std::string::npos;
        if (space && singleLineWidth > rectW && rectW > 0) return rectW;
        return newline ? 0 : -1;
    };
    // Texture pixels per screen pixel upright: the rect's height without the node's own scale.
    float nodeScaleY = it.canvasScale > 0 ? it.scale.y / it.canvasScale : 1;
    float fitW = float(rectW), fitH = it.rect.h / std::max(nodeScaleY, 0.0001f);
    bool stale = !cache.tex.ownedBy(ctx_.token) || cache.text != t->text || cache.askedSize != px ||
                 cache.bold != t->bold || cache.alignment != align || cache.fitW != fitW ||
                 cache.fitH != fitH;
    if (stale) {
        // A text larger than its box (a long translation, a big number, a large UI size) shrinks
        // until it fits, wrapped where it has spaces.
        int size = px;
        for (int attempt = 0; attempt < 6; ++attempt) {
            TTF_Font* f = font(size, t->bold);
            int w = 0, h = 0;
            if (f) TTF_SizeUTF8(f, t->text.c_str(), &w, &h);
            cache.singleWidth = w;
            if (!render(cache, t->text, size, t->bold, align, wrapFor(w)) || fitW <= 0 || fitH <= 0) break;
            float over = std::max(float(cache.tex.width) / fitW, float(cache.tex.height) / fitH);
            if (over <= 1.0f || size <= 6) break;
            size = std::max(6, std::min(size - 1, int(float(size) / over)));
        }
        cache.pixelSize = size;
        cache.askedSize = px;
        cache.fitW = fitW;
        cache.fitH = fitH;
    }
    if (!cache.tex.texture) return false;
    Color c = t->color;
    if (c.a <= 0) return false;
    float dw = float(cache.tex.width) * nodeScale, dh = float(cache.tex.height) * nodeScaleY;
    t->drawnSize_ = {dw, dh};
    float x = it.rect.x + (it.rect.w - dw) * 0.5f;
    if (t->alignment == TextAlignment::Left)
        x = it.rect.x;
    else if (t->alignment == TextAlignment::Right)
        x = it.rect.x + it.rect.w - dw;
    SDL_FRect dst{x, it.rect.y + (it.rect.h - dh) * 0.5f, dw, dh};
    applyColor(cache.tex, c);
    ctx_.drawsFrom(cache.tex.texture);
    if (!it.flipX && !it.flipY)
        SDL_RenderCopyF(ctx_.renderer, cache.tex.texture, nullptr, &dst);
    else
        SDL_RenderCopyExF(
            ctx_.renderer, cache.tex.texture, nullptr, &dst, 0, nullptr,
            SDL_RendererFlip((it.flipX ? SDL_FLIP_HORIZONTAL : 0) | (it.flipY ? SDL_FLIP_VERTICAL : 0)));
    return true;
}

} // namespace sb
