#pragma once
// The engine: services shared by every scene (assets, prefabs, settings, random numbers, config),
// the scene list, and the frame loop that calls the engine areas in a fixed order.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

namespace sb {

class Scene;
class PrefabLibrary;
class Settings;
class FileLayer;
class Random;
class Config;
class TextTable;
class Registry;
struct AssetProblem;
class MainThreadQueue;
class WorkerPool;
class HttpClient;
class UrlOpener;
class Haptics;
class AdsSdk;
class Component;

/// Something that plays over held time (a replay showing recorded frames while the world stands
/// still): it is told of every frame that holds time, after input and before drawing.
class HeldFrameListener {
  public:
    /// `realDt` is the frame's real duration in seconds (the time scale does not apply).
    virtual void heldFrame(float realDt) = 0;

  protected:
    ~HeldFrameListener() = default;
};

/// One engine area (physics, input, rendering, audio...). The loop calls each phase on every area in
/// the order the areas were added.
class Subsystem {
  public:
    virtual ~Subsystem() = default;
    /// A scene was created and is about to get its objects (make per-scene state here).
    virtual void sceneCreated(Scene& scene) { (void)scene; }
    /// The scene is about to be destroyed.
    virtual void sceneClosing(Scene& scene) { (void)scene; }
    /// Reads platform events and the pointer (after the frame's routines resumed).
    virtual void input(Scene& scene, float dt) {
        (void)scene;
        (void)dt;
    }
    /// Fixed physics steps and their events.
    virtual void physics(Scene& scene, float dt) {
        (void)scene;
        (void)dt;
    }
    /// After the per-frame steps: animations.
    virtual void afterUpdate(Scene& scene, float dt) {
        (void)scene;
        (void)dt;
    }
    virtual void draw(Scene& scene) { (void)scene; }
    /// After drawing: screenshots, recordings.
    virtual void endFrame(Scene& scene) { (void)scene; }
};

struct EngineOptions {
    /// The folder with scenes/, prefabs/, sprites/, sounds/ and config/. Required: the app layer
    /// finds it next to the executable (makeEngine does when this is empty).
    std::string assetsDir;
    bool headless = true;
    uint64_t seed = 0;
    /// The stored settings database; empty keeps them in memory (makeEngine fills in the save path).
    std::string settingsPath;
    std::string configFile;                   ///< empty: <assets>/config/game.json
    std::vector<std::string> configOverrides; ///< "key=value"
    /// What the running-platform query answers: "android", "ios", "windows-editor" (the desktop
    /// editor build), or the desktop system ("linux", "windows", "macos"). The app layer fills in
    /// the system it runs on when this is empty.
    std::string platform;
    /// Where the engine's log lines go from its construction on; empty: stderr.
    LogSink logSink;
    /// Lines below this level are dropped (--log-level; debug shows why a download failed).
    LogLevel logLevel = LogLevel::Info;
    /// The system's languages, most wanted first ("de-DE", "en-US"): the texts' language when the
    /// player has chosen none and the config names none. The app layer fills them in for a window
    /// or a page; headless runs leave them empty, so a run plays the same on every machine.
    std::vector<std::string> systemLanguages;
    /// The files the game keeps beside its settings (saves) go through this; none: the system's.
    /// Tests put in one that fails or loses unsynced writes.
    std::shared_ptr<FileLayer> storedFiles;
    /// The SQLite VFS the settings database is opened with, by its registered name; empty: the
    /// default. Tests put in one that fails or loses unsynced writes.
    std::string settingsVfs;
    /// Where kill-cam clips go (--clip-dir); empty: the user's pictures folder.
    std::string clipDir;
    /// The folder where pictures rasterised at the size they are drawn are kept between runs (the
    /// app layer names the user's cache folder for a window); empty: none, every run rasterises.
    std::string rasterCacheDir;
    /// A shared sandbox link the game was opened with (--open-link; the page's address in the
    /// browser); empty: none.
    std::string openLink;
};

/// Waits out the rest of a windowed frame. The engine's core has no clock of its own: the app layer
/// supplies one (and a phone's battery wants it to sleep, not spin).
class FramePacer {
  public:
    virtual ~FramePacer() = default;
    /// Returns once `targetSeconds` have passed since the previous call returned (at once if they
    /// already have), and says how many seconds really passed. The first call measures from the
    /// pacer's creation.
    virtual double waitForFrame(double targetSeconds) = 0;
};

/// The engine and everything it holds are main-thread only, except MainThreadQueue::post and
/// WorkerPool::submit, which any thread may call.
class Engine {
  public:
    /// Throws std::runtime_error with a readable message when the config is malformed.
    explicit Engine(EngineOptions options);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    const EngineOptions& options() const { return options_; }
    /// This engine's component types: register them before loading a scene.
    Registry& registry() { return *registry_; }
    /// This engine's log; nothing else in the process writes to it.
    Log& log() { return log_; }
    /// The slot tables, registry and log that this engine's objects share.
    ObjectContext& context() { return *context_; }
    AssetLibrary& assets() { return *assets_; }
    PrefabLibrary& prefabs() { return *prefabs_; }
    Settings& settings() { return *settings_; }
    /// The layer the game's stored files (saves) go through.
    FileLayer& storedFiles() { return *storedFiles_; }
    Random& random() { return *random_; }
    const Config& config() const { return *config_; }
    /// The player-facing texts in every language (<assets>/texts).
    const TextTable& texts() const { return *texts_; }
    /// The language this run shows, an index into texts(): the config's `language` when set, else
    /// the player's stored choice (kLanguageKey), else the first of the system's languages that the
    /// texts have, else the first (English).
    int language() const;
    /// The player chose a language (the settings screen): stored, and shown from now on, over the
    /// config's too (the choice is newer than the command line).
    void chooseLanguage(int index);
    /// The text of `key` in this run's language (see TextTable::text for what a missing one shows).
    std::string_view text(std::string_view key) const;
    Input& input() { return input_; }
    /// Work handed to the main thread; the frame loop runs it at the start of each frame.
    MainThreadQueue& mainThread() { return *mainThread_; }
    /// Threads for blocking work; stopped, with nothing left running, when the engine goes.
    WorkerPool& workers() { return *workers_; }
    /// Downloads and the browser: set by makeEngine. nullptr in an engine made without it, and
    /// while the engine shuts down (downloads end before the scene goes).
    HttpClient* http() const { return http_.get(); }
    UrlOpener* urlOpener() const { return urlOpener_.get(); }
    void setHttpClient(std::unique_ptr<HttpClient> client);
    void setUrlOpener(std::unique_ptr<UrlOpener> opener);
    /// The ads SDK: set by makeEngine (the null one, or the simulated one with --simulate-ads).
    /// nullptr in an engine made without it, which then has no ads at all.
    AdsSdk* ads() const { return ads_.get(); }
    void setAds(std::unique_ptr<AdsSdk> ads);
    /// The device's vibration: the null one (which only counts pulses) unless makeEngine set the
    /// real one. Never null.
    Haptics& haptics() { return *haptics_; }
    void setHaptics(std::unique_ptr<Haptics> haptics);
    /// Frames of this engine's timed routines, kept for reuse.
    RoutinePool& routinePool() { return routinePool_; }

