#include "platform/render/RenderSystem.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/render/RenderContext.h"
#include "platform/render/SoftwareBlit.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/render/TextureCache.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIText.h"
#include "platform/render/UiLayout.h"

namespace sb {

namespace {
// How much of its width and height an object shows while turned about y and x (a card turning
// about the vertical axis narrows to an edge, then shows its back mirrored).
Vec2 turnScale(const GameObject& o) {
    Vec2 k{1, 1};
    constexpr float kDeg = 3.14159265358979323846f / 180.0f;
    // Factors multiply up the parent chain: 60 degrees about y on both an object and its parent
    // leaves 0.5 * 0.5 = 0.25 of the width. Past 90 degrees the cosine is negative, which
    // gatherWorld turns into a flip.
    for (const GameObject* p = &o; p; p = p->parent()) {
        Vec3 e = p->localEulerAngles();
        if (e.y != 0) k.x *= std::cos(e.y * kDeg);
        if (e.x != 0) k.y *= std::cos(e.x * kDeg);
    }
    return k;
}
} // namespace

RenderSystem::RenderSystem(Engine& engine, bool headless)
    : RenderSystem(engine, [&] {
          RenderOptions o;
          o.headless = headless;
          return o;
      }()) {}

RenderSystem::RenderSystem(Engine& engine, RenderOptions options)
    : engine_(engine), options_(std::move(options)), ctx_(std::make_unique<RenderContext>(engine)),
      textures_(std::make_unique<TextureCache>(*ctx_)), blitter_(std::make_unique<SoftwareBlitter>(*ctx_)),
      text_(std::make_unique<TextRenderer>(*ctx_)), self_(std::make_shared<RenderSystem*>(this)) {
    ctx_->token = std::make_shared<int>(0);
    IMG_Init(IMG_INIT_PNG);

    if (options_.headless) {
        createHeadlessTarget(options_.width, options_.height);
    } else {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            throw std::runtime_error(std::string("cannot start the video system: ") + SDL_GetError());
        videoInit_ = true;
        window_ =
            SDL_CreateWindow(options_.title.c_str(), options_.x.value_or(SDL_WINDOWPOS_CENTERED),
                             options_.y.value_or(SDL_WINDOWPOS_CENTERED), options_.width, options_.height,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
        if (!window_) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
        SDL_SetWindowMinimumSize(window_, 320, 180);
        // Frames are paced by the engine's loop, so no vsync here.
        const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        const bool softwareAsked = driver && SDL_strcasecmp(driver, "software") == 0;
        if (!softwareAsked) ctx_->renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (!ctx_->renderer) {
            if (!softwareAsked)
                engine_.log().info("Renderer: no hardware renderer (", SDL_GetError(),
                                   "), drawing in software");
            if (!createWindowSurfaceRenderer())
                ctx_->renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!ctx_->renderer)
            throw std::runtime_error(std::string("cannot create a renderer: ") + SDL_GetError());
        SDL_SetRenderDrawBlendMode(ctx_->renderer, SDL_BLENDMODE_BLEND);
        SDL_RendererInfo info{};
        ctx_->software =
            SDL_GetRendererInfo(ctx_->renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
        syncScreenSize();
        if (options_.atlas.value_or(!ctx_->software) && SDL_RenderTargetSupported(ctx_->renderer))
            ctx_->atlas = std::make_unique<TextureAtlas>(ctx_->renderer, ctx_->token);
    }

    // Input outlives this system: the listener reaches it through a pointer that the destructor clears.
    std::shared_ptr<RenderSystem*> self = self_;
    Input& in = engine_.input();
    in.eventListeners.push_back([self](const SDL_Event& e) {
        if (*self) (*self)->onEvent(e);
    });
}

RenderSystem::~RenderSystem() {
    *self_ = nullptr;
    ctx_->atlas.reset();
    // Textures still held by sprites and texts see the expired token and leave the renderer alone.
    ctx_->token.reset();
    pausedText_.reset();
    statsText_.reset();
    blitter_.reset();
    text_.reset();
    if (ctx_->renderer) SDL_DestroyRenderer(ctx_->renderer);
    if (target_) SDL_FreeSurface(target_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

uint64_t RenderSystem::texturesCreated() const {
    return ctx_->texturesCreated;
}

const SpriteRasterCache& RenderSystem::rasters() const {
    return textures_->rasters();
}

int64_t RenderSystem::pixelsDrawn() const {
    return ctx_->pixelsDrawn();
}

void RenderSystem::redrawWhole() {
    ctx_->forgetFrame();
}

uint64_t RenderSystem::turnedPicturesMade() const {
    return blitter_->turnedMade();
}

void RenderSystem::createHeadlessTarget(int w, int h) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    // A new renderer: every texture of the old one is gone with it.
    ctx_->token = std::make_shared<int>(0);
    pausedText_.reset();
    statsText_.reset();
    blitter_->clear();
    if (ctx_->renderer) SDL_DestroyRenderer(ctx_->renderer);
    if (target_) SDL_FreeSurface(target_);
    target_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!target_) throw std::runtime_error(std::string("cannot make the headless frame: ") + SDL_GetError());
    ctx_->renderer = SDL_CreateSoftwareRenderer(target_);
    if (!ctx_->renderer)
        throw std::runtime_error(std::string("cannot make the software renderer: ") + SDL_GetError());
    SDL_SetRenderDrawBlendMode(ctx_->renderer, SDL_BLENDMODE_BLEND);
    ctx_->software = true;
    ctx_->atlas.reset();
    if (options_.atlas.value_or(false))
        ctx_->atlas = std::make_unique<TextureAtlas>(ctx_->renderer, ctx_->token);
    engine_.setScreenSize({float(w), float(h)});
    drawnSinceChange_ = false;
    ctx_->forgetFrame();
}

bool RenderSystem::createWindowSurfaceRenderer() {
#ifdef __EMSCRIPTEN__
    return false; // the page's canvas takes the whole picture anyway
#else
    // SDL's software renderer for a window draws into the window's surface and shows all of it at
    // each present. Drawn by us into the same surface, a frame drawn only where it changed is shown
    // only there. The old renderer goes first: the surface it draws into dies with the old size.
    ctx_->token = std::make_shared<int>(0);
    pausedText_.reset();
    statsText_.reset();
    blitter_->clear();
    if (ctx_->renderer) SDL_DestroyRenderer(ctx_->renderer);
    ctx_->renderer = nullptr;
    // The window's own pixels, shown by the windowing system, not a texture of a GPU renderer that
    // SDL would upload whole at each update (and that is itself drawn in software without a GPU).
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    windowSurface_ = SDL_GetWindowSurface(window_);
    if (windowSurface_) ctx_->renderer = SDL_CreateSoftwareRenderer(windowSurface_);
    if (!ctx_->renderer) {
        windowSurface_ = nullptr;
        return false;
    }
    SDL_SetRenderDrawBlendMode(ctx_->renderer, SDL_BLENDMODE_BLEND);
    ctx_->software = true;
    ctx_->atlas.reset();
    if (options_.atlas.value_or(false))
        ctx_->atlas = std::make_unique<TextureAtlas>(ctx_->renderer, ctx_->token);
    ctx_->forgetFrame();
    return true;
#endif
}

void RenderSystem::present() {
    if (!windowSurface_) {
        SDL_RenderPresent(ctx_->renderer);
        return;
    }
#ifndef __EMSCRIPTEN__
    SDL_RenderFlush(ctx_->renderer);
    int failed = 0;
    if (ctx_->drewWhole())
        failed = SDL_UpdateWindowSurface(window_);
    else if (!ctx_->damage.empty())
        failed = SDL_UpdateWindowSurfaceRects(window_, ctx_->damage.data(), int(ctx_->damage.size()));
    // SDL gave the window a new surface (it was resized and back): drawn whole into that one next.
    if (failed) windowSurfaceStale_ = true;
#endif
}

void RenderSystem::syncScreenSize() {
#ifndef __EMSCRIPTEN__
    if (windowSurface_) {
        // A resized window has a new surface: a new renderer draws into it (else SDL's own).
        int pw = 0, ph = 0;
        SDL_GetWindowSizeInPixels(window_, &pw, &ph);
        if (windowSurfaceStale_ || pw != windowSurface_->w || ph != windowSurface_->h) {
            windowSurfaceStale_ = false;
            if (!createWindowSurfaceRenderer()) {
                engine_.log().warning("Window: cannot draw into its new surface (", SDL_GetError(),
                                      "), drawing through SDL's software renderer");
                ctx_->renderer = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
                if (!ctx_->renderer)
                    throw std::runtime_error(std::string("cannot create a renderer: ") + SDL_GetError());
                SDL_SetRenderDrawBlendMode(ctx_->renderer, SDL_BLENDMODE_BLEND);
            }
        }
    }
#endif
    if (options_.headless) {
        // The headless frame follows the engine's screen size, so a test can try other windows.
        Vec2 s = engine_.screenSize();
        int w = std::max(1, int(std::lround(s.x))), h = std::max(1, int(std::lround(s.y)));
        if (!target_ || target_->w != w || target_->h != h) createHeadlessTarget(w, h);
        return;
    }
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(ctx_->renderer, &w, &h) == 0 && w > 0 && h > 0) {
        Vec2 s{float(w), float(h)};
        if (!(engine_.screenSize() == s)) engine_.setScreenSize(s);
    }
#ifndef __EMSCRIPTEN__
    // The display's density, in drawable pixels (a high-density window draws more pixels than it
    // has points). The browser build takes it from the device pixel ratio instead.
    float ddpi = 0;
    int pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &pw, &ph);
    if (!engine_.dpiFixed() &&
        SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 && pw > 0 &&
        w > 0)
        engine_.setDpi(ddpi * float(w) / float(pw));
#endif
}

std::string RenderSystem::rendererName() const {
    SDL_RendererInfo info{};
    if (ctx_->renderer && SDL_GetRendererInfo(ctx_->renderer, &info) == 0 && info.name) return info.name;
    return "";
}

// On a high-density display the window size and the output size differ: with a 1280 wide window
// and a 2560 wide output, x = 100 becomes 200. Without a window the point is already in pixels and
// is returned as it is.
Vec2 RenderSystem::windowToPixels(Vec2 p) const {
    if (!window_) return p;
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(ctx_->renderer, &pw, &ph);
    if (ww <= 0 || wh <= 0) return p;
    return {p.x * float(pw) / float(ww), p.y * float(ph) / float(wh)};
}

void RenderSystem::toggleFullscreen() {
    if (!window_) return;
    fullscreen_ = !fullscreen_;
    if (SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        engine_.log().warning("Window: cannot switch fullscreen (", SDL_GetError(), ")");
        // Taken back when SDL refuses, so the flag keeps matching the window and the next toggle
        // asks for the right mode.
        fullscreen_ = !fullscreen_;
    }
    syncScreenSize();
}

// ---- window events and pausing --------------------------------------------------------------

void RenderSystem::onEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_WINDOWEVENT:
        // Other windows (a dialog, a second window) say nothing about this one's focus.
        if (window_ && e.window.windowID != SDL_GetWindowID(window_)) break;
        // Whatever happened to the window, its next frame is drawn whole: a resized window has a
        // new surface, and a window shown again may not have kept its pixels.
        ctx_->forgetFrame();
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            pauseFromWindow();
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            resumeFromWindow();
            break;
        case SDL_WINDOWEVENT_RESTORED:
            if (window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS)) resumeFromWindow();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED:
            if (windowSurface_) windowSurfaceStale_ = true;
            if (!options_.headless) syncScreenSize();
            break;
        default:
            break;
        }
        break;
    case SDL_APP_WILLENTERBACKGROUND:
        pauseFromWindow();
        break;
    case SDL_APP_DIDENTERFOREGROUND:
        resumeFromWindow();
        break;
    default:
        break;
    }
}

