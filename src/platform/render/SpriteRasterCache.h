#pragma once
// Rasters of vector sprites kept between runs, so a warm start draws its first frame without
// rasterising anything. Each entry is one picture at one size, named by a hash of everything that
// decides its pixels: the SVG file's bytes, the size, the part of the picture, the rasteriser's
// version and this build's version. The folder is the user's cache folder, so what is read back is
// untrusted: sizes are bounded, the header and a checksum of the pixels are checked, and a bad or
// foreign entry is ignored (and written anew), never trusted. Only files named as this cache names
// them are ever read, replaced or removed; the folder's total size is kept under a budget by
// dropping the entries used least recently.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/engine/Assets.h"
#include "platform/render/RenderData.h"

struct SDL_Surface;

namespace sb {

class SpriteRasterCache {
  public:
    /// The folder's size is kept under this many bytes.
    static constexpr int64_t kDefaultBudget = int64_t(256) << 20;
    /// SVG files above this size are rasterised without the cache.
    static constexpr size_t kMaxSvgBytes = size_t(8) << 20;

    /// `dir` empty: nothing is kept between runs (every raster is made afresh). The folder is made
    /// when the first entry is written.
    explicit SpriteRasterCache(std::string dir, int64_t budgetBytes = kDefaultBudget);

    /// The sprite's picture (or `part` of it) rasterised at `width` x `height`, as ARGB8888 with
    /// `opaque` telling whether every pixel is opaque; from the folder when a good entry is there.
    /// PNG and in-memory sprites are loaded as they are (at their own size, whole). A raster made
    /// afresh is written to the folder unless `keep` is false (one a next run is unlikely to ask
    /// for). The caller frees the surface. nullptr with `error` set when the picture cannot be made.
    SDL_Surface* raster(const Sprite& sprite, int width, int height, const RasterPart& part, bool& opaque,
                        std::string* error, bool keep = true);

    /// Any thread (it touches no cache state): `part` of the SVG `file` rasterised at `width` x
    /// `height` as ARGB8888, never read from or written to the folder. nullptr when it cannot be.
    static SDL_Surface* rasterPart(const std::string& file, int width, int height, const RasterPart& part,
                                   bool& opaque);

    const std::string& dir() const { return dir_; }
    struct Counts {
        int hits = 0;     ///< entries read back
        int made = 0;     ///< rasters made by the rasteriser
        int rejected = 0; ///< entries found but not used (damaged, foreign, another size)
        int stored = 0;   ///< entries written
    };
    const Counts& counts() const { return counts_; }

    /// The entry's file name for a key (16 hex digits and ".raster"); for tests that damage one.
    static std::string entryName(uint64_t key);
    /// The key of a picture's raster: its SVG bytes, size and part, with the rasteriser's and
    /// this build's versions.
    static uint64_t keyOf(std::string_view svgBytes, int width, int height, const RasterPart& part);

  private:
    SDL_Surface* load(uint64_t key, int width, int height, bool& opaque);
    void store(uint64_t key, SDL_Surface* argb, bool opaque);
    void keepUnderBudget(int64_t adding);
    std::string dir_;
    int64_t budget_;
    bool scanned_ = false;
    int64_t held_ = 0; ///< bytes of entries in the folder, once scanned
    Counts counts_;
};

} // namespace sb
