// Pictures from bytes: PNG and JPEG decoded in memory within the pixel cap, anything else
// refused, and a downloaded picture drawn like any sprite.
#include <SDL.h>
#include <SDL_image.h>

#include "LoopbackServer.h"
#include "NetFixture.h"
#include "platform/engine/GameObject.h"
#include "platform/net/SpriteDownload.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteDecode.h"
#include "platform/render/SpriteRenderer.h"

namespace nettest {
namespace {

// Paints two-coloured pictures in memory, encodes them and checks that the decoder returns the
// right size and colours, or a reason when the bytes are damaged, too large or in another format.
// picture() chains halves() and encode(), and the refusal test cuts or patches the encoded bytes
// to make its bad cases. The last test serves pictures from a loopback server and reads back
// rendered pixels, which ties download, decoding and drawing together.
constexpr uint32_t kRed = 0xFFE02020, kBlue = 0xFF2040E0; // ARGB

// A w by h picture: the top half red, the bottom half blue.
SDL_Surface* halves(int w, int h) {
    // The caller owns the surface and must free it. The format matches the colour constants, so
    // they can be used as raw pixel values.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // The bottom takes the odd row, so no row stays unpainted. With a height of 1 the top is empty
    // and the picture is all blue.
    SDL_Rect top{0, 0, w, h / 2}, bottom{0, h / 2, w, h - h / 2};
    SDL_FillRect(s, &top, kRed);
    SDL_FillRect(s, &bottom, kBlue);
    return s;
}

enum class Format { Png, Jpeg, Bmp };

std::string encode(SDL_Surface* s, Format f) {
    // SDL_RWFromMem writes into a fixed block that cannot grow, so this leaves room for raw pixels
    // at 4 bytes each plus 4096 for headers: 7296 bytes for 40 by 20.
    std::string buf(size_t(s->w) * size_t(s->h) * 4 + 4096, '\0');
    SDL_RWops* rw = SDL_RWFromMem(buf.data(), int(buf.size()));
    // The 0 tells the savers not to close rw, since its position is still needed.
    int rc = f == Format::Png    ? IMG_SavePNG_RW(s, rw, 0)
             : f == Format::Jpeg ? IMG_SaveJPG_RW(s, rw, 0, 95)
                                 : SDL_SaveBMP_RW(s, rw, 0);
    // The write position is the encoded length. It has to be read before rw is closed, and the
    // unused tail is cut off.
    buf.resize(size_t(SDL_RWtell(rw)));
    SDL_RWclose(rw);
    EXPECT_EQ(rc, 0) << SDL_GetError();
    return buf;
}

std::string picture(int w, int h, Format f) {
    SDL_Surface* s = halves(w, h);
    std::string bytes = encode(s, f);
    SDL_FreeSurface(s);
    return bytes;
}

uint32_t pixelOf(const sb::Sprite& sprite, int x, int y) {
    auto* s = static_cast<SDL_Surface*>(sprite.pixels.get());
    // pitch is the length of a row in bytes and may include padding, so the step from row to row
    // is pitch / 4 pixels, not the width. This holds for 32-bit pixels only.
    return static_cast<const uint32_t*>(s->pixels)[size_t(y) * size_t(s->pitch / 4) + size_t(x)];
}

bool near(uint32_t a, uint32_t b, int tolerance) {
    // Compares the four 8-bit channels one by one, alpha included; comparing whole numbers would
    // weigh a small change in a high channel far too heavily.
    for (int shift = 0; shift < 32; shift += 8)
        if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > tolerance) return false;
    return true;
}

TEST(SpriteDecodeTest, PngAndJpegBecomeSpritesWithTheirPixels) {
    for (Format f : {Format::Png, Format::Jpeg}) {
        SCOPED_TRACE(f == Format::Png ? "png" : "jpeg");
        std::string bytes = picture(40, 20, f);
        sb::SpriteDecodeOptions o;
        o.pivot = {0, 0};
        o.pixelsPerUnit = 100;
        std::string error;
        sb::SpritePtr s = sb::decodeSprite(bytes, o, &error);
        ASSERT_TRUE(s) << error;
        EXPECT_EQ(s->width, 40);
        EXPECT_EQ(s->height, 20);
        EXPECT_EQ(s->pivot, (sb::Vec2{0, 0}));
        EXPECT_FLOAT_EQ(s->worldSize().x, 0.4f);
        EXPECT_TRUE(s->file.empty()); // nothing was written to disk
        // PNG is lossless and must match exactly, while JPEG may shift each channel a little.
        int tolerance = f == Format::Png ? 0 : 40;
        // Of the 20 rows, 0 to 9 are red and 10 to 19 blue. Rows 2 and 17 keep clear of the
        // border, where JPEG mixes the colours.
        EXPECT_TRUE(near(pixelOf(*s, 20, 2), kRed, tolerance)) << std::hex << pixelOf(*s, 20, 2);
        EXPECT_TRUE(near(pixelOf(*s, 20, 17), kBlue, tolerance)) << std::hex << pixelOf(*s, 20, 17);
    }
}

// Writes a big-endian 16- or 32-bit number into the bytes.
void put(std::string& b, size_t at, uint32_t v, int bytes) {
    // The highest byte goes first: 5000 in four bytes becomes 00 00 13 88.
    for (int i = 0; i < bytes; ++i)
        b[at + size_t(i)] = char(v >> (8 * (bytes - 1 - i)) & 0xFF);
}

// The offset of a JPEG's first start-of-frame segment.
size_t jpegFrame(const std::string& b) {
    // The search starts behind the two-byte start marker, so a hit is at least 2 and the 0 below
    // can mean that none was found.
    for (size_t i = 2; i + 1 < b.size(); ++i)
        if (uint8_t(b[i]) == 0xFF && uint8_t(b[i + 1]) == 0xC0) return i;
    return 0;
}

TEST(SpriteDecodeTest, OtherFormatsAndOversizedOrBrokenPicturesAreRefused) {
    std::string png = picture(8, 8, Format::Png);
    std::string jpeg = picture(8, 8, Format::Jpeg);

    std::string hugePng = png; // the header claims 5000 pixels across: refused before decoding
    // The width follows 8 bytes of signature, 4 of chunk length and 4 of chunk name. The chunk's
    // checksum is not updated, so the size has to be judged before a decoder checks it.
    put(hugePng, 16, 5000, 4);
    std::string hugeJpeg = jpeg;
    size_t sof = jpegFrame(hugeJpeg);
    ASSERT_GT(sof, 0u);
    // The marker takes two bytes, the segment length two and the precision one, which puts the
    // height at offset 5.
    put(hugeJpeg, sof + 5, 5000, 2); // height
    std::string wide = picture(4097, 1, Format::Png);

    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    };
    // The cuts are chosen by layout. 20 bytes of PNG end before the height; 40 go past the 33
    // bytes of signature and header chunk, so the size is known but the pixels are missing. 4
    // bytes of JPEG end before any frame segment.
    const Case cases[] = {
        {"empty", "", "not a PNG or JPEG"},
        {"html", "<html><body>404</body></html>", "not a PNG or JPEG"},
        {"gif", "GIF89a\x01\x00\x01\x00\x00\x00\x00;", "not a PNG or JPEG"},
        {"bmp", picture(8, 8, Format::Bmp), "not a PNG or JPEG"}, // SDL could read it; we do not
        {"png header only", png.substr(0, 20), "damaged or cut short"},
        {"png cut after its header", png.substr(0, 40), "does not decode"},
        {"jpeg cut in its header", jpeg.substr(0, 4), "damaged or cut short"},
        {"png claims 5000 wide", hugePng, "5000x8 pixels, more than the limit of 4096x4096"},
        {"jpeg claims 5000 high", hugeJpeg, "8x5000 pixels, more than the limit"},
        {"png 4097 wide", wide, "more than the limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_FALSE(sb::decodeSprite(c.bytes, {}, &error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
    // At the cap itself the picture is taken.
    std::string error;
    // With 4097 refused above, this shows that the limit itself is included.
    EXPECT_TRUE(sb::decodeSprite(picture(4096, 1, Format::Png), {}, &error)) << error;
}

TEST_F(NetTest, ADownloadedPictureIsDecodedOffTheMainThreadAndDrawn) {
    engine->addSubsystem(std::make_unique<sb::RenderSystem>(*engine, true));
    std::string png = picture(200, 200, Format::Png);
    std::string tooBig = picture(300, 10, Format::Png);
    // The route reads both pictures by reference on the server's threads. They are declared before
    // the server, so they outlive it, and nothing changes them meanwhile.
    LoopbackServer server([&](const std::string& p) {
        if (p == "/promo.png") return ok(png);
        if (p == "/wide.png") return ok(tooBig);
        return ok("<html>not a picture</html>");
    });

    sb::GameObject* frameObject = engine->scene()->createObject("Promo");
    auto* view = frameObject->addComponent<sb::SpriteRenderer>();
    bool done = false;
    sb::fetchSprite(*engine, {server.url("/promo.png")}, view, [&](sb::SpritePtr s, std::string error) {
        EXPECT_TRUE(s) << error;
        EXPECT_TRUE(engine->mainThread().onMainThread());
        view->setSprite(s);
        done = true;
    });
    ASSERT_TRUE(runUntil([&] { return done; }));
    // The sprite was set from a callback, so one more full frame makes sure it is drawn before
    // pixels are read.
    frame();
    // 200 px at 100 per unit is 2 units, 180 screen pixels at this camera, centred.
    auto* render = engine->subsystem<sb::RenderSystem>();
    // 180 pixels centred on row 360 cover rows 270 to 450: row 300 is in the red half, 420 in the
    // blue half, and 200 is above the picture on the black background.
    sb::Rgba8 top = render->pixel(640, 300), bottom = render->pixel(640, 420),
              outside = render->pixel(640, 200);
    EXPECT_EQ(top.r, 0xE0);
    EXPECT_EQ(top.b, 0x20);
    EXPECT_EQ(bottom.r, 0x20);
    EXPECT_EQ(bottom.b, 0xE0);
    EXPECT_EQ(outside.r, 0);

    // Failures come the same way, with the reason.
    struct Case {
        const char* path;
        const char* error;
    } cases[] = {{"/page.html", "not a PNG or JPEG"}, {"/wide.png", "more than the limit of 256x256"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // An optional tells a callback that has not run yet from one that gave an empty reason.
        std::optional<std::string> why;
        sb::SpriteDecodeOptions small;
        // The 300 by 10 picture is well within the default limit, so it is this smaller one that
        // its width breaks.
        small.maxWidth = small.maxHeight = 256;
        sb::fetchSprite(
            *engine, {server.url(c.path)}, {},
            [&](sb::SpritePtr s, std::string error) {
                EXPECT_FALSE(s);
                why = error;
            },
            small);
        // The callback writes to `why` by reference, so the wait has to come before the variable
        // goes out of scope.
        ASSERT_TRUE(runUntil([&] { return why.has_value(); }));
        EXPECT_NE(why->find(c.error), std::string::npos) << *why;
    }
}

} // namespace
} // namespace nettest