// Marks the pause as the window's own only when the engine was still running. A pause set
// elsewhere therefore survives losing and regaining focus, and a focus loss followed by a minimise
// pauses just once.
void RenderSystem::pauseFromWindow() {
    if (engine_.paused()) return;
    engine_.setPaused(true);
    pausedByWindow_ = true;
}

void RenderSystem::resumeFromWindow() {
    if (!pausedByWindow_) return;
    pausedByWindow_ = false;
    engine_.setPaused(false);
}

// ---- scene and frame phases -----------------------------------------------------------------

void RenderSystem::sceneCreated(Scene&) {}

void RenderSystem::sceneClosing(Scene&) {
    // The lists point into the scene's objects.
    world_.clear();
    canvases_.clear();
    blitter_->clear();
}

void RenderSystem::input(Scene&, float) {
    Input& in = engine_.input();
    if (in.keyPressed(SDLK_F11)) toggleFullscreen();
    // Only noted here; draw takes the shot once this frame has been rendered.
    if (in.keyPressed(SDLK_F12)) shotPending_ = true;
    if (in.keyPressed(SDLK_F3)) {
        showStats_ = !showStats_;
        // Switching either way starts afresh: a zero start time makes measureFrame open a new
        // window, and the empty line keeps drawStats quiet until that window has closed.
        statsLine_.clear();
        statsFrames_ = 0;
        statsWindowStart_ = statsLast_ = 0;
    }
}

