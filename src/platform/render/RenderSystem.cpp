#include "platform/render/RenderSystem.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <stdexcept>

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/render/Animator.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/render/RenderData.h"
#include "platform/render/SoftwareTurn.h"
#include "platform/render/SpriteRaster.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIText.h"

namespace sb {

namespace {
/// The whole texels of a `w` x `h` picture drawn at `dst` that show on a frame of `screen` pixels,
/// and the frame area they cover. False when none show.
bool visibleTexels(const SDL_FRect& dst, Vec2 screen, int w, int h, SDL_Rect& src, float& shownArea) {
    float x0 = std::max(dst.x, 0.0f), y0 = std::max(dst.y, 0.0f);
    float x1 = std::min(dst.x + dst.w, screen.x), y1 = std::min(dst.y + dst.h, screen.y);
    if (x1 <= x0 || y1 <= y0) return false;
    shownArea = (x1 - x0) * (y1 - y0);
    float kx = float(w) / dst.w, ky = float(h) / dst.h;
    int sx0 = std::clamp(int(std::floor((x0 - dst.x) * kx)), 0, w - 1);
    int sy0 = std::clamp(int(std::floor((y0 - dst.y) * ky)), 0, h - 1);
    int sx1 = std::clamp(int(std::ceil((x1 - dst.x) * kx)), sx0 + 1, w);
    int sy1 = std::clamp(int(std::ceil((y1 - dst.y) * ky)), sy0 + 1, h);
    src = {sx0, sy0, sx1 - sx0, sy1 - sy0};
    return true;
}
const char* kFontRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* kFontBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Shrinking a raster waits until the screen needs three buckets (3.4x) less, so zooming back and
// forth or a scale animation never rasterises again and again.
constexpr int kShrinkBuckets = 3;

// A turned copy made by us is reused while every corner of the sprite stays within this many pixels
// of where it should be (a body at rest still turns by a hair each step).
constexpr double kTurnReuseError = 0.25;

// Scaled sprites showing at least this many pixels are scaled once and kept while they stay put.
constexpr float kScaledKeepArea = 256.0f * 256.0f;

Uint8 channel(float v) {
    return Uint8(std::lround(clampf(v, 0, 1) * 255.0f));
}

Color mul(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// White and opaque leave the texture unmodulated, which the software renderer draws much faster.
// An opaque picture drawn upright needs no blending; turned, its corners do.
void applyColor(const OwnedTexture& t, Color c, bool upright = true) {
    Uint8 a = channel(c.a);
    SDL_SetTextureColorMod(t.texture, channel(c.r), channel(c.g), channel(c.b));
    SDL_SetTextureAlphaMod(t.texture, a);
    SDL_SetTextureBlendMode(t.texture,
                            t.opaque && a == 255 && upright ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

bool allOpaque(SDL_Surface* s) {
    if (!s->format->Amask) return true;
    SDL_Surface* rgba = s->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? s
                            : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!rgba) return false;
    bool opaque = true;
    SDL_LockSurface(rgba);
    for (int y = 0; opaque && y < rgba->h; ++y) {
        const Uint32* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch);
        for (int x = 0; x < rgba->w; ++x)
            if ((row[x] >> 24) != 0xff) {
                opaque = false;
                break;
            }
    }
    SDL_UnlockSurface(rgba);
    if (rgba != s) SDL_FreeSurface(rgba);
    return opaque;
}
} // namespace

void OwnedTexture::reset() {
    if (texture && !owner.expired()) SDL_DestroyTexture(texture);
    texture = nullptr;
    width = height = 0;
}

struct RenderSystem::WorldItem {
    int order;
    uint32_t seq;
    const void* renderer; // the SpriteRenderer, which a turned copy is kept for
    const Sprite* sprite;
    SDL_FRect dst;
    SDL_FPoint center;
    double angle;
    int flip;
    Color color;
};

// What a turned copy shows: the sprite's pixels turned, mirrored and tinted into the part of the
// frame that `region` covers.
struct RenderSystem::TurnedCopy {
    std::weak_ptr<void> source; // the sprite's render data
    SDL_Texture* sourceTex = nullptr;
    OwnedTexture tex;
    SDL_Rect region{};
    float w = 0, h = 0, cx = 0, cy = 0, pivotX = 0, pivotY = 0;
    double angle = 0;
    int flip = 0;
    Uint8 mod[4]{};
    uint64_t usedFrame = 0;
};

// The part of a scaled sprite inside the frame, at its size on screen.
struct RenderSystem::ScaledCopy {
    std::weak_ptr<void> source; // the sprite's render data
    SDL_Texture* sourceTex = nullptr;
    OwnedTexture tex;
    SDL_Rect src{}, dst{}, shown{};
    uint64_t usedFrame = 0;
};

struct RenderSystem::UiItem {
    enum Kind { Image, Text } kind;
    Component* comp;
    ScreenRect rect;
    Vec2 scale; // node scale times the canvas scale (text textures are drawn at it)
    float canvasScale;
    int flip;
    UIButton* tint; // a button on the same object tints its image
};

struct RenderSystem::UiHit {
    ScreenRect rect;
    UIButton* button; // the nearest enabled button on the object or its parents, or nullptr
};

// A node's rect: the point p in its own rect [0, size] is at origin + scale * p in canvas units.
struct RenderSystem::UiFrame {
    Vec2 origin;
    Vec2 scale{1, 1};
    Vec2 size;
    float canvasScale = 1;
    float screenH = 0;
};

RenderSystem::RenderSystem(Engine& engine, bool headless)
    : RenderSystem(engine, [&] {
          RenderOptions o;
          o.headless = headless;
          return o;
      }()) {}

RenderSystem::RenderSystem(Engine& engine, RenderOptions options)
    : engine_(engine), options_(std::move(options)), token_(std::make_shared<int>(0)),
      self_(std::make_shared<RenderSystem*>(this)) {
    if (TTF_Init() != 0)
        engine_.log().error("Text: cannot start SDL_ttf (", TTF_GetError(), "); texts are not drawn");
    else
        ttfInit_ = true;
    IMG_Init(IMG_INIT_PNG);

    if (options_.headless) {
        createHeadlessTarget(options_.width, options_.height);
    } else {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            throw std::runtime_error(std::string("cannot start the video system: ") + SDL_GetError());
        videoInit_ = true;
        window_ = SDL_CreateWindow(options_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options_.width, options_.height,
                                   SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_SHOWN);
        if (!window_) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
        SDL_SetWindowMinimumSize(window_, 320, 180);
        // Frames are paced by the engine's loop, so no vsync here.
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer_) {
            engine_.log().info("Renderer: no hardware renderer (", SDL_GetError(), "), drawing in software");
            renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        }
        if (!renderer_) throw std::runtime_error(std::string("cannot create a renderer: ") + SDL_GetError());
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_RendererInfo info{};
        software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
        syncScreenSize();
    }

