#pragma once
// Turning sprite files into pixels. SVG art is rasterised at the size it is drawn, so that no
// texture holds more pixels than the screen shows of it.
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

/// Largest texture side a sprite is rasterised at.
constexpr int kMaxRasterSide = 4096;

/// Texture size for a source size drawn at `scale` texture pixels per source pixel: rounded up, at
/// least 1, capped at kMaxRasterSide on the longer side with the aspect kept.
void rasterSize(float sourceWidth, float sourceHeight, float scale, int& pixelWidth, int& pixelHeight);

/// Loads the sprite's pixels: an SVG rasterised at the given size, a PNG at its own size. The
/// caller frees the surface. nullptr with `error` set on failure.
SDL_Surface* rasteriseSprite(const Sprite& sprite, int pixelWidth, int pixelHeight, std::string* error);

/// True for sprites drawn from vector art (re-rasterised when the size it is drawn at changes).
bool isVectorSprite(const Sprite& sprite);

struct RasterPart;

/// The SVG text with its root element's size and view box set to `part` of the picture (fractions
/// of its width and height from the top left), so that rasterising it gives only that part. False
/// when the root element or its size cannot be found.
bool svgPart(std::string_view svgText, const RasterPart& part, std::string& out);

/// SVG bytes (or `part` of the picture) rasterised to fit `pixelWidth` x `pixelHeight`; the caller
/// frees the surface. nullptr on failure (SDL_GetError says why).
SDL_Surface* rasteriseSvg(std::string_view svgText, int pixelWidth, int pixelHeight, const RasterPart& part);

} // namespace sb
