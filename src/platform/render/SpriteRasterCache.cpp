#include "platform/render/SpriteRasterCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

#include "platform/engine/StoredFile.h"
#include "platform/render/SpriteRaster.h"
#include "platform/render/TextureCache.h"

namespace sb {

namespace fs = std::filesystem;

namespace {

// Raised whenever the entry layout or what decides a raster's pixels changes.
constexpr uint32_t kFormat = 1;
constexpr char kMagic[8] = {'S', 'B', 'R', 'A', 'S', 'T', 'E', 'R'};
constexpr std::string_view kSuffix = ".raster";

struct Header {
    char magic[8];
    uint64_t key;
    uint32_t width, height;
    uint32_t flags; // bit 0: every pixel opaque
    uint32_t format;
    uint64_t checksum;
};
static_assert(sizeof(Header) == 40);
constexpr uint32_t kOpaque = 1;

uint64_t fnv(uint64_t h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i)
        h = (h ^ p[i]) * 0x100000001b3ull;
    return h;
}
constexpr uint64_t kFnvStart = 0xcbf29ce484222325ull;

// Of the pixels read back: catches a torn or zeroed file behind a good header. Four words at a
// time in lanes of their own, so a full-screen picture costs a millisecond or two.
uint64_t checksum(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    uint64_t lane[4] = {0x9e3779b97f4a7c15ull ^ n, 0xc2b2ae3d27d4eb4full, 0x165667b19e3779f9ull,
                        0x27d4eb2f165667c5ull};
    size_t i = 0;
    for (; i + 32 <= n; i += 32)
        for (int k = 0; k < 4; ++k) {
            uint64_t w;
            std::memcpy(&w, p + i + 8 * k, 8);
            lane[k] = (lane[k] ^ w) * 0xff51afd7ed558ccdull;
            lane[k] ^= lane[k] >> 29;
        }
    uint64_t h = kFnvStart;
    h = fnv(h, lane, sizeof lane);
    return fnv(h, p + i, n - i);
}

bool readWhole(const std::string& file, size_t limit, std::string& out) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 0 && size_t(st.st_size) <= limit;
    if (ok) {
        // Sized from the file, so a small picture costs its own bytes, not the limit's.
        out.resize(size_t(st.st_size));
        size_t done = 0;
        while (ok && done < out.size()) {
            ssize_t n = ::read(fd, out.data() + done, out.size() - done);
            if (n < 0 && errno == EINTR) continue;
            ok = n > 0;
            if (ok) done += size_t(n);
        }
    }
    ::close(fd);
    return ok;
}

