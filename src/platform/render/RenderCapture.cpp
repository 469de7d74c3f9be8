/*
 * Reads the drawn frame back as a PNG file, as an RGBA clip image or as a single pixel.
 * Screenshots and clip frames both go through readFrame, then save or convert the surface it hands
 * out; pixel reads its one value directly. Headless runs read target_ in memory, others ask the
 * SDL renderer. Where the pixels may be out of date, the scene is rendered first.
 */
#include "platform/render/RenderSystem.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <ctime>

#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/render/ClipEncoder.h"
#include "platform/render/RenderContext.h"

// Reading the last frame back: screenshots (--screenshot, F12) and the pixels tests probe.
namespace sb {

bool RenderSystem::readFrame(SDL_Surface*& out) {
    out = nullptr;
    if (options_.headless) {
        // Lent, not copied: target_ stays with the renderer, while the surface made below belongs
        // to the caller. Callers therefore compare with target_ before freeing.
        out = target_;
        return target_ != nullptr;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(ctx_->renderer, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    if (SDL_RenderReadPixels(ctx_->renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0) {
        SDL_FreeSurface(s);
        return false;
    }
    out = s;
    return true;
}

bool RenderSystem::screenshotNow(const std::string& path, bool redraw) {
    // Without a scene nothing is redrawn, and whatever the frame holds is read.
    if (redraw)
        if (Scene* scene = engine_.scene()) render(*scene);
    SDL_Surface* s = nullptr;
    if (!readFrame(s)) {
        engine_.log().error("Screenshot: cannot read the frame (", SDL_GetError(), ")");
        return false;
    }
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) engine_.log().error("Screenshot: cannot write ", path, " (", SDL_GetError(), ")");
    if (s != target_) SDL_FreeSurface(s);
    return ok;
}

bool RenderSystem::screenshot(const std::string& path) {
    // The back buffer is undefined after a present: draw the (unchanged) frame again before reading.
    return screenshotNow(path, !options_.headless || !drawnSinceChange_);
}

// Renders on every call, unlike screenshot, which can reuse a headless frame. On failure out keeps
// its former contents, since it is written only after the conversion succeeds.
bool RenderSystem::captureFrame(ClipImage& out) {
    Scene* scene = engine_.scene();
    if (!scene) return false;
    render(*scene);
    SDL_Surface* s = nullptr;
    if (!readFrame(s)) {
        engine_.log().error("Clip: cannot read the frame (", SDL_GetError(), ")");
        return false;
    }
    // RGBA32 means the bytes lie in the order R, G, B, A on any machine, which is the layout
    // ClipImage holds.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (s != target_) SDL_FreeSurface(s);
    if (!rgba) {
        engine_.log().error("Clip: cannot convert the frame (", SDL_GetError(), ")");
        return false;
    }
    out.width = rgba->w;
    out.height = rgba->h;
    out.rgba.resize(size_t(rgba->w) * size_t(rgba->h) * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may be wider than its pixels, while ClipImage
    // has no padding.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.rgba.data() + size_t(y) * size_t(rgba->w) * 4,
                    static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch, size_t(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    // Opaque, whatever the renderer left in the alpha channel: a clip has no background behind it.
    for (size_t i = 3; i < out.rgba.size(); i += 4)
        out.rgba[i] = 255;
    return true;
}

Rgba8 RenderSystem::pixel(int x, int y) {
    if (!options_.headless || !drawnSinceChange_)
        if (Scene* s = engine_.scene()) render(*s);
    Rgba8 out;
    if (options_.headless) {
        // A headless read outside the frame gives a default Rgba8 instead of touching memory
        // beyond the surface.
        if (!target_ || x < 0 || y < 0 || x >= target_->w || y >= target_->h) return out;
        SDL_LockSurface(target_);
        // The offset counts four bytes per pixel, so target_ has to be a 32-bit surface; the order
        // of its channels is left to SDL_GetRGBA.
        Uint32 v = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(target_->pixels) +
                                                    y * target_->pitch + x * 4);
        SDL_UnlockSurface(target_);
        SDL_GetRGBA(v, target_->format, &out.r, &out.g, &out.b, &out.a);
        return out;
    }
    SDL_Rect r{x, y, 1, 1};
    Uint32 v = 0;
    // ARGB8888 is defined on the 32-bit value, so the shifts hold for any byte order: 0xFF204060
    // gives alpha 255, red 32, green 64, blue 96.
    if (SDL_RenderReadPixels(ctx_->renderer, &r, SDL_PIXELFORMAT_ARGB8888, &v, 4) == 0) {
        out.a = Uint8(v >> 24);
        out.r = Uint8(v >> 16);
        out.g = Uint8(v >> 8);
        out.b = Uint8(v);
    }
    return out;
}

std::string RenderSystem::prefShotPath() const {
    std::string dir = "./";
    // SDL returns the folder with its trailing separator, so the file name is appended directly.
    // If there is none, the working directory serves.
    if (char* p = SDL_GetPrefPath("Stickbox", "Stickbox")) {
        dir = p;
        SDL_free(p);
    }
    std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    return dir + "screenshot-" + stamp + ".png";
}

} // namespace sb
