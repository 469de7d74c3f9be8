#pragma once
// Pictures that arrive as bytes (downloads) made into sprites in memory, without a temporary file.
// The bytes are outside input: only PNG and JPEG are read, told by their signature, and the size
// written in the header is checked against a pixel cap before anything is decoded, so a small
// file that claims to be huge cannot make the game allocate gigabytes.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/engine/Assets.h"

namespace sb {

struct SpriteDecodeOptions {
    int maxWidth = 4096, maxHeight = 4096; ///< larger pictures are refused
    float pixelsPerUnit = 100;
    Vec2 pivot{0.5f, 0.5f}; ///< 0..1 from the picture's bottom-left
};

enum class ImageKind { Unknown, Png, Jpeg };

/// The kind told by the first bytes (the PNG signature, the JPEG start-of-image marker).
ImageKind sniffImage(std::string_view bytes);

/// The picture's size as its header gives it (PNG IHDR, the first JPEG start-of-frame). False when
/// the bytes are not a PNG or JPEG or the header is cut short.
bool imageHeaderSize(std::string_view bytes, int& width, int& height);

/// Decodes PNG or JPEG bytes into a sprite that holds its pixels (Sprite::pixels) and draws like any
/// other. Any thread: it touches no renderer and no scene, so a worker can do it and post the
/// result. nullptr, with `error` saying why, for other formats, a size above the cap or a picture
/// that fails to decode.
SpritePtr decodeSprite(std::string_view bytes, const SpriteDecodeOptions& options = {},
                       std::string* error = nullptr);

} // namespace sb
