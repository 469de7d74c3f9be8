#pragma once
// Small textures packed into a few big ones, so that a frame's copies come from one texture after
// another and a batching (GPU) renderer draws many of them at once. A texture is packed the first
// time it is copied, as it stands then (a texture with new pixels is a new entry); pages are drawn
// into by the renderer itself, each entry with its edge pixels repeated once around it, so that
// filtering at its edges sees what it sees at the edges of the texture alone.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace sb {

struct OwnedTexture;

class TextureAtlas {
  public:
    /// For `renderer`, whose textures hold a weak reference to `token`.
    TextureAtlas(SDL_Renderer* renderer, std::weak_ptr<void> token);
    ~TextureAtlas();
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    /// Where the whole of `t` (its pixels of version `version`) lies in a page; false when it is
    /// too big or there is no room (it is then drawn from its own texture).
    bool find(SDL_Texture* t, uintptr_t version, SDL_Texture*& page, SDL_Rect& rect, uint64_t frame);
    /// Drops entries not copied for a while; a page whose entries are all gone is packed afresh.
    void endFrame(uint64_t frame);

    static constexpr int kPageSide = 2048;
    static constexpr int kMaxPages = 4;
    /// Textures up to this size are packed.
    static constexpr int kMaxW = 1024, kMaxH = 256;
    static constexpr uint64_t kKeepFrames = 300;

  private:
    struct Page;
    struct Key {
        SDL_Texture* tex;
        uintptr_t version;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Entry {
        int page;
        SDL_Rect rect;
        uint64_t usedFrame;
    };
    bool pack(int w, int h, int& page, SDL_Rect& at);

    SDL_Renderer* renderer_;
    std::weak_ptr<void> token_;
    int side_ = kPageSide;
    std::vector<std::unique_ptr<Page>> pages_;
    std::unordered_map<Key, Entry, KeyHash> entries_;
};

} // namespace sb
