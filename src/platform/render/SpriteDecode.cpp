/*
 * Turns PNG or JPEG bytes into a sprite that owns its decoded pixels. decodeSprite tells the
 * format by signature, reads the size from the header with pngSize or jpegSize, and compares it
 * with the limits before SDL_image allocates anything for the picture. The decoded surface must
 * then match the header's size and is converted to ARGB8888 if needed. Each failure returns
 * nullptr and, when the caller passed a string, a message in it.
 */
#include "platform/render/SpriteDecode.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <cstdint>
#include <mutex>

namespace sb {

namespace {

// The cast to uint8_t keeps bytes of 0x80 and above from being sign-extended. Neither reader
// checks bounds, so callers test the length first.
uint32_t be16(std::string_view b, size_t at) {
    return uint32_t(uint8_t(b[at])) << 8 | uint8_t(b[at + 1]);
}
uint32_t be32(std::string_view b, size_t at) {
    return be16(b, at) << 16 | be16(b, at + 2);
}

constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1a\n", 8};

// Relies on sniffImage having matched the signature. The 24 bytes are 8 of signature, 8 of chunk
// length and type, and 4 each for width and height.
bool pngSize(std::string_view b, int& w, int& h) {
    // The signature, then the IHDR chunk: length, "IHDR", width, height.
    if (b.size() < 24 || b.substr(12, 4) != "IHDR") return false;
    uint32_t pw = be32(b, 16), ph = be32(b, 20);
    // Larger values would not fit the int results.
    if (pw == 0 || ph == 0 || pw > 0x7fffffff || ph > 0x7fffffff) return false;
    w = int(pw);
    h = int(ph);
    return true;
}

bool jpegSize(std::string_view b, int& w, int& h) {
    // Walk the marker segments after start-of-image up to the first start-of-frame.
    size_t i = 2;
    while (i + 1 < b.size()) {
        if (uint8_t(b[i]) != 0xFF) return false;
        uint8_t m = uint8_t(b[i + 1]);
        // Moves on by one byte, as this 0xFF may itself be the lead byte of the marker.
        if (m == 0xFF) { // fill byte
            ++i;
            continue;
        }
        i += 2;
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD8)) continue; // markers without a length
        if (m == 0xD9 || m == 0xDA) return false;            // end of image or scan before a frame
        if (i + 2 > b.size()) return false;
        // The length counts its own two bytes, so less than 2 is malformed.
        uint32_t len = be16(b, i);
        if (len < 2) return false;
        // C4, C8 and CC lie inside the range but do not start a frame: they are Huffman tables, a
        // reserved code and arithmetic coding conditioning.
        bool frame = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        if (frame) {
            if (len < 7 || i + 7 > b.size()) return false;
            // After the two length bytes comes one byte of sample precision, then height before
            // width.
            h = int(be16(b, i + 3));
            w = int(be16(b, i + 5));
            return w > 0 && h > 0;
        }
        // Lands on the next marker. A length that runs past the data ends the loop, and the size
        // is reported as not found.
        i += len;
    }
    return false;
}

SpritePtr failure(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return nullptr;
}

} // namespace

ImageKind sniffImage(std::string_view b) {
    if (b.substr(0, 8) == kPngSignature) return ImageKind::Png;
    if (b.size() >= 3 && uint8_t(b[0]) == 0xFF && uint8_t(b[1]) == 0xD8 && uint8_t(b[2]) == 0xFF)
        return ImageKind::Jpeg;
    return ImageKind::Unknown;
}

bool imageHeaderSize(std::string_view bytes, int& width, int& height) {
    switch (sniffImage(bytes)) {
    case ImageKind::Png:
        return pngSize(bytes, width, height);
    case ImageKind::Jpeg:
        return jpegSize(bytes, width, height);
    case ImageKind::Unknown:
        return false;
    }
    return false;
}

SpritePtr decodeSprite(std::string_view bytes, const SpriteDecodeOptions& o, std::string* error) {
    ImageKind kind = sniffImage(bytes);
    if (kind == ImageKind::Unknown) return failure(error, "not a PNG or JPEG picture");
    int w = 0, h = 0;
    if (!imageHeaderSize(bytes, w, h)) return failure(error, "the picture's header is damaged or cut short");
    if (w > o.maxWidth || h > o.maxHeight)
        return failure(error, "the picture is " + std::to_string(w) + "x" + std::to_string(h) +
                                  " pixels, more than the limit of " + std::to_string(o.maxWidth) + "x" +
                                  std::to_string(o.maxHeight));

    // The loaders set themselves up on first use; doing it once here keeps two workers from racing.
    static std::once_flag once;
    std::call_once(once, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });

    // SDL_RWFromConstMem takes an int length. It reads the caller's memory in place, so the bytes
    // must stay alive until the load below returns.
    if (bytes.size() > size_t(INT_MAX)) return failure(error, "the picture's file is too large");
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (!rw) return failure(error, std::string("cannot read the bytes: ") + SDL_GetError());
    // The 1 hands the stream over to SDL_image, which closes it on success and on failure alike.
    SDL_Surface* img = IMG_LoadTyped_RW(rw, 1, kind == ImageKind::Png ? "PNG" : "JPG");
    if (!img) return failure(error, std::string("the picture does not decode: ") + IMG_GetError());
    // The decoder read the same header we checked; a picture that still comes out bigger is refused.
    if (img->w != w || img->h != h) {
        SDL_FreeSurface(img);
        return failure(error, "the picture decodes to another size than its header gives");
    }
    // The renderer's own order, so the main thread has nothing left to convert.
    if (img->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ARGB8888, 0);
        // Freed before the result is tested, so a failed conversion does not leak the decoded
        // picture.
        SDL_FreeSurface(img);
        if (!argb) return failure(error, std::string("cannot convert the picture: ") + SDL_GetError());
        img = argb;
    }

    auto sprite = std::make_shared<Sprite>();
    sprite->pixelsPerUnit = o.pixelsPerUnit > 0 ? o.pixelsPerUnit : 100;
    sprite->pivot = o.pivot;
    sprite->width = float(img->w);
    sprite->height = float(img->h);
    // The pointer is untyped, so the deleter carries the surface type; the pixels go when the last
    // holder lets go.
    sprite->pixels =
        std::shared_ptr<void>(img, [](void* s) { SDL_FreeSurface(static_cast<SDL_Surface*>(s)); });
    return sprite;
}

} // namespace sb
