#pragma once
// What SDL's software renderer does slowly, done by us with kept copies: turned sprites (turned by
// our own blend; small ones shared by every renderer that shows the same sprite at the same size,
// colour and angle step, large ones kept per renderer while they hardly move), big scaled pictures
// (the visible part scaled once while it stays put), and scaled copies crossing the frame's edge
// (only the texels that show).
#include <cstddef>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/RenderContext.h"

namespace sb {

struct Sprite;

/// A world sprite as it is drawn this frame.
struct WorldItem {
    int order;
    uint32_t seq;
    const void* renderer; // the SpriteRenderer, which a turned copy is kept for
    const Sprite* sprite;
    SDL_FRect dst;
    SDL_FPoint center;
    double angle;
    int flip;
    Color color;
    bool moving = false; ///< moving or turning visibly (SoftwareBlitter::noteMotion)
};

class SoftwareBlitter {
  public:
    explicit SoftwareBlitter(RenderContext& ctx);
    ~SoftwareBlitter();
    /// Draws a turned sprite through a kept copy; false when SDL should draw it instead.
    bool drawTurned(const WorldItem& item, SpriteRenderData& rd);
    /// Draws a big scaled sprite through a kept copy; false when a plain copy is as good.
    bool drawScaled(const WorldItem& item, SpriteRenderData& rd);
    /// SDL_RenderCopyEx, clipped to the texels that show when the software renderer would scale a
    /// copy crossing the frame's edge into a surface of the whole destination size.
    void copy(SDL_Texture* tex, const OwnedTexture& info, const SDL_FRect& dst, double angle,
              const SDL_FPoint* centre, int flip);
    /// Marks the items that moved or turned visibly in each of the last kMovingAfter scene frames (a
    /// frame drawn twice marks the same ones twice; a sprite set down somewhere is not moving):
    /// their turned copies are shared at a coarser angle step while they move, and at rest they
    /// show their exact angle again.
    void noteMotion(std::vector<WorldItem>& items);
    /// Drops the copies of sprites not drawn this frame.
    void endFrame();
    /// Drops every copy (a new renderer, a closing scene).
    void clear();

    /// Shared turned copies kept, and how many were turned since the blitter was made.
    size_t sharedTurnedKept() const { return shared_.size(); }
    uint64_t sharedTurnedMade() const { return sharedMade_; }
    /// Turned pictures made since the blitter was made, of every kind (shared, large, steady).
    uint64_t turnedMade() const { return sharedMade_ + steadyMade_ + largeMade_; }

    /// Turned sprites whose whole turning circle fits in a square of this many pixels share copies.
    static constexpr int kSharedSide = 256;
    /// The farthest corner of such a copy stands within this many pixels of its exact place while
    /// the sprite moves (at rest: kRestTurnError).
    static constexpr double kMovingTurnError = 1.0, kRestTurnError = 0.25;
    /// Moving: turned by more than this many degrees, or moved by more than this many pixels.
    static constexpr double kMovingDegrees = 0.5, kMovingPixels = 0.5;
    static constexpr int kMovingAfter = 3;
    /// Shared copies not drawn for this many frames are dropped...
    static constexpr uint64_t kSharedKeepFrames = 120;
    /// ...and all those not drawn this frame once the kept ones hold more bytes than this.
    static constexpr size_t kSharedBudgetBytes = size_t(32) << 20;
    /// Large sprites turning steadily that look the same after a part of a turn (a sunburst of 16
    /// rays after a sixteenth) are drawn from turned pictures at an angle step over that part, kept
    /// while they turn; all such pictures together hold at most this many bytes.
    static constexpr size_t kSteadyBudgetBytes = size_t(24) << 20;
    /// Frames in a row with a new angle before a sprite counts as turning steadily.
    static constexpr int kSteadyAfter = 3;
    /// Largest distance, in pixels, by which the farthest visible point of such a sprite may stand from
    /// where its exact angle puts it (half an angle step).
    static constexpr double kSteadyMaxError = 1.5;
    /// Steady turned pictures made since the blitter was made.
    uint64_t steadyTurnedMade() const { return steadyMade_; }