    // Input outlives this system: the hooks reach it through a pointer that the destructor clears.
    std::shared_ptr<RenderSystem*> self = self_;
    Input& in = engine_.input();
    in.eventListeners.push_back([self](const SDL_Event& e) {
        if (*self) (*self)->onEvent(e);
    });
    in.uiHitTest = [self](Vec2 p) {
        RenderSystem* r = *self;
        if (!r || !r->engine_.scene()) return false;
        r->ensureLayout(*r->engine_.scene());
        for (auto it = r->hits_.rbegin(); it != r->hits_.rend(); ++it)
            if (it->rect.contains(p))
                return it->button && it->button->interactable && it->button->isActiveAndEnabled();
        return false;
    };
    in.uiCenterOf = [self](GameObject& o) -> std::optional<Vec2> {
        RenderSystem* r = *self;
        if (!r) return std::nullopt;
        return r->uiCenterOf(o);
    };
}

RenderSystem::~RenderSystem() {
    *self_ = nullptr;
    engine_.input().uiHitTest = nullptr;
    engine_.input().uiCenterOf = nullptr;
    // Textures still held by sprites and texts see the expired token and leave the renderer alone.
    token_.reset();
    pausedText_.reset();
    for (auto& [key, f] : fonts_)
        TTF_CloseFont(f);
    fonts_.clear();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
    if (window_) SDL_DestroyWindow(window_);
    if (ttfInit_) TTF_Quit();
    if (videoInit_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void RenderSystem::createHeadlessTarget(int w, int h) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    // A new renderer: every texture of the old one is gone with it.
    token_ = std::make_shared<int>(0);
    pausedText_.reset();
    turned_.clear();
    scaled_.clear();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
    target_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!target_) throw std::runtime_error(std::string("cannot make the headless frame: ") + SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(target_);
    if (!renderer_)
        throw std::runtime_error(std::string("cannot make the software renderer: ") + SDL_GetError());
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    software_ = true;
    engine_.setScreenSize({float(w), float(h)});
    drawnSinceChange_ = false;
}

void RenderSystem::syncScreenSize() {
    if (options_.headless) {
        // The headless frame follows the engine's screen size, so a test can try other windows.
        Vec2 s = engine_.screenSize();
        int w = std::max(1, int(std::lround(s.x))), h = std::max(1, int(std::lround(s.y)));
        if (!target_ || target_->w != w || target_->h != h) createHeadlessTarget(w, h);
        return;
    }
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w > 0 && h > 0) {
        Vec2 s{float(w), float(h)};
        if (!(engine_.screenSize() == s)) engine_.setScreenSize(s);
    }
}

std::string RenderSystem::rendererName() const {
    SDL_RendererInfo info{};
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 && info.name) return info.name;
    return "";
}

Vec2 RenderSystem::windowToPixels(Vec2 p) const {
    if (!window_) return p;
    int ww = 0, wh = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_GetRendererOutputSize(renderer_, &pw, &ph);
    if (ww <= 0 || wh <= 0) return p;
    return {p.x * float(pw) / float(ww), p.y * float(ph) / float(wh)};
}

