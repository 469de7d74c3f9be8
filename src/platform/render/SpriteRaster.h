#pragma once
// Turning sprite files into pixels. SVG art is rasterised at the density the screen needs, rounded
// up to a density bucket so that small zoom or window changes reuse the texture already made.
#include <string>
#include <string_view>

#include "platform/engine/Assets.h"

struct SDL_Surface;

namespace sb {

/// Reads an SVG's intrinsic size in pixels (96 per inch, as the rasteriser counts) from the root
/// element's width and height, else from its viewBox. False when the text gives neither.
bool svgIntrinsicSize(std::string_view svgText, float& width, float& height);

/// Fills the sprite's width and height from its file (SVG size or PNG header) when still 0.
/// False when the file cannot be read or has no size; the sprite then stays 0 by 0.
bool measureSprite(const Sprite& sprite);

/// A runtime sprite from any SVG or PNG file outside the assets folder (downloaded pictures).
/// nullptr when the file cannot be measured.
SpritePtr loadSpriteFile(const std::string& file, float pixelsPerUnit = 100, Vec2 pivot = {0.5f, 0.5f});

/// Density buckets: bucket k stands for 1.5^k texture pixels per source pixel. `densityBucket`
/// rounds a wanted scale up to its bucket (clamped to 1.5^-12 .. 1.5^12).
int densityBucket(float scale);
float bucketScale(int bucket);

/// Largest texture side a sprite is rasterised at.
constexpr int kMaxRasterSide = 4096;

/// Texture size for a source size at a bucket: rounded up, at least 1, capped at kMaxRasterSide on
/// the longer side with the aspect kept.
void rasterSize(float sourceWidth, float sourceHeight, int bucket, int& pixelWidth, int& pixelHeight);

/// Loads the sprite's pixels: an SVG rasterised at the given size, a PNG at its own size. The
/// caller frees the surface. nullptr with `error` set on failure.
SDL_Surface* rasteriseSprite(const Sprite& sprite, int pixelWidth, int pixelHeight, std::string* error);

/// True for sprites drawn from vector art (re-rasterised when the density bucket changes).
bool isVectorSprite(const Sprite& sprite);

} // namespace sb
