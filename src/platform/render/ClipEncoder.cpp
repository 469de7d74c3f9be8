/*
 * Packs RGBA frames into an animated WebP held in memory, and shrinks single images by box
 * averaging. The encoder takes its size from the first frame, then adds the frames in order with
 * their start times. The two functions share no state and can be used apart.
 */
#include "platform/render/ClipEncoder.h"

#include <webp/encode.h>
#include <webp/mux.h>

#include <algorithm>

namespace sb {

std::string encodeAnimatedWebp(const std::vector<ClipImage>& frames, const ClipOptions& options,
                               std::string& error) {
    if (frames.empty() || frames[0].width <= 0 || frames[0].height <= 0) {
        error = "no frames to encode";
        return {};
    }
    const int w = frames[0].width, h = frames[0].height;
    WebPAnimEncoderOptions animOptions;
    WebPConfig config;
    if (!WebPAnimEncoderOptionsInit(&animOptions) || !WebPConfigInit(&config)) {
        error = "libwebp version mismatch";
        return {};
    }
    animOptions.anim_params.loop_count = options.loops;
    // Key frames now and then keep a seek (or a player joining late) cheap.
    animOptions.kmax = 30;
    config.quality = float(std::clamp(options.quality, 0, 100));
    config.method = 4;
    WebPAnimEncoder* enc = WebPAnimEncoderNew(w, h, &animOptions);
    if (!enc) {
        error = "cannot start the encoder";
        return {};
    }
    std::string out;
    WebPPicture pic;
    int timestamp = 0;
    // From here on ok carries any failure down to the common cleanup, so the encoder and the
    // picture are released on every path.
    bool ok = WebPPictureInit(&pic);
    pic.width = w;
    pic.height = h;
    pic.use_argb = 1;
    for (const ClipImage& f : frames) {
        if (!ok) break;
        if (f.width != w || f.height != h || f.rgba.size() != size_t(w) * size_t(h) * 4) {
            error = "frames differ in size";
            ok = false;
            break;
        }
        // Importing allocates the picture's buffer anew and drops the previous one, so one picture
        // serves all frames.
        ok = WebPPictureImportRGBA(&pic, f.rgba.data(), w * 4) &&
             WebPAnimEncoderAdd(enc, &pic, timestamp, &config);
        timestamp += options.frameMs;
    }
    WebPData data;
    WebPDataInit(&data);
    // The null frame closes the animation and gives the last picture its duration: three frames of
    // 50 ms start at 0, 50 and 100, and end at 150.
    if (ok) ok = WebPAnimEncoderAdd(enc, nullptr, timestamp, nullptr) && WebPAnimEncoderAssemble(enc, &data);
    if (ok)
        out.assign(reinterpret_cast<const char*>(data.bytes), data.size);
    else if (error.empty())
        error = WebPAnimEncoderGetError(enc);
    // Only after the bytes are copied into out and the encoder's error text is read may these be
    // released.
    WebPDataClear(&data);
    WebPPictureFree(&pic);
    WebPAnimEncoderDelete(enc);
    return out;
}

ClipImage shrinkToLongSide(const ClipImage& src, int longSide) {
    const int longest = std::max(src.width, src.height);
    if (longest <= longSide || longest <= 0) return src;
    ClipImage out;
    // Widened to 64 bits so the product cannot overflow. The minimum of 1 keeps thin images alive:
    // 1000x1 shrunk to 100 would otherwise get height 0.
    out.width = std::max(1, int(int64_t(src.width) * longSide / longest));
    out.height = std::max(1, int(int64_t(src.height) * longSide / longest));
    out.rgba.resize(size_t(out.width) * size_t(out.height) * 4);
    for (int y = 0; y < out.height; ++y) {
        // Neighbouring boxes share their edge, so no source row is skipped or counted twice: 5
        // rows into 2 gives rows 0-1 and 2-4.
        const int y0 = int(int64_t(y) * src.height / out.height);
        const int y1 = std::max(y0 + 1, int(int64_t(y + 1) * src.height / out.height));
        for (int x = 0; x < out.width; ++x) {
            const int x0 = int(int64_t(x) * src.width / out.width);
            const int x1 = std::max(x0 + 1, int(int64_t(x + 1) * src.width / out.width));
            uint32_t sum[4] = {0, 0, 0, 0};
            for (int sy = y0; sy < y1; ++sy) {
                const uint8_t* p = src.rgba.data() + (size_t(sy) * size_t(src.width) + size_t(x0)) * 4;
                for (int sx = x0; sx < x1; ++sx, p += 4)
                    for (int c = 0; c < 4; ++c)
                        sum[c] += p[c];
            }
            const uint32_t n = uint32_t((x1 - x0) * (y1 - y0));
            uint8_t* q = out.rgba.data() + (size_t(y) * size_t(out.width) + size_t(x)) * 4;
            // Adding half the count rounds to nearest: a sum of 7 over 4 texels gives 2, not 1.
            for (int c = 0; c < 4; ++c)
                q[c] = uint8_t((sum[c] + n / 2) / n);
        }
    }
    return out;
}

} // namespace sb