void RenderSystem::toggleFullscreen() {
    if (!window_) return;
    fullscreen_ = !fullscreen_;
    if (SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        engine_.log().warning("Window: cannot switch fullscreen (", SDL_GetError(), ")");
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

void RenderSystem::sceneCreated(Scene&) {
    inputLayoutValid_ = false;
}

void RenderSystem::sceneClosing(Scene&) {
    // The lists point into the scene's objects.
    world_.clear();
    ui_.clear();
    hits_.clear();
    canvases_.clear();
    turned_.clear();
    scaled_.clear();
    inputLayoutValid_ = false;
    pressedButton_ = nullptr;
    hoveredButton_ = nullptr;
}

void RenderSystem::input(Scene& scene, float) {
    Input& in = engine_.input();
    if (in.keyPressed(SDLK_F11)) toggleFullscreen();
    if (in.keyPressed(SDLK_F12)) shotPending_ = true;

    UIButton* hovered = hoveredButton_.get();
    UIButton* pressed = pressedButton_.get();
    if (engine_.paused()) {
        if (hovered) hovered->hovered_ = false;
        if (pressed) pressed->pressed_ = false;
        hoveredButton_ = nullptr;
        pressedButton_ = nullptr;
        inputLayoutValid_ = false;
        return;
    }

    ensureLayout(scene);
    UIButton* hit = nullptr;
    Vec2 p = in.pointerPosition();
    for (auto it = hits_.rbegin(); it != hits_.rend(); ++it)
        if (it->rect.contains(p)) {
            if (it->button && it->button->interactable && it->button->isActiveAndEnabled()) hit = it->button;
            break;
        }
    inputLayoutValid_ = false; // clicks below may change the UI

    if (hovered != hit) {
        if (hovered) hovered->hovered_ = false;
        if (hit) hit->hovered_ = true;
        hoveredButton_ = hit;
    }
    if (in.pointerDown()) {
        in.setOverUi(hit != nullptr);
        if (pressed) pressed->pressed_ = false;
        pressed = hit;
        pressedButton_ = hit;
        if (hit) hit->pressed_ = true;
    }
    if (in.pointerUp()) {
        pressedButton_ = nullptr;
        if (pressed) {
            pressed->pressed_ = false;
            // A click: released on the button it was pressed on.
            if (pressed == hit) pressed->click();
        }
    }
}

void RenderSystem::afterUpdate(Scene& scene, float dt) {
    if (auto* list = scene.extension<AnimatorList>()) list->stepAll(dt);
}

void RenderSystem::draw(Scene& scene) {
    syncScreenSize();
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
    if (!options_.headless) SDL_RenderPresent(renderer_);
}

// ---- layout ---------------------------------------------------------------------------------

void RenderSystem::ensureLayout(Scene& scene) {
    if (inputLayoutValid_ && inputLayoutFrame_ == engine_.frameCount()) return;
    canvases_.clear();
    // Canvases are found at any depth outside other canvases.
    std::vector<GameObject*>& out = canvases_;
    auto find = [&](auto& self, GameObject* o) -> void {
        if (!o->activeSelf()) return;
        if (Canvas* c = o->getComponent<Canvas>(); c && c->enabled()) {
            out.push_back(o);
            return;
        }
        for (GameObject* ch : o->children())
            self(self, ch);
    };
    for (GameObject* r : scene.roots())
        find(find, r);
    layoutUi();
    inputLayoutValid_ = true;
    inputLayoutFrame_ = engine_.frameCount();
}

void RenderSystem::layoutUi() {
    ui_.clear();
    hits_.clear();
    Vec2 screen = engine_.screenSize();
    for (GameObject* co : canvases_) {
        Canvas* canvas = co->getComponent<Canvas>();
        float cs = Canvas::scaleFor(canvas->referenceResolution, screen);
        canvas->scale_ = cs;
        UiFrame root;
        root.size = {screen.x / cs, screen.y / cs};
        root.canvasScale = cs;
        root.screenH = screen.y;
        if (auto* rt = co->getComponent<RectTransform>()) {
            rt->size_ = root.size;
            rt->screenRect_ = {0, 0, screen.x, screen.y};
        }
        UIButton* enclosing = nullptr;
        if (UIButton* b = co->getComponent<UIButton>(); b && b->enabled()) enclosing = b;
        for (GameObject* ch : co->children())
            layoutNode(*ch, root, enclosing);
    }
}

void RenderSystem::layoutNode(GameObject& o, const UiFrame& parent, UIButton* enclosing) {
    if (!o.activeSelf()) return;
    UiFrame f;
    f.canvasScale = parent.canvasScale;
    f.screenH = parent.screenH;
    Vec2 size = parent.size, pivot{0.5f, 0.5f}, pivotPos = parent.size * 0.5f;
    RectTransform* rt = o.getComponent<RectTransform>();
    if (rt) {
        Vec2 a0{rt->anchorMin.x * parent.size.x, rt->anchorMin.y * parent.size.y};
        Vec2 a1{rt->anchorMax.x * parent.size.x, rt->anchorMax.y * parent.size.y};
        pivot = rt->pivot;
        size = {a1.x - a0.x + rt->sizeDelta.x, a1.y - a0.y + rt->sizeDelta.y};
        Vec2 ref{a0.x + (a1.x - a0.x) * pivot.x, a0.y + (a1.y - a0.y) * pivot.y};
        pivotPos = ref + rt->anchoredPosition;
    }
    Vec3 ls = o.localScale();
    Vec2 s{ls.x, ls.y};
    f.size = size;
    f.scale = {parent.scale.x * s.x, parent.scale.y * s.y};
    Vec2 local{pivotPos.x - s.x * pivot.x * size.x, pivotPos.y - s.y * pivot.y * size.y};
    f.origin = {parent.origin.x + parent.scale.x * local.x, parent.origin.y + parent.scale.y * local.y};

    // To screen pixels, origin top left.
    float cs = f.canvasScale;
    float x0 = f.origin.x * cs, x1 = (f.origin.x + f.scale.x * size.x) * cs;
    float y0 = f.screenH - f.origin.y * cs, y1 = f.screenH - (f.origin.y + f.scale.y * size.y) * cs;
    ScreenRect r{std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
    int flip = (f.scale.x < 0 ? SDL_FLIP_HORIZONTAL : 0) | (f.scale.y < 0 ? SDL_FLIP_VERTICAL : 0);
    if (rt) {
        rt->screenRect_ = r;
        rt->size_ = size;
    }

    UIButton* button = nullptr;
    UIImage* image = nullptr;
    UIText* text = nullptr;
    for (Component* c : o.components()) {
        if (!button) button = dynamic_cast<UIButton*>(c);
        if (!image) image = dynamic_cast<UIImage*>(c);
        if (!text) text = dynamic_cast<UIText*>(c);
    }
    if (button && button->enabled()) {
        enclosing = button;
        hits_.push_back({r, button});
    }
    Vec2 nodeScale{std::fabs(f.scale.x) * cs, std::fabs(f.scale.y) * cs};
    if (image && image->enabled()) {
        if (image->raycastTarget) hits_.push_back({r, enclosing});
        ui_.push_back(
            {UiItem::Image, image, r, nodeScale, cs, flip, button && button->enabled() ? button : nullptr});
        if (collectNeeds_ && image->sprite && r.w > 0 && r.h > 0) {
            const Sprite& sp = *image->sprite;
            if (measured(sp)) noteNeed(sp, std::max(r.w / sp.width, r.h / sp.height));
        }
    }
    if (text && text->enabled() && !text->text.empty())
        ui_.push_back({UiItem::Text, text, r, nodeScale, cs, flip, nullptr});
    for (GameObject* ch : o.children())
        layoutNode(*ch, f, enclosing);
}

UIButton* RenderSystem::buttonAt(Vec2 p) {
    Scene* scene = engine_.scene();
    if (!scene) return nullptr;
    inputLayoutValid_ = false;
    ensureLayout(*scene);
    inputLayoutValid_ = false;
    for (auto it = hits_.rbegin(); it != hits_.rend(); ++it)
        if (it->rect.contains(p))
            return it->button && it->button->interactable && it->button->isActiveAndEnabled() ? it->button
                                                                                              : nullptr;
    return nullptr;
}

std::optional<Vec2> RenderSystem::uiCenterOf(GameObject& o) {
    Scene* scene = engine_.scene();
    auto* rt = o.getComponent<RectTransform>();
    if (!scene || !rt || !o.activeInHierarchy() || o.scene() != scene) return std::nullopt;
    ensureLayout(*scene);
    // Only a rect under an active canvas has a place on screen.
    for (GameObject* p = &o; p; p = p->parent())
        if (std::find(canvases_.begin(), canvases_.end(), p) != canvases_.end())
            return rt->screenRect().center();
    return std::nullopt;
}

// ---- world sprites --------------------------------------------------------------------------

void RenderSystem::gatherWorld(Scene& scene) {
    world_.clear();
    canvases_.clear();
    Camera* cam = scene.mainCamera();
    Vec2 screen = engine_.screenSize();
    float ppu = cam ? cam->pixelsPerUnit() : 0;
    Vec2 camPos = cam ? cam->gameObject().position().xy() : Vec2{};
    float ortho = cam ? cam->orthographicSize : 5;
    uint32_t seq = 0;
    auto visit = [&](auto& self, GameObject* o) -> void {
        if (!o->activeSelf()) return;
        for (Component* c : o->components()) {
            if (auto* canvas = dynamic_cast<Canvas*>(c); canvas && canvas->enabled()) {
                canvases_.push_back(o);
                return; // the canvas draws its subtree as UI
            }
        }
        if (cam) {
            for (Component* c : o->components()) {
                auto* sr = dynamic_cast<SpriteRenderer*>(c);
                if (!sr || !sr->enabled() || !sr->sprite) continue;
                const Sprite& sp = *sr->sprite;
                if (!measured(sp)) continue;
                Vec2 ls = o->lossyScale();
                Vec2 ws = sp.worldSize();
                float w = std::fabs(ws.x * ls.x) * ppu, h = std::fabs(ws.y * ls.y) * ppu;
                if (w < 0.01f || h < 0.01f) continue;
                Vec2 at = worldToScreen2D(o->position().xy(), screen, camPos, ortho);
                bool fx = ls.x < 0, fy = ls.y < 0;
                float px = fx ? 1 - sp.pivot.x : sp.pivot.x;
                float py = fy ? 1 - sp.pivot.y : sp.pivot.y;
                SDL_FPoint centre{px * w, (1 - py) * h};
                // Off-screen sprites cost nothing (the farthest corner from the pivot decides).
                float reach = std::hypot(std::max(centre.x, w - centre.x), std::max(centre.y, h - centre.y));
                if (at.x + reach < 0 || at.x - reach > screen.x || at.y + reach < 0 ||
                    at.y - reach > screen.y)
                    continue;
                float scaleNeed = clampf(std::max(std::fabs(ls.x), std::fabs(ls.y)), 0.5f, 4.0f);
                noteNeed(sp, ppu / sp.pixelsPerUnit * scaleNeed);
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
                world_.push_back(item);
            }
        }
        for (GameObject* ch : o->children())
            self(self, ch);
    };
    for (GameObject* r : scene.roots())
        visit(visit, r);
    std::sort(world_.begin(), world_.end(), [](const WorldItem& a, const WorldItem& b) {
        return a.order != b.order ? a.order < b.order : a.seq < b.seq;
    });
}

SpriteRenderData* RenderSystem::renderData(const Sprite& s) {
    auto* rd = static_cast<SpriteRenderData*>(s.renderData.get());
    if (!rd || rd->owner.lock() != token_) {
        auto fresh = std::make_shared<SpriteRenderData>();
        fresh->owner = token_;
        s.renderData = fresh;
        rd = fresh.get();
    }
    return rd;
}

bool RenderSystem::measured(const Sprite& s) {
    if (s.width > 0 && s.height > 0) return true;
    SpriteRenderData* rd = renderData(s);
    if (rd->failed) return false;
    if (measureSprite(s)) return true;
    // Reported once; the sprite is then skipped without reading the file again.
    rd->failed = true;
    engine_.log().error(s.file.empty() ? "a sprite without a file" : s.file, ": cannot read the picture's size");
    return false;
}

void RenderSystem::noteNeed(const Sprite& s, float scale) {
    SpriteRenderData* rd = renderData(s);
    if (rd->needFrame != drawFrame_) {
        rd->needFrame = drawFrame_;
        rd->need = scale;
    } else {
        rd->need = std::max(rd->need, scale);
    }
}

SDL_Texture* RenderSystem::spriteTexture(const Sprite& s) {
    SpriteRenderData* rd = renderData(s);
    if (rd->failed) return nullptr;
    bool vector = isVectorSprite(s);
    int want = rd->bucket;
    if (vector) {
        want = densityBucket(rd->needFrame == drawFrame_ ? rd->need : 1.0f);
        if (rd->tex.texture && want <= rd->bucket && want > rd->bucket - kShrinkBuckets)
            return rd->tex.texture;
    } else if (rd->tex.texture) {
        return rd->tex.texture;
    }
    if (!measured(s)) return nullptr;
    int pw = 0, ph = 0;
    rasterSize(s.width, s.height, want, pw, ph);
    std::string error;
    SDL_Surface* img = rasteriseSprite(s, pw, ph, &error);
    if (img && software_ && img->format->format != SDL_PIXELFORMAT_ARGB8888) {
        // The software renderer's fast blitters need the channel order of the frame; the SVG
        // rasteriser gives the reverse one.
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(img);
        img = argb;
    }
    SDL_Texture* tex = img ? SDL_CreateTextureFromSurface(renderer_, img) : nullptr;
    bool opaque = img && tex && allOpaque(img);
    // Pixels the software renderer turns itself follow the texture (they are ARGB8888 by now).
    if (img && tex && rd->pixels) {
        rd->pixels.reset(img, SDL_FreeSurface);
        img = nullptr;
    }
    if (img) SDL_FreeSurface(img);
    if (!tex) {
        rd->failed = true;
        engine_.log().error(error.empty() ? s.file + ": cannot make a texture (" + SDL_GetError() + ")" : error);
        return nullptr;
    }
    ++texturesCreated_;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    rd->tex.reset();
    rd->tex.texture = tex;
    rd->tex.owner = token_;
    rd->tex.opaque = opaque;
    SDL_QueryTexture(tex, nullptr, nullptr, &rd->tex.width, &rd->tex.height);
    rd->bucket = want;
    return tex;
}

// ---- drawing --------------------------------------------------------------------------------

void RenderSystem::render(Scene& scene) {
    ++drawFrame_;
    gatherWorld(scene);
    collectNeeds_ = true;
    layoutUi();
    collectNeeds_ = false;
    inputLayoutValid_ = false;

    Color bg{0, 0, 0, 1};
    if (Camera* cam = scene.mainCamera()) bg = cam->backgroundColor;
    SDL_SetRenderDrawColor(renderer_, channel(bg.r), channel(bg.g), channel(bg.b), 255);
    SDL_RenderClear(renderer_);
    drawWorld();
    drawUi();
    if (engine_.paused()) drawPausedOverlay();
    if (options_.headless) SDL_RenderFlush(renderer_);
    drawnSinceChange_ = true;
}

void RenderSystem::drawWorld() {
    spritesDrawn_ = 0;
    for (const WorldItem& it : world_) {
        SDL_Texture* tex = spriteTexture(*it.sprite);
        if (!tex || it.color.a <= 0) continue;
        auto& rd = *static_cast<SpriteRenderData*>(it.sprite->renderData.get());
        if (software_ && it.angle != 0 && drawTurned(it, rd)) {
            ++spritesDrawn_;
            continue;
        }
        const OwnedTexture& info = rd.tex;
        applyColor(info, it.color, it.angle == 0);
        if (!(software_ && it.angle == 0 && it.flip == 0 && drawScaled(it, rd)))
            copy(tex, info, it.dst, it.angle, &it.center, it.flip);
        ++spritesDrawn_;
    }
    // Copies kept for sprites not drawn this frame are dropped.
    for (auto i = turned_.begin(); i != turned_.end();)
        i = i->second->usedFrame == drawFrame_ ? std::next(i) : turned_.erase(i);
    for (auto i = scaled_.begin(); i != scaled_.end();)
        i = i->second->usedFrame == drawFrame_ ? std::next(i) : scaled_.erase(i);
}

bool RenderSystem::drawScaled(const WorldItem& it, SpriteRenderData& rd) {
    const OwnedTexture& info = rd.tex;
    if (info.width <= 0 || info.height <= 0) return false;
    Vec2 screen = engine_.screenSize();
    const SDL_FRect& dst = it.dst;
    // The whole texels that show (a background many screens wide shows a small part of itself).
    SDL_Rect src;
    float shownArea = 0;
    if (!visibleTexels(dst, screen, info.width, info.height, src, shownArea)) return true;
    // Small pictures scale cheaply enough; only those covering much of the frame are kept.
    if (shownArea < kScaledKeepArea) return false;
    float kx = float(info.width) / dst.w, ky = float(info.height) / dst.h;
    int sx0 = src.x, sy0 = src.y;
    // The pixels the renderer would fill for those texels (it cuts its rectangles to whole pixels).
    SDL_Rect to{int(dst.x + float(sx0) / kx), int(dst.y + float(sy0) / ky), int(float(src.w) / kx),
                int(float(src.h) / ky)};
    if (to.w == src.w && to.h == src.h) return false; // not scaled: a plain copy already
    SDL_Rect frame{0, 0, int(screen.x), int(screen.y)}, shown{};
    if (!SDL_IntersectRect(&to, &frame, &shown)) return true;

    auto& slot = scaled_[it.renderer];
    if (!slot) slot = std::make_unique<ScaledCopy>();
    ScaledCopy& sc = *slot;
    sc.usedFrame = drawFrame_;
    bool same = sc.tex.ownedBy(token_) && sc.source.lock() == it.sprite->renderData &&
                sc.sourceTex == info.texture && SDL_RectEquals(&sc.src, &src) &&
                SDL_RectEquals(&sc.dst, &to) && SDL_RectEquals(&sc.shown, &shown);
    if (!same) {
        if (!sc.tex.ownedBy(token_) || sc.tex.width < shown.w || sc.tex.height < shown.h) {
            int tw = std::max(shown.w, frame.w), th = std::max(shown.h, frame.h);
            SDL_Texture* t =
                SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, tw, th);
            if (!t) return false;
            ++texturesCreated_;
            sc.tex.reset();
            sc.tex.texture = t;
            sc.tex.owner = token_;
            sc.tex.width = tw;
            sc.tex.height = th;
        }
        // The texels as they are (no blending, no colour): the frame's copy below adds those.
        SDL_BlendMode blend = SDL_BLENDMODE_NONE;
        Uint8 r = 255, g = 255, b = 255, a = 255;
        SDL_GetTextureBlendMode(info.texture, &blend);
        SDL_GetTextureColorMod(info.texture, &r, &g, &b);
        SDL_GetTextureAlphaMod(info.texture, &a);
        SDL_SetTextureBlendMode(info.texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(info.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(info.texture, 255);
        if (SDL_SetRenderTarget(renderer_, sc.tex.texture) != 0) {
            SDL_SetTextureBlendMode(info.texture, blend);
            SDL_SetTextureColorMod(info.texture, r, g, b);
            SDL_SetTextureAlphaMod(info.texture, a);
            sc.tex.reset();
            return false;
        }
        SDL_Rect inside{to.x - shown.x, to.y - shown.y, to.w, to.h};
        SDL_RenderCopy(renderer_, info.texture, &src, &inside);
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_SetTextureBlendMode(info.texture, blend);
        SDL_SetTextureColorMod(info.texture, r, g, b);
        SDL_SetTextureAlphaMod(info.texture, a);
        sc.source = it.sprite->renderData;
        sc.sourceTex = info.texture;
        sc.src = src;
        sc.dst = to;
        sc.shown = shown;
    }
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_GetTextureBlendMode(info.texture, &blend);
    SDL_GetTextureColorMod(info.texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(info.texture, &a);
    SDL_SetTextureBlendMode(sc.tex.texture, blend);
    SDL_SetTextureColorMod(sc.tex.texture, r, g, b);
    SDL_SetTextureAlphaMod(sc.tex.texture, a);
    SDL_Rect part{0, 0, shown.w, shown.h};
    SDL_RenderCopy(renderer_, sc.tex.texture, &part, &shown);
    return true;
}

SDL_Surface* RenderSystem::spritePixels(const Sprite& s, SpriteRenderData& rd) {
    if (rd.pixels && rd.pixels->w == rd.tex.width && rd.pixels->h == rd.tex.height) return rd.pixels.get();
    if (rd.pixelsFailed || !rd.tex.texture) return nullptr;
    // Once per sprite: the texture's pixels cannot be read back, so the picture is loaded again at
    // the texture's size; spriteTexture() keeps them up to date from then on.
    std::string error;
    SDL_Surface* img = rasteriseSprite(s, rd.tex.width, rd.tex.height, &error);
    if (img && img->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(img);
        img = argb;
    }
    if (!img || img->w != rd.tex.width || img->h != rd.tex.height || SDL_MUSTLOCK(img)) {
        if (img) SDL_FreeSurface(img);
        rd.pixelsFailed = true;
        return nullptr;
    }
    rd.pixels.reset(img, SDL_FreeSurface);
    return img;
}

bool RenderSystem::drawTurned(const WorldItem& it, SpriteRenderData& rd) {
    SDL_Surface* px = spritePixels(*it.sprite, rd);
    if (!px) return false;
    // On whole pixels, as SDL places its turned copies and every upright sprite.
    const float w = std::trunc(it.dst.w), h = std::trunc(it.dst.h);
    const float cx = std::trunc(it.center.x), cy = std::trunc(it.center.y);
    const float pivotX = std::trunc(it.dst.x) + cx, pivotY = std::trunc(it.dst.y) + cy;
    if (w < 1 || h < 1) return false;
    // The turned picture stays within the circle through its farthest corner; only its part inside
    // the frame is made.
    const double reach = std::hypot(std::max(cx, w - cx), std::max(cy, h - cy));
    Vec2 screen = engine_.screenSize();
    int x0 = std::max(0, int(std::floor(pivotX - reach)) - 1);
    int y0 = std::max(0, int(std::floor(pivotY - reach)) - 1);
    int x1 = std::min(int(screen.x), int(std::ceil(pivotX + reach)) + 1);
    int y1 = std::min(int(screen.y), int(std::ceil(pivotY + reach)) + 1);
    if (x1 <= x0 || y1 <= y0) return true;
    SDL_Rect region{x0, y0, x1 - x0, y1 - y0};
    Uint8 mod[4] = {channel(it.color.r), channel(it.color.g), channel(it.color.b), channel(it.color.a)};

    auto& slot = turned_[it.renderer];
    if (!slot) slot = std::make_unique<TurnedCopy>();
    TurnedCopy& tc = *slot;
    tc.usedFrame = drawFrame_;
    auto near = [](float a, float b) { return std::fabs(a - b) < 0.01f; };
    double angleError = std::fabs(it.angle - tc.angle) * (3.14159265358979323846 / 180.0) * reach;
    bool same = tc.tex.ownedBy(token_) && tc.source.lock() == it.sprite->renderData &&
                tc.sourceTex == rd.tex.texture && SDL_RectEquals(&tc.region, &region) && near(tc.w, w) &&
                near(tc.h, h) && near(tc.cx, cx) && near(tc.cy, cy) && near(tc.pivotX, pivotX) &&
                near(tc.pivotY, pivotY) && angleError < kTurnReuseError && tc.flip == it.flip &&
                std::equal(mod, mod + 4, tc.mod);
    if (!same) {
        if (!tc.tex.ownedBy(token_) || tc.tex.width < region.w || tc.tex.height < region.h) {
            // Room for the whole circle and a pixel of drift, so that a sprite turning and moving keeps
            // one texture.
            int side = 2 * int(std::ceil(reach)) + 4;
            int tw = std::max(
                {region.w, std::min(side, int(screen.x)), tc.tex.ownedBy(token_) ? tc.tex.width : 0});
            int th = std::max(
                {region.h, std::min(side, int(screen.y)), tc.tex.ownedBy(token_) ? tc.tex.height : 0});
            SDL_Texture* t =
                SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, tw, th);
            if (!t) return false;
            ++texturesCreated_;
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            tc.tex.reset();
            tc.tex.texture = t;
            tc.tex.owner = token_;
            tc.tex.width = tw;
            tc.tex.height = th;
        }
        SDL_Rect part{0, 0, region.w, region.h};
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(tc.tex.texture, &part, &pixels, &pitch) != 0) return false;
        TurnPlacement place;
        place.width = w;
        place.height = h;
        place.pivotX = cx;
        place.pivotY = cy;
        place.atX = pivotX - float(region.x);
        place.atY = pivotY - float(region.y);
        place.angle = it.angle;
        place.flipX = (it.flip & SDL_FLIP_HORIZONTAL) != 0;
        place.flipY = (it.flip & SDL_FLIP_VERTICAL) != 0;
        place.r = mod[0];
        place.g = mod[1];
        place.b = mod[2];
        place.a = mod[3];
        turnPixels({static_cast<uint32_t*>(px->pixels), px->w, px->h, px->pitch},
                   {static_cast<uint32_t*>(pixels), region.w, region.h, pitch}, place);
        SDL_UnlockTexture(tc.tex.texture);
        tc.source = it.sprite->renderData;
        tc.sourceTex = rd.tex.texture;
        tc.region = region;
        tc.w = w;
        tc.h = h;
        tc.cx = cx;
        tc.cy = cy;
        tc.pivotX = pivotX;
        tc.pivotY = pivotY;
        tc.angle = it.angle;
        tc.flip = it.flip;
        std::copy(mod, mod + 4, tc.mod);
    }
    SDL_Rect part{0, 0, region.w, region.h};
    SDL_RenderCopy(renderer_, tc.tex.texture, &part, &region);
    return true;
}

void RenderSystem::drawUi() {
    uiDrawn_ = 0;
    for (const UiItem& it : ui_) {
        // Text may overflow a rect of no size; a picture has nothing to fill.
        if (it.kind == UiItem::Text) {
            drawText(it);
            continue;
        }
        if (it.rect.w <= 0 || it.rect.h <= 0) continue;
        auto* image = static_cast<UIImage*>(it.comp);
        Color c = image->color;
        if (it.tint) c = mul(c, it.tint->currentTint());
        if (c.a <= 0) continue;
        SDL_FRect dst{it.rect.x, it.rect.y, it.rect.w, it.rect.h};
        if (!image->sprite) {
            SDL_SetRenderDrawColor(renderer_, channel(c.r), channel(c.g), channel(c.b), channel(c.a));
            SDL_RenderFillRectF(renderer_, &dst);
            ++uiDrawn_;
            continue;
        }
        const Sprite& sp = *image->sprite;
        SDL_Texture* tex = spriteTexture(sp);
        if (!tex) continue;
        if (image->preserveAspect && sp.width > 0 && sp.height > 0) {
            float k = std::min(dst.w / sp.width, dst.h / sp.height);
            float w = sp.width * k, h = sp.height * k;
            dst = {dst.x + (dst.w - w) * 0.5f, dst.y + (dst.h - h) * 0.5f, w, h};
        }
        const OwnedTexture& info = static_cast<SpriteRenderData*>(sp.renderData.get())->tex;
        applyColor(info, c);
        copy(tex, info, dst, 0, nullptr, it.flip);
        ++uiDrawn_;
    }
}

void RenderSystem::copy(SDL_Texture* tex, const OwnedTexture& info, const SDL_FRect& dst, double angle,
                        const void* centre, int flip) {
    if (angle != 0 || flip != 0) {
        SDL_RenderCopyExF(renderer_, tex, nullptr, &dst, angle, static_cast<const SDL_FPoint*>(centre),
                          SDL_RendererFlip(flip));
        return;
    }
    Vec2 screen = engine_.screenSize();
    bool inside = dst.x >= 0 && dst.y >= 0 && dst.x + dst.w <= screen.x && dst.y + dst.h <= screen.y;
    bool scaled = int(dst.w) != info.width || int(dst.h) != info.height;
    if (!software_ || inside || !scaled || info.width <= 0 || info.height <= 0) {
        SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
        return;
    }
    // SDL's software renderer scales a copy that crosses the frame's edge into a temporary surface of
    // the whole destination size first: for a background many screens wide that is a hundred
    // megabytes a frame. Copy only the whole texels that show; they overhang the frame by under a
    // texel, so the temporary surface stays about the frame's size.
    SDL_Rect src;
    float shownArea = 0;
    if (!visibleTexels(dst, screen, info.width, info.height, src, shownArea)) return;
    float kx = float(info.width) / dst.w, ky = float(info.height) / dst.h;
    SDL_FRect vis{dst.x + float(src.x) / kx, dst.y + float(src.y) / ky, float(src.w) / kx, float(src.h) / ky};
    SDL_RenderCopyF(renderer_, tex, &src, &vis);
}

TTF_Font* RenderSystem::font(int pixelSize, bool bold) {
    if (!ttfInit_) return nullptr;
    auto key = std::make_pair(pixelSize, bold);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(bold ? kFontBold : kFontRegular, pixelSize);
    if (!f && !fontMissingLogged_) {
        fontMissingLogged_ = true;
        engine_.log().error("Text: cannot open ", bold ? kFontBold : kFontRegular, " (", TTF_GetError(),
                 "); install fonts-dejavu-core");
    }
    fonts_[key] = f;
    return f;
}

bool RenderSystem::renderText(TextRenderData& cache, const std::string& text, int px, bool bold,
                              int alignment, int wrapWidth) {
    TTF_Font* f = font(px, bold);
    cache.tex.reset();
    cache.text = text;
    cache.pixelSize = px;
    cache.bold = bold;
    cache.alignment = alignment;
    cache.wrapWidth = wrapWidth;
    if (!f) return false;
    static const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surf = nullptr;
    if (wrapWidth >= 0) {
        TTF_SetFontWrappedAlign(f, alignment == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                   : alignment == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                    : TTF_WRAPPED_ALIGN_CENTER);
        surf = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, Uint32(wrapWidth));
    } else {
        surf = TTF_RenderUTF8_Blended(f, text.c_str(), white);
    }
    if (!surf) return false;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surf);
    SDL_FreeSurface(surf);
    if (!tex) return false;
    ++texturesCreated_;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    cache.tex.texture = tex;
    cache.tex.owner = token_;
    SDL_QueryTexture(tex, nullptr, nullptr, &cache.tex.width, &cache.tex.height);
    return true;
}

void RenderSystem::drawText(const UiItem& it) {
    auto* t = static_cast<UIText*>(it.comp);
    int px = std::max(1, int(std::lround(float(t->fontSize) * it.canvasScale)));
    int align = int(t->alignment);
    // Wrap width in the texture's pixels: the rect's width without the node's own scale.
    float nodeScale = it.canvasScale > 0 ? it.scale.x / it.canvasScale : 1;
    int rectW = int(it.rect.w / std::max(nodeScale, 0.0001f));
    if (!t->cache_) t->cache_ = std::make_shared<TextRenderData>();
    TextRenderData& cache = *t->cache_;
    // -1: one line. 0: wrapped at newlines only. N: wrapped at N pixels.
    auto wrapFor = [&](int singleLineWidth) {
        bool newline = t->text.find('\n') != std::string::npos;
        bool space = t->text.find(' ') != std::string::npos;
        if (space && singleLineWidth > rectW && rectW > 0) return rectW;
        return newline ? 0 : -1;
    };
    bool stale = !cache.tex.ownedBy(token_) || cache.text != t->text || cache.pixelSize != px ||
                 cache.bold != t->bold || cache.alignment != align;
    if (!stale && cache.wrapWidth != wrapFor(cache.singleWidth)) stale = true;
    if (stale) {
        TTF_Font* f = font(px, t->bold);
        int w = 0, h = 0;
        if (f) TTF_SizeUTF8(f, t->text.c_str(), &w, &h);
        cache.singleWidth = w;
        renderText(cache, t->text, px, t->bold, align, wrapFor(w));
    }
    if (!cache.tex.texture) return;
    Color c = t->color;
    if (c.a <= 0) return;
    float dw = float(cache.tex.width) * nodeScale,
          dh = float(cache.tex.height) * (it.canvasScale > 0 ? it.scale.y / it.canvasScale : 1);
    float x = it.rect.x + (it.rect.w - dw) * 0.5f;
    if (t->alignment == TextAlignment::Left)
        x = it.rect.x;
    else if (t->alignment == TextAlignment::Right)
        x = it.rect.x + it.rect.w - dw;
    SDL_FRect dst{x, it.rect.y + (it.rect.h - dh) * 0.5f, dw, dh};
    applyColor(cache.tex, c);
    if (it.flip == 0)
        SDL_RenderCopyF(renderer_, cache.tex.texture, nullptr, &dst);
    else
        SDL_RenderCopyExF(renderer_, cache.tex.texture, nullptr, &dst, 0, nullptr, SDL_RendererFlip(it.flip));
    ++uiDrawn_;
}

void RenderSystem::drawPausedOverlay() {
    Vec2 screen = engine_.screenSize();
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 150);
    SDL_FRect all{0, 0, screen.x, screen.y};
    SDL_RenderFillRectF(renderer_, &all);
    if (!pausedSpriteLooked_) {
        pausedSpriteLooked_ = true;
        pausedSprite_ = engine_.assets().sprite("ui/paused");
    }
    float k = screen.y / 720.0f;
    if (pausedSprite_ && measured(*pausedSprite_)) {
        const Sprite& sp = *pausedSprite_;
        float w = sp.width * k, h = sp.height * k;
        noteNeed(sp, k);
        if (SDL_Texture* tex = spriteTexture(sp)) {
            SDL_FRect dst{(screen.x - w) * 0.5f, (screen.y - h) * 0.5f, w, h};
            applyColor(static_cast<SpriteRenderData*>(sp.renderData.get())->tex, {1, 1, 1, 1});
            SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
            return;
        }
    }
    // No picture: the word itself.
    int px = std::max(8, int(std::lround(72 * k)));
    if (!pausedText_) pausedText_ = std::make_shared<TextRenderData>();
    if (!pausedText_->tex.ownedBy(token_) || pausedText_->pixelSize != px)
        renderText(*pausedText_, "Paused", px, true, 1, -1);
    if (SDL_Texture* tex = pausedText_->tex.texture) {
        float w = float(pausedText_->tex.width), h = float(pausedText_->tex.height);
        SDL_FRect dst{(screen.x - w) * 0.5f, (screen.y - h) * 0.5f, w, h};
        applyColor(pausedText_->tex, {1, 1, 1, 1});
        SDL_RenderCopyF(renderer_, tex, nullptr, &dst);
    }
}