    void addSubsystem(std::unique_ptr<Subsystem> s);
    template <class T> T* subsystem() const {
        for (auto& s : subsystems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    /// Scene files by index, from <assets>/scenes/index.json.
    const std::vector<std::string>& sceneList() const { return sceneList_; }
    /// Loads a scene now, replacing the current one (called during a frame, at the end of it). False,
    /// with the problems logged, when the file is bad or the index is out of range; the current
    /// scene then stays.
    bool loadScene(int index);
    /// Loads a scene file that is not in the list (tests and fixtures).
    bool loadSceneFile(const std::string& file, int index = -1);
    /// Asks for a scene change at the end of the current frame (what a button handler uses).
    void requestScene(int index) { pendingScene_ = index; }
    Scene* scene() const { return scene_.get(); }

    /// One frame of `dt` seconds: posted work, routines, input, physics, per-frame steps, animations,
    /// deferred destruction, scene change, drawing. Routines come first, so what they set (a
    /// cool-down that ends on this frame, an animation trigger) counts for the whole frame and its
    /// picture.
    void runFrame(float dt);
    /// Runs frames until quit() or `maxFrames` (negative: no limit). Headless frames take 1/60 s of
    /// game time and run as fast as they can; windowed frames are paced to the target frame rate by
    /// the frame pacer (without one they run unpaced at 1/60 s each). A headless engine given a pacer
    /// still takes 1/60 s of game time per frame but waits each one out in real time.
    int run(int maxFrames);
    void setFramePacer(std::unique_ptr<FramePacer> pacer) { pacer_ = std::move(pacer); }
    /// Called at the end of every runFrame with the frame's own wall time in seconds (what a
    /// measuring run writes, --frame-times); none by default.
    void setFrameObserver(std::function<void(double seconds)> observer) {
        frameObserver_ = std::move(observer);
    }
    void quit() { quit_ = true; }
    bool quitRequested() const { return quit_; }
    /// The shared sandbox link the game was opened with (EngineOptions::openLink), handed out once:
    /// whoever takes it offers it, and a later visit to the play scene sees none.
    bool openLinkWaiting() const { return !openLinkTaken_ && !options_.openLink.empty(); }
    std::string takeOpenLink() {
        if (!openLinkWaiting()) return {};
        openLinkTaken_ = true;
        return options_.openLink;
    }
    /// The app is ending: tells every active, enabled component once (onApplicationQuit). The
    /// destructor does it when nobody did before.
    void applicationQuit();

    /// While paused only input and drawing run: the clock, physics, routines and sound stop. A
    /// change tells every active, enabled component (onApplicationPause).
    void setPaused(bool p);
    bool paused() const { return paused_; }

    /// The player's time controls, apart from the focus-loss pause above. While time is held a frame
    /// runs input, the UI and drawing only (so the buttons still answer); scene time, routines,
    /// physics, updates, animations and delayed destruction stand still. Cleared by a scene load.
    void setTimeHeld(bool held) { timeHeld_ = held; }
    bool timeHeld() const { return timeHeld_; }
    /// While time is held, the next frame runs whole, as one 1/60 s frame at the time scale.
    void requestStep() { stepRequested_ = true; }
    bool stepRequested() const { return stepRequested_; }
    /// Multiplies the frame time that scene time, routines, physics, updates, animations and delayed
    /// destruction see (slow motion: 0.5, 0.25); input and the script clock keep real time. Clamped to
    /// (0, 1]; reset to 1 by a scene load.
    void setTimeScale(float scale) { timeScale_ = scale > 0 && scale <= 1 ? scale : 1; }
    float timeScale() const { return timeScale_; }
    /// While time is held, `listener` is called once per frame (see HeldFrameListener); `owner` is
    /// the component it belongs to, and once that is destroyed nothing is called. One at a time:
    /// nullptr clears it, and so does a scene load.
    void setHeldFrameListener(HeldFrameListener* listener, const Component* owner) {
        heldListener_ = listener;
        heldOwner_ = ComponentRef(owner);
    }
    /// While time is held and no listener above plays, `listener` is called once per frame: the
    /// camera's gestures, so the player can look round a paused world. The same rules otherwise.
    void setHeldViewListener(HeldFrameListener* listener, const Component* owner) {
        viewListener_ = listener;
        viewOwner_ = ComponentRef(owner);
    }

    /// Multiplies every canvas's scale (the player's UI size), clamped to 0.5 to 2.
    void setUiScale(float scale) { uiScale_ = scale >= 0.5f && scale <= 2.0f ? scale : 1.0f; }
    float uiScale() const { return uiScale_; }

    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps > 0 ? fps : 60; }
    /// Drawable size in pixels (1280x720 headless).
    Vec2 screenSize() const { return screenSize_; }
    void setScreenSize(Vec2 s) { screenSize_ = s; }
    /// Screen density in pixels per inch: what the display says (the window's renderer sets it), or
    /// --dpi for a run; 96, a desktop monitor's, when nothing says otherwise. Values outside 40 to
    /// 1200 are taken as "nothing said".
    void setDpi(float dpi) { dpi_ = dpi >= 40 && dpi <= 1200 ? dpi : kDefaultDpi; }
    float dpi() const { return dpi_; }
    /// A dpi that --dpi fixed wins over what a display reports later.
    void setDpiFixed(bool fixed) { dpiFixed_ = fixed; }
    bool dpiFixed() const { return dpiFixed_; }
    static constexpr float kDefaultDpi = 96;
    /// Pixels per density-independent pixel (1/160 inch), the unit of minimum control sizes.
    float pixelsPerDp() const { return dpi_ / 160.0f; }
    /// The screen's edges that controls keep clear of (a notch, rounded corners, a home bar), in
    /// pixels: the browser passes env(safe-area-inset-*). Negative values count as 0.
    struct Insets {
        float top = 0, right = 0, bottom = 0, left = 0;
    };
    void setSafeArea(Insets i) {
        auto c = [](float v) { return v > 0 ? v : 0.0f; };
        safeArea_ = {c(i.top), c(i.right), c(i.bottom), c(i.left)};
    }
    Insets safeArea() const { return safeArea_; }
    const std::string& platform() const { return options_.platform; }
    uint64_t frameCount() const { return frameCount_; }

    /// One value of type T per engine, made (value-initialised) on first use: where a class keeps
    /// state it would otherwise hold in a static, so two engines in one process never share it.
    /// Main thread only.
    template <class T> T& state() {
        std::shared_ptr<void>& slot = states_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

  private:
    /// The end of every running frame: a requested scene change, drawing, end-of-frame work.
    void finishFrame();

    // First, so it goes last: every scene, and with it every routine frame, is gone before it.
    RoutinePool routinePool_;
    EngineOptions options_;
    // Declared first so that they outlive every object, template and subsystem below.
    Log log_;
    std::unique_ptr<Registry> registry_;
    std::unique_ptr<ObjectContext> context_;
    // Declared early so it outlives the scene: components may read it while being destroyed.
    std::unordered_map<std::type_index, std::shared_ptr<void>> states_;
    std::unique_ptr<AssetLibrary> assets_;
    std::unique_ptr<PrefabLibrary> prefabs_;
    std::shared_ptr<FileLayer> storedFiles_;
    std::unique_ptr<Settings> settings_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Config> config_;
    std::unique_ptr<TextTable> texts_;
    std::optional<int> runLanguage_; // the config's language, until the player chooses one
    int systemLanguage_ = 0;
    Input input_;
    std::unique_ptr<MainThreadQueue> mainThread_;
    std::unique_ptr<WorkerPool> workers_;
    std::unique_ptr<HttpClient> http_;
    std::unique_ptr<UrlOpener> urlOpener_;
    std::unique_ptr<AdsSdk> ads_;
    std::unique_ptr<Haptics> haptics_;
    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    std::unique_ptr<FramePacer> pacer_;
    std::function<void(double)> frameObserver_;
    std::vector<std::string> sceneList_;
    std::unique_ptr<Scene> scene_;
    std::optional<int> pendingScene_;
    bool quit_ = false;
    bool openLinkTaken_ = false;
    bool quitNotified_ = false;
    bool inFrame_ = false;
    bool paused_ = false;
    bool timeHeld_ = false;
    bool stepRequested_ = false;
    float timeScale_ = 1;
    HeldFrameListener* heldListener_ = nullptr;
    ComponentRef heldOwner_;
    HeldFrameListener* viewListener_ = nullptr;
    ComponentRef viewOwner_;
    float uiScale_ = 1;
    int targetFrameRate_ = 60;
    Vec2 screenSize_{1280, 720};
    float dpi_ = kDefaultDpi;
    bool dpiFixed_ = false;
    Insets safeArea_;
    uint64_t frameCount_ = 0;
};

} // namespace sb
