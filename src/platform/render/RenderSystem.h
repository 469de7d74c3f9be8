#pragma once
// The window and everything drawn in it: world sprites through the main camera, then the UI
// canvases, then the paused overlay; window events and screenshots.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"
#include "platform/render/UIText.h"

struct SDL_Window;
struct SDL_Surface;
union SDL_Event;

namespace sb {

class Scene;
class GameObject;
class UIButton;
struct Sprite;
struct TextRenderData;
struct RenderContext;
struct WorldItem;
struct ClipImage;
class TextureCache;
class SpriteRasterCache;
class SoftwareBlitter;
class TextRenderer;
class UiLayout;

struct RenderOptions {
    /// No window: an SDL software renderer draws into a 1280x720 surface (no display needed).
    bool headless = true;
    /// Window size in screen points, or the headless target in pixels.
    int width = 1280, height = 720;
    /// Where the window opens, in screen points; unset: centred on the first display.
    std::optional<int> x, y;
    std::string title = "Stickbox";
    /// Headless only. A headless frame changes nothing in the game, so by default it is drawn only
    /// when something looks at it (screenshot(), pixel(), F12): the same picture for a fraction of
    /// the cost (the software renderer is slow at turned sprites). True draws every frame, as a
    /// window does (benchmarks, and tests of the drawing itself).
    bool drawEveryFrame = false;
    /// With SDL's software renderer, which keeps the frame's pixels, a frame is drawn only where it
    /// differs from the last one. False draws every frame whole (to compare the two).
    bool keepFrames = true;
    /// Small textures packed into atlas pages (see TextureAtlas): unset, where the renderer is a
    /// GPU one; true also for the software renderer (to compare the pictures).
    std::optional<bool> atlas;
};

/// What the F3 overlay and measuring runs read besides their own clocks, per engine (Engine::state):
/// seconds spent in a phase, added up by whoever times it (the app layer wraps the systems).
struct FrameStats {
    double physicsSeconds = 0;
    /// The render system's whole draw phase, added up the same way.
    double drawSeconds = 0;
};

/// An 8-bit RGBA colour read back from the last frame.
struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 0;
};

/// Frame phases:
/// - input: window keys (F11 fullscreen, F12 screenshot into the pref path, F3 the frame-time
///   overlay: frame time, FPS and the physics share, averaged over half a second). UI pointer input is the
///   input layer's (UiInput), animation steps the AnimationSystem's.
/// - draw: clears with the main camera's background colour, draws enabled SpriteRenderers of active
///   objects in sortingOrder then scene order, then each active Canvas's UI in scene order, then
///   the paused overlay while the engine is paused.
/// The view keeps the camera's vertical size: widening the window shows more world at the sides.
/// Window focus loss, minimising and the mobile background event pause the engine; focus gained or
/// the foreground event resume it (only a pause this system made).
/// The parts: UiLayout (UI geometry, no SDL), TextureCache (sprite textures), SoftwareBlitter (what
/// the software renderer does slowly), TextRenderer (SDL_ttf), RenderCapture.cpp (screenshots),
/// RenderContext (every copy into the frame, recorded; with the software renderer a frame is drawn,
/// and a window shown, only where it differs from the last) and TextureAtlas (GPU renderers: small
/// textures drawn from a few pages).
class RenderSystem : public Subsystem {
  public:
    /// Opens the window (or the headless target) and installs the window-event listener in
    /// engine.input(). Throws std::runtime_error when no window can be opened.
    explicit RenderSystem(Engine& engine, RenderOptions options = {});
    RenderSystem(Engine& engine, bool headless);
    ~RenderSystem() override;
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    void sceneCreated(Scene& scene) override;
    void sceneClosing(Scene& scene) override;
    void input(Scene& scene, float dt) override;
    void draw(Scene& scene) override;

    /// Writes the last frame as a PNG. False (and logged) when it cannot be written.
    bool screenshot(const std::string& pngPath);
    /// Draws the scene as it stands now and reads the picture back as RGBA (the clip maker's
    /// frames), without presenting it: the frame's own drawing replaces it on screen. False (and
    /// logged) when it cannot be read.
    bool captureFrame(ClipImage& out);
    /// A pixel of the last frame (origin top left); zero outside the frame.
    Rgba8 pixel(int x, int y);