// ---- screenshots ----------------------------------------------------------------------------

bool RenderSystem::readFrame(SDL_Surface*& out) {
    out = nullptr;
    if (options_.headless) {
        out = target_;
        return target_ != nullptr;
    }
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0) {
        SDL_FreeSurface(s);
        return false;
    }
    out = s;
    return true;
}

bool RenderSystem::screenshotNow(const std::string& path, bool redraw) {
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

Rgba8 RenderSystem::pixel(int x, int y) {
    if (!options_.headless || !drawnSinceChange_)
        if (Scene* s = engine_.scene()) render(*s);
    Rgba8 out;
    if (options_.headless) {
        if (!target_ || x < 0 || y < 0 || x >= target_->w || y >= target_->h) return out;
        SDL_LockSurface(target_);
        Uint32 v = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(target_->pixels) +
                                                    y * target_->pitch + x * 4);
        SDL_UnlockSurface(target_);
        SDL_GetRGBA(v, target_->format, &out.r, &out.g, &out.b, &out.a);
        return out;
    }
    SDL_Rect r{x, y, 1, 1};
    Uint32 v = 0;
    if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, &v, 4) == 0) {
        out.a = Uint8(v >> 24);
        out.r = Uint8(v >> 16);
        out.g = Uint8(v >> 8);
        out.b = Uint8(v);
    }
    return out;
}

std::string RenderSystem::prefShotPath() const {
    std::string dir = "./";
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