// Averages over windows of at least half a second, so the numbers stay readable. The first call
// only records the start, and each later one counts a frame. For example, 30 frames in 0.5 s with
// 0.05 s of added physics time read as 16.7 ms, 60 FPS and physics 10.0%.
void RenderSystem::measureFrame() {
    uint64_t now = SDL_GetPerformanceCounter();
    double physics = engine_.state<FrameStats>().physicsSeconds;
    if (statsWindowStart_ == 0) {
        statsWindowStart_ = statsLast_ = now;
        statsPhysicsStart_ = physics;
        return;
    }
    statsLast_ = now;
    ++statsFrames_;
    double span = double(now - statsWindowStart_) / double(SDL_GetPerformanceFrequency());
    if (span < 0.5) return;
    double frameMs = span * 1000.0 / statsFrames_;
    double share = 100.0 * (physics - statsPhysicsStart_) / span;
    char buf[96];
    std::snprintf(buf, sizeof buf, "%.1f ms  %.0f FPS  physics %.1f%%", frameMs, statsFrames_ / span, share);
    statsLine_ = buf;
    // The next window starts exactly where this one ended, so no frame falls between two windows.
    statsWindowStart_ = now;
    statsPhysicsStart_ = physics;
    statsFrames_ = 0;
}

void RenderSystem::drawStats() {
    if (statsLine_.empty()) return;
    Vec2 screen = engine_.screenSize();
    int px = std::max(12, int(std::lround(22 * screen.y / 720.0f)));
    if (!statsText_) statsText_ = std::make_shared<TextRenderData>();
    if (!statsText_->tex.ownedBy(ctx_->token) || statsText_->pixelSize != px ||
        statsText_->text != statsLine_)
        text_->render(*statsText_, statsLine_, px, true, 0, -1);
    SDL_Texture* tex = statsText_->tex.texture;
    if (!tex) return;
    float w = float(statsText_->tex.width), h = float(statsText_->tex.height), pad = px * 0.3f;
    ctx_->fill({0, 0, w + 2 * pad, h + 2 * pad}, 0, 0, 0, 160);
    SDL_FRect dst{pad, pad, w, h};
    applyColor(statsText_->tex, {1, 1, 0.6f, 1});
    ctx_->copy(tex, nullptr, dst);
}

