#pragma once
// A short clip (the kill cam's replay) as an animated WebP. Animated WebP rather than GIF: its
// lossy frames keep the full colour of our art where GIF has 256 colours and dithers the gradients,
// and at the same size a 3-s clip is several times smaller; every current phone browser and
// messaging app plays it.
#include <cstdint>
#include <string>
#include <vector>

namespace sb {

/// One frame: 8-bit RGBA, rows top down, no padding.
struct ClipImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

struct ClipOptions {
    int frameMs = 50; ///< every frame shows this long (20 a second)
    int quality = 70; ///< lossy quality, 0 to 100
    int loops = 0;    ///< 0: forever
};

/// Encodes `frames` (all of one size, at least one). Any thread: it touches nothing but its
/// arguments. The file's bytes, or empty with `error` saying why.
std::string encodeAnimatedWebp(const std::vector<ClipImage>& frames, const ClipOptions& options,
                               std::string& error);

/// `src` shrunk so that its longer side is at most `longSide` pixels, by averaging each output
/// pixel's box (sharp, no ringing); an image already small enough is copied.
ClipImage shrinkToLongSide(const ClipImage& src, int longSide);

} // namespace sb