    bool headless() const { return options_.headless; }
    bool fullscreen() const { return fullscreen_; }
    /// The SDL window, nullptr headless.
    SDL_Window* window() const { return window_; }
    bool statsShown() const { return showStats_; }
    /// The overlay's current line ("" until the first half second has been measured).
    const std::string& statsLine() const { return statsLine_; }
    void toggleFullscreen();
    /// Window coordinates (screen points) to drawable pixels, for high-density screens.
    Vec2 windowToPixels(Vec2 point) const;
    /// The SDL renderer's name ("software", "opengl", ...).
    std::string rendererName() const;

    /// Topmost UI button that takes a press at a screen point (active, enabled, interactable), or
    /// nullptr. Lays the UI out first if it changed.
    UIButton* buttonAt(Vec2 screen);
    /// Screen centre of an object's UI rect, when it has one and is active under a canvas.
    std::optional<Vec2> uiCenterOf(GameObject& object);

    /// How `text` is set in a box of `boxW` x `boxH` pixels with the shipped fonts (tests check that
    /// every text fits its box); see TextFit.
    TextFit fitText(const std::string& text, int pixelSize, bool bold, int boxW, int boxH);
    /// The characters of `text` that the shipped font lacks, each once.
    std::u32string missingGlyphs(const std::string& text, bool bold);
    /// Textures created so far: sprite rasters (first use and density changes) and text renders
    /// (text or size changes). A steady frame adds none.
    uint64_t texturesCreated() const;
    /// What the raster cache between runs did so far (entries read back, rasters made, ...).
    const SpriteRasterCache& rasters() const;
    /// Sprites drawn in the last frame (after culling) and UI elements drawn.
    int spritesDrawn() const { return spritesDrawn_; }
    int uiElementsDrawn() const { return uiDrawn_; }
    /// Texture changes between consecutive copies in the last frame (what a batching renderer pays).
    int textureChanges() const { return textureChanges_; }
    /// Pixels drawn into the last frame: all of them, or only where it differed from the one before.
    int64_t pixelsDrawn() const;
    /// The next frame is drawn whole, not only where it differs from the last one.
    void redrawWhole();
    /// Pictures turned by the software renderer so far: what turning sprites cost.
    uint64_t turnedPicturesMade() const;

  private:
    void onEvent(const SDL_Event& e);
    void createHeadlessTarget(int w, int h);
    bool createWindowSurfaceRenderer();
    void present();
    void syncScreenSize();
    void pauseFromWindow();
    void resumeFromWindow();
    bool screenshotNow(const std::string& path, bool redraw);
    void gatherWorld(Scene& scene);
    void render(Scene& scene);
    void drawWorld();
    void drawUi(const UiLayout& layout);
    void drawPausedOverlay();
    void measureFrame();
    void drawStats();
    bool readFrame(SDL_Surface*& out);
    std::string prefShotPath() const;

    Engine& engine_;
    RenderOptions options_;
    std::unique_ptr<RenderContext> ctx_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<SoftwareBlitter> blitter_;
    std::unique_ptr<TextRenderer> text_;
    std::shared_ptr<RenderSystem*> self_; // what the window-event listener in Input reaches this through
    SDL_Window* window_ = nullptr;
    SDL_Surface* target_ = nullptr; // headless drawing surface
    // In a window drawn by the software renderer: the window's own surface, which the renderer
    // draws into and of which only what changed is shown.
    SDL_Surface* windowSurface_ = nullptr;
    bool windowSurfaceStale_ = false;
    bool videoInit_ = false;
    bool fullscreen_ = false;
    bool pausedByWindow_ = false;
    bool shotPending_ = false;
    bool drawnSinceChange_ = false; // headless lazy drawing: the target shows the current state

    std::vector<WorldItem> world_;
    std::vector<GameObject*> canvases_;
    std::shared_ptr<const Sprite> pausedSprite_;
    bool pausedSpriteLooked_ = false;
    std::shared_ptr<TextRenderData> pausedText_;
    // F3 overlay: wall time between draws, averaged over a window of about half a second.
    bool showStats_ = false;
    uint64_t statsLast_ = 0, statsWindowStart_ = 0;
    int statsFrames_ = 0;
    double statsPhysicsStart_ = 0;
    std::string statsLine_;
    std::shared_ptr<TextRenderData> statsText_;
    int spritesDrawn_ = 0, uiDrawn_ = 0, textureChanges_ = 0;
};

} // namespace sb