void RenderSystem::draw(Scene& scene) {
    syncScreenSize();
    if (showStats_) measureFrame();
    bool lazy = options_.headless && !options_.drawEveryFrame;
    if (lazy)
        drawnSinceChange_ = false;
    else
        render(scene);
    if (shotPending_) {
        // Before the present: afterwards the back buffer is undefined.
        shotPending_ = false;
        std::string path = prefShotPath();
        if (screenshotNow(path, lazy)) engine_.log().info("Screenshot: ", path);
    }
    if (!options_.headless) present();
}

// ---- UI queries -----------------------------------------------------------------------------

UIButton* RenderSystem::buttonAt(Vec2 p) {
    Scene* scene = engine_.scene();
    if (!scene) return nullptr;
    UiLayout& layout = UiLayout::of(*scene);
    // Runs before the lookup so that the point is tested against the current screen size, not that
    // of the last drawn frame.
    layout.ensure(*scene, engine_.screenSize());
    return layout.buttonAt(p);
}

std::optional<Vec2> RenderSystem::uiCenterOf(GameObject& o) {
    Scene* scene = engine_.scene();
    // The layout searched below belongs to the current scene, so an object of another scene, like
    // an inactive one, has no centre to give.
    if (!scene || !o.activeInHierarchy() || o.scene() != scene) return std::nullopt;
    UiLayout& layout = UiLayout::of(*scene);
    layout.ensure(*scene, engine_.screenSize());
    return layout.centerOf(o);
}

