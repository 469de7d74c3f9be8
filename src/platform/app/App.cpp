#include "platform/app/App.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <thread>
#include <vector>

#include "platform/ads/AdsComponents.h"
#include "platform/ads/NullAds.h"
#include "platform/app/SaveNotice.h"
#include "platform/app/ShareLink.h"
#include "platform/app/ShareOut.h"
#include "platform/app/SystemLanguages.h"
#ifdef __EMSCRIPTEN__
#include "platform/app/WebMain.h"
#endif
#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Config.h"
#include "platform/engine/CoreComponents.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Settings.h"
#include "platform/input/InputSystem.h"
#include "platform/input/SdlHaptics.h"
#include "platform/input/UiInput.h"
#include "platform/net/HttpClient.h"
#include "platform/net/UrlOpener.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/AnimationSystem.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/UIButton.h"

namespace sb {

void registerEngineComponents(Registry& r) {
    registerCoreComponents(r);
    registerPhysicsComponents(r);
    registerRenderComponents(r);
    registerAudioComponents(r);
    registerAdsComponents(r);
}

std::string runningPlatform() {
    std::string p = SDL_GetPlatform();
    if (p == "Android") return "android";
    if (p == "iOS") return "ios";
    if (p == "Windows") return "windows";
    if (p == "Mac OS X") return "macos";
    return "linux";
}

std::vector<std::string> assetsDirCandidates() {
    std::string base;
    if (char* b = SDL_GetBasePath()) {
        base = b;
        SDL_free(b);
    }
#ifdef __EMSCRIPTEN__
    // Under node (the web build's test programs) the program is a file as on the desktop: its own
    // folder rather than the page's root that SDL reports.
    if (std::string folder = webProgramFolder(); !folder.empty()) base = folder;
#endif
    if (base.empty()) base = "./";
    if (base.back() != '/') base += '/';
    return {base + "assets", base + "../assets", base + "../share/stickbox/assets"};
}

std::string findAssetsDir() {
    std::error_code ec;
    for (const std::string& d : assetsDirCandidates())
        if (std::filesystem::is_regular_file(d + "/scenes/index.json", ec))
            return std::filesystem::weakly_canonical(d, ec).string();
    return "";
}

std::string defaultSettingsPath() {
    if (const char* env = std::getenv("STICKBOX_SETTINGS"); env && *env) return env;
    if (char* dir = SDL_GetPrefPath("Stickbox", "Stickbox")) {
        std::string path = std::string(dir) + "settings.db";
        SDL_free(dir);
        return path;
    }
    std::cerr << "[stickbox warning] Stored settings: no per-user folder (" << SDL_GetError()
              << "); using ./stickbox-settings.db\n";
    return "./stickbox-settings.db";
}

std::string defaultRasterCacheDir(bool headless) {
#ifdef __EMSCRIPTEN__
    (void)headless;
    return "";
#else
    if (const char* env = std::getenv("STICKBOX_CACHE")) {
        std::string dir = env;
        if (dir == "off") return "";
        if (!dir.empty()) return dir;
    }
    if (headless) return "";
    const char* xdg = std::getenv("XDG_CACHE_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/stickbox/rasters";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.cache/stickbox/rasters";
    return "";
#endif
}

SleepingFramePacer::SleepingFramePacer()
    : SleepingFramePacer(
          Clock{[] {
                    using namespace std::chrono;
                    return duration<double>(steady_clock::now().time_since_epoch()).count();
                },
                [](double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); },
                [] { std::this_thread::yield(); }}) {}

SleepingFramePacer::SleepingFramePacer(Clock clock) : clock_(std::move(clock)), last_(clock_.now()) {}

double SleepingFramePacer::waitForFrame(double target) {
    double now = clock_.now();
    double left = target - (now - last_);
    if (left > kWakeMargin) {
        clock_.sleep(left - kWakeMargin);
        now = clock_.now();
        left = target - (now - last_);
    }
    // What remains is under the wake margin: one yield, never a spin.
    if (left > 0) {
        clock_.yield();
        now = clock_.now();
    }
    double elapsed = now - last_;
    last_ = now;
    return elapsed;
}

WindowGeometry fitWindow(WindowGeometry usable) {
    int w = std::max(1, usable.width * 8 / 10), h = std::max(1, usable.height * 8 / 10);
    if (w * 9 > h * 16)
        w = h * 16 / 9;
    else
        h = w * 9 / 16;
    // Below this the UI is unusable; a display smaller still gets all of itself.
    w = std::min(std::max(w, 320), usable.width);
    h = std::min(std::max(h, 180), usable.height);
    return {usable.x + (usable.width - w) / 2, usable.y + (usable.height - h) / 2, w, h};
}

WindowGeometry keepOnDisplay(WindowGeometry r, WindowGeometry usable) {
    r.width = std::clamp(r.width, 1, std::max(1, usable.width));
    r.height = std::clamp(r.height, 1, std::max(1, usable.height));
    long long ox = std::max(0, std::min(r.x + r.width, usable.x + usable.width) - std::max(r.x, usable.x));
    long long oy = std::max(0, std::min(r.y + r.height, usable.y + usable.height) - std::max(r.y, usable.y));
    if (ox * oy * 4 < (long long)r.width * r.height) {
        r.x = usable.x + (usable.width - r.width) / 2;
        r.y = usable.y + (usable.height - r.height) / 2;
    }
    return r;
}

namespace {

constexpr Settings::Range kWindowPlaceRange{-100000, 100000};
constexpr Settings::Range kWindowSizeRange{1, 100000};

/// The window a windowed run opens: --window, else the last one (kept on a display), else one fitted
/// to the display. Leaves the options as they are when the display cannot be asked.
void chooseWindow(Engine& engine, AppWindow want, RenderOptions& ro) {
    bool wasInit = SDL_WasInit(SDL_INIT_VIDEO) != 0;
    if (!wasInit && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return; // the render system reports it
    SDL_Rect b{0, 0, 1280, 720};
    bool known = SDL_GetDisplayUsableBounds(0, &b) == 0 && b.w > 0 && b.h > 0;
    WindowGeometry usable{b.x, b.y, b.w, b.h};
    Settings& st = engine.settings();
    if (want.width > 0) {
        ro.width = want.width;
        ro.height = want.height;
    } else if (st.getInt(kWindowWidthKey, 0, kWindowSizeRange) > 0 &&
               st.getInt(kWindowHeightKey, 0, kWindowSizeRange) > 0) {
        WindowGeometry last{st.getInt(kWindowXKey, 0, kWindowPlaceRange),
                            st.getInt(kWindowYKey, 0, kWindowPlaceRange),
                            st.getInt(kWindowWidthKey, 0, kWindowSizeRange),
                            st.getInt(kWindowHeightKey, 0, kWindowSizeRange)};
        // The display the window was last on, when it is still there.
        SDL_Point centre{last.x + last.width / 2, last.y + last.height / 2};
        for (int i = 0, n = SDL_GetNumVideoDisplays(); i < n; ++i) {
            SDL_Rect d;
            if (SDL_GetDisplayUsableBounds(i, &d) == 0 && SDL_PointInRect(&centre, &d)) {
                usable = {d.x, d.y, d.w, d.h};
                known = true;
                break;
            }
        }
        if (known) last = keepOnDisplay(last, usable);
        ro.x = last.x;
        ro.y = last.y;
        ro.width = last.width;
        ro.height = last.height;
    } else if (known) {
        WindowGeometry fit = fitWindow(usable);
        ro.width = fit.width;
        ro.height = fit.height;
    }
    if (!wasInit) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

/// Escape and Back: the play scenes go back to the menu, the menu quits.
class BackKey : public Subsystem {
  public:
    explicit BackKey(Engine& engine) : engine_(engine) {}
    void input(Scene& scene, float) override {
        Input& in = engine_.input();
        if (!in.keyPressed(SDLK_ESCAPE) && !in.keyPressed(SDLK_AC_BACK)) return;
        if (scene.index() == 0)
            engine_.quit();
        else
            engine_.requestScene(0);
    }

  private:
    Engine& engine_;
};

/// P, '.' and Ctrl+Z click the scene's active button bound to the pause, step or undo handler, so a
/// key and a click are one action (and a scene without such a button ignores the key).
class TimeKeys : public Subsystem {
  public:
    explicit TimeKeys(Engine& engine) : engine_(engine) {}
    void input(Scene& scene, float) override {
        static constexpr struct {
            int key;
            bool ctrl;
            const char* handler;
        } keys[] = {{SDLK_p, false, "OnClickPause"},
                    {SDLK_PERIOD, false, "OnClickStep"},
                    {SDLK_z, true, "OnClickUndo"}};
        Input& in = engine_.input();
        for (const auto& k : keys)
            if (k.ctrl ? in.keyPressedWithCtrl(k.key) : in.keyPressed(k.key)) clickBound(scene, k.handler);
    }

  private:
    static void clickBound(Scene& scene, std::string_view handler) {
        for (GameObject* o : scene.allObjects()) {
            if (!o->activeInHierarchy()) continue;
            auto* b = o->getComponent<UIButton>();
            if (!b || !b->enabled() || !b->interactable) continue;
            for (const HandlerBinding& h : b->onClick)
                if (h.handler == handler) {
                    b->click();
                    return;
                }
        }
    }
    Engine& engine_;
};

/// Times one phase for the F3 overlay and measuring runs: one goes just before the physics (or the
/// render) system, the other just after it, so the difference is that system's own time.
class PhaseClock : public Subsystem {
  public:
    PhaseClock(Engine& engine, bool start, bool draw, std::shared_ptr<uint64_t> mark)
        : engine_(engine), start_(start), draw_(draw), mark_(std::move(mark)) {}
    void physics(Scene&, float) override {
        if (!draw_) tick(engine_.state<FrameStats>().physicsSeconds);
    }
    void draw(Scene&) override {
        if (draw_) tick(engine_.state<FrameStats>().drawSeconds);
    }

  private:
    void tick(double& total) {
        uint64_t now = SDL_GetPerformanceCounter();
        if (start_)
            *mark_ = now;
        else if (*mark_ != 0)
            total += double(now - *mark_) / double(SDL_GetPerformanceFrequency());
    }
    Engine& engine_;
    bool start_, draw_;
    std::shared_ptr<uint64_t> mark_;
};

} // namespace

void rememberWindow(Engine& engine) {
    auto* render = engine.subsystem<RenderSystem>();
    SDL_Window* w = render ? render->window() : nullptr;
    if (!w) return;
    uint32_t flags = SDL_GetWindowFlags(w);
    if (flags &
        (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))
        return;
    WindowGeometry g;
    SDL_GetWindowPosition(w, &g.x, &g.y);
    SDL_GetWindowSize(w, &g.width, &g.height);
    if (g.width <= 0 || g.height <= 0) return;
    Settings& st = engine.settings();
    std::vector<std::pair<std::string, int>> values{
        {kWindowXKey, g.x}, {kWindowYKey, g.y}, {kWindowWidthKey, g.width}, {kWindowHeightKey, g.height}};
    bool same = true;
    for (auto& [k, v] : values)
        same = same && st.hasKey(k) && st.getInt(k, v - 1) == v;
    if (!same) st.setInts(values);
}

void applyStoredPlayerSettings(Engine& engine) {
    Settings& st = engine.settings();
    engine.setUiScale(float(st.getInt(kUiScaleKey, 100, Settings::Range{50, 200})) / 100.0f);
    if (auto* audio = engine.subsystem<AudioSystem>())
        audio->setMasterVolume(float(st.getInt(kVolumeKey, 100, Settings::Range{0, 100})) / 100.0f);
}

std::unique_ptr<Engine> makeEngine(EngineOptions options, bool headless, RegisterFn registerGame, int scene,
                                   AppWindow window, bool drawEveryFrame) {
    options.headless = headless;
    if (options.assetsDir.empty()) options.assetsDir = findAssetsDir();
    if (options.assetsDir.empty()) {
        std::string looked;
        for (auto& d : assetsDirCandidates())
            looked += (looked.empty() ? "" : ", ") + d;
        throw std::runtime_error("cannot find the assets folder (looked in " + looked +
                                 "; --assets DIR names one)");
    }
    if (options.settingsPath.empty()) options.settingsPath = defaultSettingsPath();
    if (options.platform.empty()) options.platform = runningPlatform();
    if (options.rasterCacheDir.empty()) options.rasterCacheDir = defaultRasterCacheDir(headless);
    // A window or a page speaks the system's language; a headless run plays the same everywhere.
    if (!headless && options.systemLanguages.empty()) options.systemLanguages = systemLanguages();
    // In the browser a shared sandbox arrives as the page's own address.
    if (options.openLink.empty() && inBrowser())
        if (std::string fragment = pageFragment(); isShareLink(fragment))
            options.openLink = std::move(fragment);
    auto engine = std::make_unique<Engine>(std::move(options));
    registerEngineComponents(engine->registry());
    if (registerGame) registerGame(engine->registry());
#ifdef __EMSCRIPTEN__
    using PlatformHttpClient = FetchHttpClient;
#else
    using PlatformHttpClient = CurlHttpClient;
#endif
    engine->setHttpClient(std::make_unique<PlatformHttpClient>(
        engine->mainThread(), HttpClientOptions{.allowLoopbackHttp = engine->config().allowLoopbackHttp()}));
    // No ads SDK is built in: ads never load (the game makes none off Android and iOS anyway).
    // --simulate-ads swaps in the simulated one.
    engine->setAds(std::make_unique<NullAds>());
    // A headless run never starts a browser: it logs the link instead.
    if (headless)
        engine->setUrlOpener(std::make_unique<LogUrlOpener>());
    else
        engine->setUrlOpener(std::make_unique<SdlUrlOpener>());
    // Headless runs vibrate nothing (the null one still counts the pulses for tests).
    if (!headless) engine->setHaptics(std::make_unique<SdlHaptics>());
    // Frame order: input first, so that everything after it sees this frame's pointer.
    engine->addSubsystem(std::make_unique<InputSystem>(*engine, headless));
    engine->addSubsystem(std::make_unique<UiInput>(*engine));
    engine->addSubsystem(std::make_unique<BackKey>(*engine));
    engine->addSubsystem(std::make_unique<TimeKeys>(*engine));
    auto physicsMark = std::make_shared<uint64_t>(0);
    engine->addSubsystem(std::make_unique<PhaseClock>(*engine, true, false, physicsMark));
    engine->addSubsystem(std::make_unique<PhysicsSystem>());
    engine->addSubsystem(std::make_unique<PhaseClock>(*engine, false, false, physicsMark));
    // Animation steps whether or not anything is drawn: its events pay gameplay results.
    engine->addSubsystem(std::make_unique<AnimationSystem>());
    RenderOptions ro;
    ro.headless = headless;
    ro.drawEveryFrame = drawEveryFrame;
    if (headless && window.width > 0) {
        ro.width = window.width;
        ro.height = window.height;
    } else if (!headless) {
        chooseWindow(*engine, window, ro);
    }
    auto drawMark = std::make_shared<uint64_t>(0);
    engine->addSubsystem(std::make_unique<PhaseClock>(*engine, true, true, drawMark));
    engine->addSubsystem(std::make_unique<RenderSystem>(*engine, ro));
    engine->addSubsystem(std::make_unique<PhaseClock>(*engine, false, true, drawMark));
    engine->addSubsystem(std::make_unique<AudioSystem>(*engine));
    applyStoredPlayerSettings(*engine);
    engine->addSubsystem(std::make_unique<SaveNoticeSystem>(*engine));
    if (!headless) engine->setFramePacer(std::make_unique<SleepingFramePacer>());
    if (scene >= 0) engine->loadScene(scene);
    return engine;
}

} // namespace sb