    /// Pictures scaled to their size on screen, kept while they are drawn at that size, so that the
    /// frame's copy of them is a plain one: cut to any clip rectangle it shows the same pixels.
    size_t sizedKept() const { return sized_.size(); }
    /// Scaled pictures larger than this many pixels are not kept...
    static constexpr int kSizedMaxArea = 1024 * 1024;
    /// ...nor those not drawn for this many frames, and all those not drawn this frame once the kept
    /// ones hold more bytes than this.
    static constexpr uint64_t kSizedKeepFrames = 120;
    static constexpr size_t kSizedBudgetBytes = size_t(24) << 20;

  private:
    struct TurnedCopy;
    struct SteadyTurn;
    struct ScaledCopy;
    struct SharedKey {
        const void* source; // the sprite's render data
        SDL_Texture* sourceTex;
        int w, h, cx, cy;
        int step;  // the angle, in steps of the sprite's own angle step
        int steps; // of a whole turn (finer at rest than while moving)
        int flip;
        uint32_t mod;
        bool operator==(const SharedKey&) const = default;
    };
    struct SharedKeyHash {
        size_t operator()(const SharedKey& k) const;
    };
    struct SharedCopy;
    struct SizedKey {
        SDL_Texture* source;
        uintptr_t version;
        int w, h;
        bool operator==(const SizedKey&) const = default;
    };
    struct SizedKeyHash {
        size_t operator()(const SizedKey& k) const;
    };
    struct SizedCopy {
        OwnedTexture tex;
        uint64_t usedFrame = 0;
    };
    bool drawSized(SDL_Texture* tex, const OwnedTexture& info, const SDL_FRect& dst);
    void endFrameSized();
    SDL_Surface* spritePixels(const Sprite& s, SpriteRenderData& rd);
    bool drawSteady(const WorldItem& it, SpriteRenderData& rd, SDL_Surface* px, TurnedCopy& tc, float w,
                    float h, float cx, float cy, float pivotX, float pivotY, const Uint8 mod[4]);
    bool drawShared(const WorldItem& it, SpriteRenderData& rd, SDL_Surface* px, float w, float h, float cx,
                    float cy, float pivotX, float pivotY, double reach, const Uint8 mod[4]);

    RenderContext& ctx_;
    // Large turned sprites, turned by us, one per SpriteRenderer drawn last frame.
    std::map<const void*, std::unique_ptr<TurnedCopy>> turned_;
    // The visible part of large scaled sprites, scaled once while it stays put.
    std::map<const void*, std::unique_ptr<ScaledCopy>> scaled_;
    // Small turned sprites by what they show; spare ones are reused for new pictures of their size.
    std::unordered_map<SharedKey, std::unique_ptr<SharedCopy>, SharedKeyHash> shared_;
    std::vector<decltype(shared_)::node_type> spare_;
    size_t sharedBytes_ = 0;
    uint64_t sharedMade_ = 0;
    uint64_t steadyMade_ = 0;
    uint64_t largeMade_ = 0;
    std::unordered_map<SizedKey, SizedCopy, SizedKeyHash> sized_;
    size_t sizedBytes_ = 0;
    // The last size not kept of a texture, and in which scene frame: a texture asked for at a new size
    // frame after frame (a size animation) is scaled as it is drawn until its size stands still.
    struct Asked {
        SDL_Texture* source;
        int w, h;
        uint64_t sceneFrame, skippedFrame;
    };
    std::vector<Asked> asked_;
    // Where each renderer's sprite stood: at the end of the last scene frame and in this one.
    struct Placed {
        const void* renderer = nullptr;
        float x = 0, y = 0;
        double angle = 0;
        int movedFrames = 0; // scene frames in a row it moved in
    };
    std::vector<Placed> placedBefore_, placedNow_;
    uint64_t placedFrame_ = ~uint64_t(0);
    static constexpr size_t kAskedKept = 64;
};

/// Copies `src` of a texture into `target` (a target texture of the same renderer) at `inside`, with
/// the texels as they are (no colour, no blending); the source keeps its own settings. False when
/// the renderer cannot draw into `target`.
bool scaleInto(RenderContext& ctx, SDL_Texture* source, const SDL_Rect* src, SDL_Texture* target,
               const SDL_Rect& inside);

} // namespace sb