// ---- world sprites --------------------------------------------------------------------------

void RenderSystem::gatherWorld(Scene& scene) {
    world_.clear();
    Camera* cam = scene.mainCamera();
    Vec2 screen = engine_.screenSize();
    float ppu = cam ? cam->pixelsPerUnit() : 0;
    Vec2 camPos = cam ? cam->gameObject().position().xy() : Vec2{};
    float ortho = cam ? cam->orthographicSize : 5;
    uint32_t seq = 0;
    // Canvases draw their subtrees as UI; every other active object may have sprites.
    findCanvases(scene, canvases_, [&](GameObject& obj) {
        GameObject* o = &obj;
        if (cam) {
            for (Component* c : o->components()) {
                auto* sr = componentAs<SpriteRenderer>(c);
                if (!sr || !sr->enabled() || !sr->sprite) continue;
                const Sprite& sp = *sr->sprite;
                if (!textures_->measured(sp)) continue;
                // Culled first, on a bound that needs only the position and the scale: turning about
                // x or y only narrows a picture, and no corner lies farther from a pivot inside it
                // than the whole diagonal. Most of a big pile is off screen and costs no more than this.
                Vec2 at = worldToScreen2D(o->position().xy(), screen, camPos, ortho);
                Vec2 ls = o->lossyScale();
                Vec2 ws = sp.worldSize();
                float outside = std::max({1.0f, std::fabs(sp.pivot.x), std::fabs(1 - sp.pivot.x),
                                          std::fabs(sp.pivot.y), std::fabs(1 - sp.pivot.y)});
                float bound = std::hypot(ws.x * ls.x, ws.y * ls.y) * ppu * outside;
                if (at.x + bound < 0 || at.x - bound > screen.x || at.y + bound < 0 ||
                    at.y - bound > screen.y)
                    continue;
                Vec2 turn = turnScale(*o);
                ls = {ls.x * turn.x, ls.y * turn.y};
                float w = std::fabs(ws.x * ls.x) * ppu, h = std::fabs(ws.y * ls.y) * ppu;
                if (w < 0.01f || h < 0.01f) continue;
                bool fx = ls.x < 0, fy = ls.y < 0;
                float px = fx ? 1 - sp.pivot.x : sp.pivot.x;
                float py = fy ? 1 - sp.pivot.y : sp.pivot.y;
                SDL_FPoint centre{px * w, (1 - py) * h};
                // Then exactly: the farthest corner from the pivot decides.
                float reach = std::hypot(std::max(centre.x, w - centre.x), std::max(centre.y, h - centre.y));
                if (at.x + reach < 0 || at.x - reach > screen.x || at.y + reach < 0 ||
                    at.y - reach > screen.y)
                    continue;
                float scaleNeed = clampf(std::max(std::fabs(ls.x), std::fabs(ls.y)), 0.5f, 4.0f);
                textures_->noteNeed(sp, ppu / sp.pixelsPerUnit * scaleNeed);
                WorldItem item;
                item.order = sr->sortingOrder;
                item.seq = seq++;
                item.renderer = sr;
                item.sprite = &sp;
                item.dst = {at.x - centre.x, at.y - centre.y, w, h};
                item.center = centre;
                item.angle =
                    -double(o->eulerAngles().z); // screen y points down: counter-clockwise is negative
                item.flip = (fx ? SDL_FLIP_HORIZONTAL : 0) | (fy ? SDL_FLIP_VERTICAL : 0);
                item.color = sr->color;
                textures_->noteShown(sp, item.dst, item.angle, item.flip);
                world_.push_back(item);
            }
        }
    });
    if (ctx_->software) blitter_->noteMotion(world_);
    std::sort(world_.begin(), world_.end(), [](const WorldItem& a, const WorldItem& b) {
        return a.order != b.order ? a.order < b.order : a.seq < b.seq;
    });
}

