#pragma once
// The window and everything drawn in it: world sprites through the main camera, then the UI
// canvases, then the paused overlay. Also UI pointer input, animation steps and screenshots.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_FRect;
typedef struct _TTF_Font TTF_Font;
union SDL_Event;

namespace sb {

class Scene;
class GameObject;
class SpriteRenderer;
class UIButton;
class UIImage;
class UIText;
class Canvas;
struct Sprite;
struct SpriteRenderData;
struct TextRenderData;
struct OwnedTexture;

struct RenderOptions {
    /// No window: an SDL software renderer draws into a 1280x720 surface (no display needed).
    bool headless = true;
    /// Window size in screen points, or the headless target in pixels.
    int width = 1280, height = 720;
    std::string title = "Stickbox";
    /// Headless only. A headless frame changes nothing in the game, so by default it is drawn only
    /// when something looks at it (screenshot(), pixel(), F12): the same picture for a fraction of
    /// the cost (the software renderer is slow at turned sprites). True draws every frame, as a
    /// window does (benchmarks, and tests of the drawing itself).
    bool drawEveryFrame = false;
};

/// An 8-bit RGBA colour read back from the last frame.
struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

/// Frame phases:
/// - input: window keys (F11 fullscreen, F12 screenshot into the pref path), then UI pointer input
///   (after the input layer's phase: add this system after the InputSystem). A press over an active,
///   interactable button sets Input::setOverUi(true); a release over the button pressed is a click.
/// - afterUpdate: steps every enabled Animator.
/// - draw: clears with the main camera's background colour, draws enabled SpriteRenderers of active
///   objects in sortingOrder then scene order, then each active Canvas's UI in scene order, then
///   the paused overlay while the engine is paused.
/// The view keeps the camera's vertical size: widening the window shows more world at the sides.
/// Window focus loss, minimising and the mobile background event pause the engine; focus gained or
/// the foreground event resume it (only a pause this system made).
class RenderSystem : public Subsystem {
  public:
    /// Opens the window (or the headless target) and installs the UI hooks and the window-event
    /// listener in engine.input(). Throws std::runtime_error when no window can be opened.
    explicit RenderSystem(Engine& engine, RenderOptions options = {});
    RenderSystem(Engine& engine, bool headless);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    void sceneCreated(Scene& scene) override;
    void sceneClosing(Scene& scene) override;
    void input(Scene& scene, float dt) override;
    void afterUpdate(Scene& scene, float dt) override;
    void draw(Scene& scene) override;

    /// Writes the last frame as a PNG. False (and logged) when it cannot be written.
    bool screenshot(const std::string& pngPath);
    /// A pixel of the last frame (origin top left); zero outside the frame.
    Rgba8 pixel(int x, int y);

    bool headless() const { return options_.headless; }
    bool fullscreen() const { return fullscreen_; }
    void toggleFullscreen();
    /// Window coordinates (screen points) to drawable pixels, for high-density screens.
    Vec2 windowToPixels(Vec2 point) const;
    /// The SDL renderer's name ("software", "opengl", ...).
    std::string rendererName() const;

    /// Topmost UI button that takes a press at a screen point (active, enabled, interactable), or
    /// nullptr. Lays the UI out first.
    UIButton* buttonAt(Vec2 screen);
    /// Screen centre of an object's UI rect, when it has one and is active under a canvas.
    std::optional<Vec2> uiCenterOf(GameObject& object);

    /// Textures created so far: sprite rasters (first use and density changes) and text renders
    /// (text or size changes). A steady frame adds none.
    uint64_t texturesCreated() const { return texturesCreated_; }
    /// Sprites drawn in the last frame (after culling) and UI elements drawn.
    int spritesDrawn() const { return spritesDrawn_; }
    int uiElementsDrawn() const { return uiDrawn_; }

  private:
    struct WorldItem;
    struct UiItem;
    struct UiHit;
    struct UiFrame;
    struct TurnedCopy;
    struct ScaledCopy;
    void onEvent(const SDL_Event& e);
    void createHeadlessTarget(int w, int h);
    void syncScreenSize();
    void pauseFromWindow();
    void resumeFromWindow();
    void layoutUi();
    void layoutNode(GameObject& o, const UiFrame& parent, UIButton* enclosing);
    void ensureLayout(Scene& scene);
    bool screenshotNow(const std::string& path, bool redraw);
    void gatherWorld(Scene& scene);
    void render(Scene& scene);
    void drawWorld();
    void drawUi();
    void drawPausedOverlay();
    void drawText(const UiItem& item);
    bool drawTurned(const WorldItem& item, SpriteRenderData& rd);
    bool drawScaled(const WorldItem& item, SpriteRenderData& rd);
    SDL_Surface* spritePixels(const Sprite& s, SpriteRenderData& rd);
    void copy(SDL_Texture* tex, const OwnedTexture& info, const SDL_FRect& dst, double angle,
              const void* centre, int flip);
    bool renderText(TextRenderData& cache, const std::string& text, int pixelSize, bool bold, int alignment,
                    int wrapWidth);
    SDL_Texture* spriteTexture(const Sprite& s);
    bool measured(const Sprite& s);
    void noteNeed(const Sprite& s, float scale);
    SpriteRenderData* renderData(const Sprite& s);
    TTF_Font* font(int pixelSize, bool bold);
    bool readFrame(SDL_Surface*& out);
    std::string prefShotPath() const;

    Engine& engine_;
    RenderOptions options_;
    std::shared_ptr<void> token_;         // textures made by this renderer hold a weak reference
    std::shared_ptr<RenderSystem*> self_; // what the hooks in Input reach this system through
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* target_ = nullptr; // headless drawing surface
    bool videoInit_ = false, ttfInit_ = false;
    bool fullscreen_ = false;
    bool software_ = false; // SDL's software renderer: clip big scaled copies ourselves
    bool pausedByWindow_ = false;
    bool shotPending_ = false;
    bool drawnSinceChange_ = false; // headless lazy drawing: the target shows the current state
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
    bool fontMissingLogged_ = false;

    std::vector<WorldItem> world_;
    // Software renderer: large turned sprites, turned by us, one per SpriteRenderer drawn last frame.
    std::map<const void*, std::unique_ptr<TurnedCopy>> turned_;
    // Software renderer: the visible part of large scaled sprites, scaled once while it stays put.
    std::map<const void*, std::unique_ptr<ScaledCopy>> scaled_;
    std::vector<UiItem> ui_;
    std::vector<UiHit> hits_;
    std::vector<GameObject*> canvases_;
    // The UI laid out during this frame's input phase, shared by every hit test of that phase.
    bool inputLayoutValid_ = false;
    uint64_t inputLayoutFrame_ = 0;
    bool collectNeeds_ = false;
    std::shared_ptr<const Sprite> pausedSprite_;
    bool pausedSpriteLooked_ = false;
    std::shared_ptr<TextRenderData> pausedText_;
    uint64_t drawFrame_ = 0;
    uint64_t texturesCreated_ = 0;
    int spritesDrawn_ = 0, uiDrawn_ = 0;
    Ref<UIButton> pressedButton_;
    Ref<UIButton> hoveredButton_;
};

} // namespace sb