// A cache entry's name: 16 lower-case hex digits and the suffix, nothing else.
bool isEntryName(std::string_view name) {
    if (name.size() != 16 + kSuffix.size() || name.substr(16) != kSuffix) return false;
    return std::all_of(name.begin(), name.begin() + 16,
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}
// A temporary file of a writer that was killed: an entry name, ".tmp-" and digits.
bool isTemporaryName(std::string_view name) {
    size_t at = name.find(".tmp-");
    if (at == std::string_view::npos || !isEntryName(name.substr(0, at))) return false;
    std::string_view pid = name.substr(at + 5);
    return !pid.empty() && std::all_of(pid.begin(), pid.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The rasteriser gives the size asked for, or a pixel more where its scale rounds up.
bool fitsAsked(int64_t w, int64_t h, int width, int height) {
    return w >= width && w <= int64_t(width) + 1 && h >= height && h <= int64_t(height) + 1;
}

SDL_Surface* toArgb(SDL_Surface* img) {
    if (!img || img->format->format == SDL_PIXELFORMAT_ARGB8888) return img;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(img);
    return argb;
}

} // namespace

SpriteRasterCache::SpriteRasterCache(std::string dir, int64_t budgetBytes)
    : dir_(std::move(dir)), budget_(budgetBytes) {}

std::string SpriteRasterCache::entryName(uint64_t key) {
    static const char* hex = "0123456789abcdef";
    std::string s(16, '0');
    for (int i = 15; i >= 0; --i, key >>= 4)
        s[size_t(i)] = hex[key & 15];
    return s + std::string(kSuffix);
}

uint64_t SpriteRasterCache::keyOf(std::string_view svg, int width, int height, const RasterPart& part) {
    const SDL_version* img = IMG_Linked_Version();
    uint64_t h = kFnvStart;
    h = fnv(h, &kFormat, sizeof kFormat);
    h = fnv(h, img, sizeof *img);
    std::string version = gameVersion();
    h = fnv(h, version.data(), version.size());
    h = fnv(h, svg.data(), svg.size());
    int32_t size[2] = {width, height};
    h = fnv(h, size, sizeof size);
    float p[4] = {part.x0, part.y0, part.x1, part.y1};
    return fnv(h, p, sizeof p);
}

SDL_Surface* SpriteRasterCache::raster(const Sprite& s, int width, int height, const RasterPart& part,
                                       bool& opaque, std::string* error, bool keep) {
    std::string svg;
    bool vector = !s.pixels && isVectorSprite(s);
    if (vector && (!readWhole(s.file, kMaxSvgBytes, svg) || svg.empty())) {
        // Unreadable or very large: the rasteriser reads it itself (and says what is wrong).
        svg.clear();
        vector = false;
    }
    uint64_t key = 0;
    if (vector && !dir_.empty()) {
        key = keyOf(svg, width, height, part);
        if (SDL_Surface* hit = load(key, width, height, opaque)) {
            ++counts_.hits;
            return hit;
        }
    }
    SDL_Surface* img = nullptr;
    if (vector) {
        img = rasteriseSvg(svg, width, height, part);
        if (!img && error) *error = s.file + ": cannot load the image (" + SDL_GetError() + ")";
    } else {
        img = rasteriseSprite(s, width, height, error);
    }
    img = toArgb(img);
    if (!img) {
        if (error && error->empty()) *error = s.file + ": cannot convert the image (" + SDL_GetError() + ")";
        return nullptr;
    }
    ++counts_.made;
    opaque = allOpaque(img);
    // Stored under the size asked for: that is what the next run asks for again. (The rasteriser
    // may round a side up by a pixel.)
    if (keep && vector && !dir_.empty() && fitsAsked(img->w, img->h, width, height)) store(key, img, opaque);
    return img;
}

SDL_Surface* SpriteRasterCache::rasterPart(const std::string& file, int width, int height,
                                           const RasterPart& part, bool& opaque) {
    std::string svg;
    if (!readWhole(file, kMaxSvgBytes, svg) || svg.empty()) return nullptr;
    SDL_Surface* img = toArgb(rasteriseSvg(svg, width, height, part));
    opaque = img && allOpaque(img);
    return img;
}

SDL_Surface* SpriteRasterCache::load(uint64_t key, int width, int height, bool& opaque) {
    std::string path = dir_ + "/" + entryName(key);
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) return nullptr;
    SDL_Surface* img = nullptr;
    struct stat st {};
    Header h{};
    // The header is read first and its size checked against the size asked for before anything
    // else is allocated, and the file must be exactly that header and those pixels.
    bool good = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
                ::read(fd, &h, sizeof h) == ssize_t(sizeof h) && std::memcmp(h.magic, kMagic, 8) == 0 &&
                h.key == key && h.format == kFormat && fitsAsked(h.width, h.height, width, height) &&
                (h.flags & ~kOpaque) == 0;
    const int64_t pixelBytes = good ? int64_t(h.width) * h.height * 4 : 0;
    good = good && int64_t(st.st_size) == int64_t(sizeof(Header)) + pixelBytes;
    if (good) {
        // Pixels of our own that the file fills (SDL would clear a new surface's first), handed to
        // the surface to free as its own.
        void* pixels = SDL_malloc(size_t(pixelBytes));
        img = pixels ? SDL_CreateRGBSurfaceWithFormatFrom(pixels, int(h.width), int(h.height), 32,
                                                          int(h.width) * 4, SDL_PIXELFORMAT_ARGB8888)
                     : nullptr;
        if (img)
            img->flags &= ~Uint32(SDL_PREALLOC);
        else
            SDL_free(pixels);
        good = img != nullptr;
        auto* p = good ? static_cast<char*>(img->pixels) : nullptr;
        for (int64_t done = 0; good && done < pixelBytes;) {
            ssize_t n = ::read(fd, p + done, size_t(std::min<int64_t>(pixelBytes - done, 1 << 24)));
            if (n <= 0) good = false;
            done += n;
        }
        good = good && checksum(p, size_t(pixelBytes)) == h.checksum;
    }
    if (good) ::futimens(fd, nullptr); // used now: the last to be dropped when over budget
    ::close(fd);
    if (!good) {
        ++counts_.rejected;
        if (img) SDL_FreeSurface(img);
        return nullptr;
    }
    opaque = (h.flags & kOpaque) != 0;
    return img;
}

void SpriteRasterCache::store(uint64_t key, SDL_Surface* img, bool opaque) {
    if (img->pitch != img->w * 4 || SDL_MUSTLOCK(img)) return;
    const int64_t pixelBytes = int64_t(img->w) * img->h * 4;
    const int64_t bytes = int64_t(sizeof(Header)) + pixelBytes;
    if (bytes > budget_) return;
    std::error_code ec;
    fs::create_directories(dir_, ec);
    keepUnderBudget(bytes);
    Header h{};
    std::memcpy(h.magic, kMagic, 8);
    h.key = key;
    h.width = uint32_t(img->w);
    h.height = uint32_t(img->h);
    h.flags = opaque ? kOpaque : 0;
    h.format = kFormat;
    h.checksum = checksum(img->pixels, size_t(pixelBytes));
    // A temporary name of this writer's own, renamed into place whole: a reader (another copy of
    // the game) sees the old entry, none, or the new one. No sync: a lost entry is only made again.
    std::string path = dir_ + "/" + entryName(key);
    std::string tmp = path + ".tmp-" + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return;
    auto writeAll = [&](const void* data, size_t n) {
        const auto* p = static_cast<const char*>(data);
        while (n > 0) {
            ssize_t w = ::write(fd, p, n);
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) return false;
            p += w;
            n -= size_t(w);
        }
        return true;
    };
    bool ok = writeAll(&h, sizeof h) && writeAll(img->pixels, size_t(pixelBytes));
    ok = ::close(fd) == 0 && ok;
    if (ok && ::rename(tmp.c_str(), path.c_str()) == 0) {
        ++counts_.stored;
        held_ += bytes;
    } else {
        ::unlink(tmp.c_str());
    }
}

void SpriteRasterCache::keepUnderBudget(int64_t adding) {
    struct Entry {
        fs::path path;
        int64_t bytes;
        fs::file_time_type used;
    };
    std::vector<Entry> entries;
    std::error_code ec;
    if (scanned_ && held_ + adding <= budget_) return;
    scanned_ = true;
    held_ = 0;
    for (fs::directory_iterator it(dir_, ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        bool entry = isEntryName(name);
        if (!entry && !isTemporaryName(name)) continue; // not ours: never touched
        std::error_code e2;
        if (!it->is_regular_file(e2)) continue;
        int64_t bytes = int64_t(it->file_size(e2));
        if (e2) continue;
        fs::file_time_type used = it->last_write_time(e2);
        if (e2) continue;
        // A killed writer's leftover counts like the oldest entry: it is dropped first.
        entries.push_back({it->path(), bytes, entry ? used : fs::file_time_type::min()});
        held_ += bytes;
    }
    if (held_ + adding <= budget_) return;
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.used < b.used; });
    for (const Entry& e : entries) {
        if (held_ + adding <= budget_) break;
        std::error_code e2;
        if (fs::remove(e.path, e2)) held_ -= e.bytes;
    }
}

} // namespace sb