// ---- drawing --------------------------------------------------------------------------------

void RenderSystem::render(Scene& scene) {
    ++ctx_->frame;
    ctx_->sceneFrame = scene.frame();
    ctx_->lastTexture = nullptr;
    ctx_->textureChanges = 0;
    gatherWorld(scene);
    UiLayout& layout = UiLayout::of(scene);
    layout.ensure(canvases_, engine_.screenSize());
    for (const UiItem& it : layout.items()) {
        if (it.kind != UiItem::Image || it.rect.w <= 0 || it.rect.h <= 0) continue;
        const auto* image = static_cast<UIImage*>(it.comp);
        const Sprite* sp = image->sprite.get();
        // A picture that keeps its aspect is drawn at the smaller of the two ratios.
        if (sp && textures_->measured(*sp)) {
            float kx = it.rect.w / sp->width, ky = it.rect.h / sp->height;
            textures_->noteNeed(*sp, image->preserveAspect ? std::min(kx, ky) : std::max(kx, ky));
        }
    }

    Color bg{0, 0, 0, 1};
    if (Camera* cam = scene.mainCamera()) bg = cam->backgroundColor;
    ctx_->beginFrame(bg);
    drawWorld();
    drawUi(layout);
    if (engine_.paused()) drawPausedOverlay();
    if (showStats_) drawStats();
    // Copies kept for sprites not drawn this frame are dropped.
    blitter_->endFrame();
    // SDL's software renderer keeps the frame's pixels (our surface headless, the window's surface
    // in a window); other renderers leave the back buffer undefined after a present.
    ctx_->finishFrame(ctx_->software && options_.keepFrames);
    if (ctx_->atlas) ctx_->atlas->endFrame(ctx_->frame);
    if (options_.headless) SDL_RenderFlush(ctx_->renderer);
    drawnSinceChange_ = true;
    textureChanges_ = ctx_->textureChanges;
}

void RenderSystem::drawWorld() {
    spritesDrawn_ = 0;
    for (WorldItem it : world_) {
        SDL_Texture* tex = textures_->texture(*it.sprite);
        if (!tex || it.color.a <= 0) continue;
        auto& rd = *static_cast<SpriteRenderData*>(it.sprite->renderData.get());
        // A picture far larger than the screen holds only the part around what shows.
        it.dst = TextureCache::placed(rd, it.dst, it.flip);
        if (ctx_->software && it.angle != 0 && blitter_->drawTurned(it, rd)) {
            ++spritesDrawn_;
            continue;
        }
        const OwnedTexture& info = rd.tex;
        applyColor(info, it.color, it.angle == 0);
        if (!(ctx_->software && it.angle == 0 && it.flip == 0 && blitter_->drawScaled(it, rd)))
            blitter_->copy(tex, info, it.dst, it.angle, &it.center, it.flip);
        ++spritesDrawn_;
    }
}

