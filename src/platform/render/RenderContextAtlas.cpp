/*
 * Packs small textures into shared page textures and tells the caller which page and rectangle to
 * copy from. A lookup goes through a hash map keyed by texture pointer and version. On a miss,
 * space is reserved on a shelf, the pixels are drawn into the page through the renderer, and the
 * entry is stored. Each hit stamps the entry with the frame number, and the end-of-frame pass uses
 * that stamp to drop stale entries. Entries refer to pages by index, which stays valid because
 * pages are only ever appended.
 */
#include "platform/render/RenderContextAtlas.h"

#include <algorithm>

#include "platform/render/RenderData.h"

namespace sb {

// A page: rows of entries (shelves), filled left to right, each as tall as its tallest entry.
struct TextureAtlas::Page {
    OwnedTexture tex;
    struct Shelf {
        int y, h, x;
    };
    std::vector<Shelf> shelves;
    int nextY = 0;
    int live = 0; // entries held
};

size_t TextureAtlas::KeyHash::operator()(const Key& k) const {
    uint64_t h = uint64_t(reinterpret_cast<uintptr_t>(k.tex)) * 0x9e3779b97f4a7c15ull;
    h ^= uint64_t(k.version) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    // Folds the high half into the low one, so those bits still count where size_t has 32 bits.
    return size_t(h ^ (h >> 32));
}

TextureAtlas::TextureAtlas(SDL_Renderer* renderer, std::weak_ptr<void> token)
    : renderer_(renderer), token_(std::move(token)) {
    // If the query fails or reports no limits, side_ keeps its default of kPageSide.
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0 && info.max_texture_width > 0 &&
        info.max_texture_height > 0)
        side_ = std::min({kPageSide, info.max_texture_width, info.max_texture_height});
}

TextureAtlas::~TextureAtlas() = default;

bool TextureAtlas::pack(int w, int h, int& page, SDL_Rect& at) {
    // With a pixel all round for the repeated edge.
    const int pw = w + 2, ph = h + 2;
    for (size_t p = 0; p < pages_.size(); ++p) {
        Page& pg = *pages_[p];
        // First fit, but only on a shelf at most a third taller than needed, to limit waste: a
        // shelf of 40 takes padded heights 30 to 40 (30 * 4 = 120 = 40 * 3) and turns away 29.
        for (Page::Shelf& s : pg.shelves)
            if (ph <= s.h && ph * 4 >= s.h * 3 && s.x + pw <= side_) {
                at = {s.x + 1, s.y + 1, w, h};
                s.x += pw;
                page = int(p);
                return true;
            }
        if (pg.nextY + ph <= side_ && pw <= side_) {
            // The first entry fixes the shelf's height; it never grows, since the next shelf
            // starts right below.
            pg.shelves.push_back({pg.nextY, ph, pw});
            at = {1, pg.nextY + 1, w, h};
            pg.nextY += ph;
            page = int(p);
            return true;
        }
    }
    if (int(pages_.size()) >= kMaxPages) return false;
    auto fresh = std::make_unique<Page>();
    SDL_Texture* t =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, side_, side_);
    if (!t) return false;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    fresh->tex.texture = t;
    fresh->tex.owner = token_;
    fresh->tex.width = fresh->tex.height = side_;
    pages_.push_back(std::move(fresh));
    // The retry opens the first shelf of the new, empty page.
    return pack(w, h, page, at);
}

bool TextureAtlas::find(SDL_Texture* t, uintptr_t version, SDL_Texture*& page, SDL_Rect& rect,
                        uint64_t frame) {
    auto found = entries_.find({t, version});
    if (found == entries_.end()) {
        int w = 0, h = 0;
        Uint32 format = 0;
        if (SDL_QueryTexture(t, &format, nullptr, &w, &h) != 0 || w <= 0 || h <= 0 || w > kMaxW || h > kMaxH)
            return false;
        int p = 0;
        SDL_Rect at{};
        if (!pack(w, h, p, at)) return false;
        // The texture's pixels as they are, then its edges once more around them.
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
        Uint8 r = 255, g = 255, b = 255, a = 255;
        SDL_GetTextureBlendMode(t, &blend);
        SDL_GetTextureColorMod(t, &r, &g, &b);
        SDL_GetTextureAlphaMod(t, &a);
        // Unblended and untinted, the copy replaces alpha too, along with anything an earlier
        // entry left there.
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
        const bool ok = SDL_SetRenderTarget(renderer_, pages_[size_t(p)]->tex.texture) == 0;
        if (ok) {
            const SDL_Rect copies[][2] = {
                {{0, 0, w, h}, at},
                {{0, 0, w, 1}, {at.x, at.y - 1, w, 1}},
                {{0, h - 1, w, 1}, {at.x, at.y + h, w, 1}},
                {{0, 0, 1, h}, {at.x - 1, at.y, 1, h}},
                {{w - 1, 0, 1, h}, {at.x + w, at.y, 1, h}},
                {{0, 0, 1, 1}, {at.x - 1, at.y - 1, 1, 1}},
                {{w - 1, 0, 1, 1}, {at.x + w, at.y - 1, 1, 1}},
                {{0, h - 1, 1, 1}, {at.x - 1, at.y + h, 1, 1}},
                {{w - 1, h - 1, 1, 1}, {at.x + w, at.y + h, 1, 1}},
            };
            for (const auto& c : copies)
                SDL_RenderCopy(renderer_, t, &c[0], &c[1]);
            // The previous target is not saved: drawing resumes on the default one.
            SDL_SetRenderTarget(renderer_, nullptr);
        }
        SDL_SetTextureBlendMode(t, blend);
        SDL_SetTextureColorMod(t, r, g, b);
        SDL_SetTextureAlphaMod(t, a);
        if (!ok) return false;
        ++pages_[size_t(p)]->live;
        found = entries_.emplace(Key{t, version}, Entry{p, at, frame}).first;
    }
    found->second.usedFrame = frame;
    page = pages_[size_t(found->second.page)]->tex.texture;
    rect = found->second.rect;
    return true;
}

void TextureAtlas::endFrame(uint64_t frame) {
    for (auto i = entries_.begin(); i != entries_.end();) {
        // With kKeepFrames at 300, an entry last used in frame 100 survives frame 400 and goes in
        // frame 401.
        if (i->second.usedFrame + kKeepFrames >= frame) {
            ++i;
            continue;
        }
        // Its space is not reusable yet; shelves are only cleared once the page's count reaches
        // zero.
        --pages_[size_t(i->second.page)]->live;
        i = entries_.erase(i);
    }
    // A page left empty is filled afresh (its texture stays).
    for (auto& p : pages_)
        if (p->live == 0 && p->nextY > 0) {
            p->shelves.clear();
            p->nextY = 0;
        }
}

} // namespace sb
