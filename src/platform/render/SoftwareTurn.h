#pragma once
// Turning a picture on the CPU for SDL's software renderer. SDL's own turned copy scales into one
// temporary surface, turns into another and blends with the colour applied pixel by pixel: a large
// turning sprite pays about 8 ms a frame for it. Turning straight into a texture that already holds
// the colour leaves the renderer a plain blend.
#include <cstdint>

namespace sb {

/// Pixels as SDL_PIXELFORMAT_ARGB8888 (alpha not premultiplied); `pitch` in bytes.
struct PixelSpan {
    uint32_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;
};

/// Where and how the source lands in the output, in output pixels. The source fills an upright
/// rectangle of `width` by `height`, mirrored inside it when asked, then turns by `angle` degrees
/// (clockwise, y pointing down) about the point `pivot` of that rectangle (from its top left); that
/// point falls at `at` in the output. These are the terms of SDL_RenderCopyExF.
struct TurnPlacement {
    float width = 0, height = 0;
    float pivotX = 0, pivotY = 0;
    float atX = 0, atY = 0;
    double angle = 0;
    bool flipX = false, flipY = false;
    /// Multiplies red, green, blue and alpha (255 leaves a channel as it is).
    uint8_t r = 255, g = 255, b = 255, a = 255;
};

/// Writes every pixel of `out`: the source sampled bilinearly (outside it counts as transparent, which
/// smooths the turned edges) times the colour, and transparent black where the picture is not.
void turnPixels(const PixelSpan& source, const PixelSpan& out, const TurnPlacement& place);

/// turnPixels for a picture that looks the same after a quarter turn (`parts` 4) or a half turn (2)
/// about its pivot, into a square `out` of even side with the pivot at its centre: only a quarter
/// (a half) is turned; the rest is that part turned by whole quarter (half) turns, pixel for pixel.
void turnPixelsSymmetric(const PixelSpan& source, const PixelSpan& out, const TurnPlacement& place,
                         int parts);

/// How a picture looks turned about a point (source pixels from its top left): `folds` is the most
/// turns of 360/folds degrees that leave it looking the same (1: none do; a wheel of 16 spokes has
/// 16), and `reach` how far from the point its farthest pixel that is not transparent lies.
struct TurnSymmetry {
    int folds = 1;
    float reach = 0;
};
/// Looks at a few thousand points of the picture; a picture turned by a fold differs from itself only
/// by how its anti-aliased edges fall on the pixels.
TurnSymmetry findTurnSymmetry(const PixelSpan& source, float pivotX, float pivotY);

} // namespace sb