void RenderSystem::drawUi(const UiLayout& layout) {
    uiDrawn_ = 0;
    for (const UiItem& it : layout.items()) {
        // Text may overflow a rect of no size; a picture has nothing to fill.
        if (it.kind == UiItem::Text) {
            if (text_->draw(it)) ++uiDrawn_;
            continue;
        }
        if (it.rect.w <= 0 || it.rect.h <= 0) continue;
        auto* image = static_cast<UIImage*>(it.comp);
        Color c = image->color;
        if (it.tint) c = mul(c, it.tint->currentTint());
        if (c.a <= 0) continue;
        SDL_FRect dst{it.rect.x, it.rect.y, it.rect.w, it.rect.h};
        if (!image->sprite) {
            ctx_->fill(dst, channel(c.r), channel(c.g), channel(c.b), channel(c.a));
            ++uiDrawn_;
            continue;
        }
        const Sprite& sp = *image->sprite;
        SDL_Texture* tex = textures_->texture(sp);
        if (!tex) continue;
        if (image->preserveAspect && sp.width > 0 && sp.height > 0) {
            float k = std::min(dst.w / sp.width, dst.h / sp.height);
            float w = sp.width * k, h = sp.height * k;
            dst = {dst.x + (dst.w - w) * 0.5f, dst.y + (dst.h - h) * 0.5f, w, h};
        }
        const OwnedTexture& info = static_cast<SpriteRenderData*>(sp.renderData.get())->tex;
        applyColor(info, c);
        blitter_->copy(tex, info, dst, 0, nullptr,
                       (it.flipX ? SDL_FLIP_HORIZONTAL : 0) | (it.flipY ? SDL_FLIP_VERTICAL : 0));
        ++uiDrawn_;
    }
}

TextFit RenderSystem::fitText(const std::string& text, int pixelSize, bool bold, int boxW, int boxH) {
    return text_->fit(text, pixelSize, bold, boxW, boxH);
}

std::u32string RenderSystem::missingGlyphs(const std::string& text, bool bold) {
    return text_->missingGlyphs(text, bold);
}

void RenderSystem::drawPausedOverlay() {
    Vec2 screen = engine_.screenSize();
    ctx_->fill({0, 0, screen.x, screen.y}, 0, 0, 0, 150);
    if (!pausedSpriteLooked_) {
        pausedSpriteLooked_ = true;
        pausedSprite_ = engine_.assets().sprite("ui/paused");
    }
    float k = screen.y / 720.0f;
    if (pausedSprite_ && textures_->measured(*pausedSprite_)) {
        const Sprite& sp = *pausedSprite_;
        float w = sp.width * k, h = sp.height * k;
        textures_->noteNeed(sp, k);
        if (SDL_Texture* tex = textures_->texture(sp)) {
            SDL_FRect dst{(screen.x - w) * 0.5f, (screen.y - h) * 0.5f, w, h};
            applyColor(static_cast<SpriteRenderData*>(sp.renderData.get())->tex, {1, 1, 1, 1});
            ctx_->copy(tex, nullptr, dst);
            return;
        }
    }
    // No picture: the word itself, in the player's language.
    int px = std::max(8, int(std::lround(72 * k)));
    const std::string word(engine_.text("paused"));
    if (!pausedText_) pausedText_ = std::make_shared<TextRenderData>();
    if (!pausedText_->tex.ownedBy(ctx_->token) || pausedText_->pixelSize != px || pausedText_->text != word)
        text_->render(*pausedText_, word, px, true, 1, -1);
    if (SDL_Texture* tex = pausedText_->tex.texture) {
        float w = float(pausedText_->tex.width), h = float(pausedText_->tex.height);
        SDL_FRect dst{(screen.x - w) * 0.5f, (screen.y - h) * 0.5f, w, h};
        applyColor(pausedText_->tex, {1, 1, 1, 1});
        ctx_->copy(tex, nullptr, dst);
    }
}

} // namespace sb
