// The command line's run in three steps: parse (the options and the input script, read whole),
// build (SDL, the engine, its scene and input) and run (the frames, then what follows the last one).
#include <SDL.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/ads/SimulatedAds.h"
#include "platform/app/App.h"
#include "platform/app/CommandLine.h"
#include "platform/app/FrameTimes.h"
#include "platform/app/StateDump.h"
#ifdef __EMSCRIPTEN__
#include "platform/app/WebMain.h"
#endif
#include "platform/audio/AudioSystem.h"
#include "platform/engine/CharConv.h"
#include "platform/engine/Config.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"
#include "platform/engine/Settings.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/render/RenderSystem.h"

namespace sb {

namespace {

LogSink streamSink(std::ostream& err) {
    return [&err](LogLevel level, std::string_view m) {
        err << "[stickbox " << logLevelName(level) << "] " << m << "\n";
    };
}

int checkAssets(const CommandLine& cl, RegisterFn registerGame, std::ostream& out, std::ostream& err) {
    EngineOptions o;
    o.assetsDir = cl.assets.empty() ? findAssetsDir() : cl.assets;
    if (o.assetsDir.empty()) {
        err << "stickbox: cannot find the assets folder; --assets DIR names one\n";
        return 1;
    }
    o.settingsPath = ":memory:"; // a check never touches the player's save
    o.configOverrides = cl.sets;
    o.logSink = streamSink(err);
    o.logLevel = cl.logLevel;
    o.platform = cl.platform;
    std::vector<AssetProblem> problems;
    try {
        Engine engine(o);
        registerEngineComponents(engine.registry());
        if (registerGame) registerGame(engine.registry());
        checkAllAssets(engine, problems);
    } catch (const std::exception& e) {
        err << e.what() << "\n";
        return 1;
    }
    for (const AssetProblem& p : problems)
        err << p.str() << "\n";
    if (!problems.empty()) {
        err << "stickbox: " << problems.size() << (problems.size() == 1 ? " problem" : " problems")
            << " in the assets\n";
        return 1;
    }
    out << "assets ok\n";
    return 0;
}

// Set by SIGTERM and SIGINT; the frame loop ends on the frame that sees it.
volatile std::sig_atomic_t gStopSignal = 0;

extern "C" void onStopSignal(int sig) {
    gStopSignal = sig;
}

/// Ends the run at the end of the frame a stop signal arrived in, so that the usual exit path
/// (settings flushed, window remembered, outputs written) runs instead of a kill.
class StopOnSignal : public Subsystem {
  public:
    explicit StopOnSignal(Engine& engine) : engine_(engine) {}
    void input(Scene&, float) override {
        if (gStopSignal) engine_.quit();
    }

  private:
    Engine& engine_;
};

/// Says (at the debug level) when the first frame was shown, on the system's monotonic clock, so a
/// script that launched the game can tell its start-up without counting the way out
/// (tools/startup_memory.py).
class FirstFrameClock : public Subsystem {
  public:
    explicit FirstFrameClock(Engine& engine) : engine_(engine) {}
    void endFrame(Scene&) override {
        if (said_) return;
        said_ = true;
        auto now = std::chrono::steady_clock::now().time_since_epoch();
        engine_.log().debug("first frame shown at monotonic ",
                            std::chrono::duration_cast<std::chrono::microseconds>(now).count(), " us");
    }

  private:
    Engine& engine_;
    bool said_ = false;
};

/// Our handlers for the run's lifetime, the previous ones back afterwards (tests run many in one
/// process).
struct StopSignals {
    struct sigaction oldTerm {
    }, oldInt{};
    StopSignals() {
        gStopSignal = 0;
        struct sigaction sa {};
        sa.sa_handler = onStopSignal;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGTERM, &sa, &oldTerm);
        sigaction(SIGINT, &sa, &oldInt);
    }
    ~StopSignals() {
        sigaction(SIGTERM, &oldTerm, nullptr);
        sigaction(SIGINT, &oldInt, nullptr);
    }
};

/// Why a windowed run cannot show anything, or "" when a display may be there. SDL itself would
/// fall back to an invisible driver (or fail with a message about XDG_RUNTIME_DIR) on a machine
/// with no display at all.
std::string noDisplayReason() {
#if defined(__linux__) && !defined(__ANDROID__)
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    if (set("SDL_VIDEODRIVER")) return ""; // asked for a driver by name: SDL says if it fails
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY")) return "neither DISPLAY nor WAYLAND_DISPLAY is set";
#endif
    return "";
}

std::string noDisplayAdvice() {
    return "run it headless (--headless, with --frames or --input), or under a virtual display: "
           "xvfb-run -a ./play.sh";
}

/// True on a Linux desktop without a GPU (no DRM render node: a virtual machine, Xvfb, a remote
/// desktop), where a window's OpenGL would be Mesa's software rasteriser. That costs about 80 MB
/// (LLVM's code and the shaders it compiles) and, with a thousand items, nine times the processor
/// time of SDL's own software renderer, which our drawing is built for (frames drawn only where
/// they changed, kept turned copies).
bool withoutGpu() {
#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
        if (e.path().filename().string().rfind("renderD", 0) == 0) return false;
    return true;
#else
    return false;
#endif
}

/// SDL for the run: headless needs none of its subsystems (the renderer draws on a surface).
struct SdlScope {
    bool ok = true;
    explicit SdlScope(bool headless) { ok = SDL_Init(headless ? 0 : SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0; }
    ~SdlScope() { SDL_Quit(); }
};

/// What the command line asks for: its options and the input script, read whole.
struct RunRequest {
    CommandLine cl;
    std::optional<InputScript> script;
};

/// A run ready to play: the engine with its scene loaded, and what must outlive its last frame (SDL
/// and the signal handlers; a browser's loop keeps them after runStickbox has returned).
struct BuiltRun {
    // In this order, so the engine goes before SDL, and SDL before the signal handlers.
    std::shared_ptr<StopSignals> signals;
    std::shared_ptr<SdlScope> sdl;
    std::unique_ptr<Engine> engine;
    InputSystem* input = nullptr;
    /// How many frames to play; -1 until the player quits.
    int frames = -1;
};

/// Reads the command line and the input script into `req`. Returns the exit code when the run ends
/// here: --help, a bad option or a bad script. A --check-assets run needs no script.
std::optional<int> parseRun(int argc, char** argv, RunRequest& req, std::ostream& out, std::ostream& err) {
    CommandLine& cl = req.cl;
    std::string error;
    if (!parseCommandLine(argc, argv, cl, error)) {
        err << "stickbox: " << error << "\n\n" << stickboxUsage();
        return 2;
    }
    if (cl.help) {
        out << stickboxUsage();
        return 0;
    }
    if (cl.checkAssets || cl.input.empty()) return std::nullopt;

    // The script is read whole before anything runs, so a typo never wastes a run.
    std::vector<std::string> errors;
    req.script = InputScript::load(cl.input, errors);
    // A line past the end of the run would never play, and the run would seem to ignore it.
    if (errors.empty() && cl.frames >= 0)
        for (const ScriptEvent& ev : req.script->events)
            if (ev.time > cl.frames / 60.0 + 1e-4)
                errors.push_back(cl.input + ":" + std::to_string(ev.line) + ": time " +
                                 formatFloat(float(ev.time)) +
                                 " s lies beyond the end of the run (--frames " + std::to_string(cl.frames) +
                                 " is " + formatFloat(float(cl.frames / 60.0)) + " s)");
    for (auto& w : req.script->warnings)
        err << "[stickbox warning] " << w << "\n";
    if (!errors.empty()) {
        for (auto& e : errors)
            err << e << "\n";
        return 1;
    }
    return std::nullopt;
}

/// Starts SDL and makes the engine the request asks for, with its scene loaded, the recording
/// started and the script handed to the input. Returns the exit code when that fails.
std::optional<int> buildRun(RunRequest& req, RegisterFn registerGame, BuiltRun& run, std::ostream& err) {
    const CommandLine& cl = req.cl;
    if (!cl.headless) {
        std::string reason = noDisplayReason();
        if (!reason.empty()) {
            err << "stickbox: no display found (" << reason << ").\n" << noDisplayAdvice() << "\n";
            return 1;
        }
    }
    // Our own handlers, for headless runs too: SDL's would only queue a quit event for the window.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // Without a GPU, SDL's software renderer, and the window's pixels sent as they are (SDL would
    // otherwise put them through an OpenGL texture). SDL_RENDER_DRIVER and
    // SDL_FRAMEBUFFER_ACCELERATION in the environment still win.
    bool softwareWindow = !cl.headless && withoutGpu();
    if (softwareWindow) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    }
    // Android's Back comes to us as AC_BACK (the menu, or a quit from the menu) instead of closing us.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    run.signals = std::make_shared<StopSignals>();
    run.sdl = std::make_shared<SdlScope>(cl.headless);
    if (!run.sdl->ok) {
        err << "stickbox: cannot start SDL: " << SDL_GetError() << "\n";
        if (!cl.headless) err << noDisplayAdvice() << "\n";
        return 1;
    }
    if (!cl.headless) {
        const char* driver = SDL_GetCurrentVideoDriver();
        std::string d = driver ? driver : "";
        const char* asked = std::getenv("SDL_VIDEODRIVER");
        if ((d == "offscreen" || d == "dummy") && !(asked && *asked)) {
            err << "stickbox: no display found (SDL fell back to its " << d << " driver).\n"
                << noDisplayAdvice() << "\n";
            return 1;
        }
    }

    EngineOptions o;
    if (!cl.assets.empty()) o.assetsDir = cl.assets;
    o.settingsPath = cl.settings;
    o.configOverrides = cl.sets;
    o.logSink = streamSink(err);
    o.logLevel = cl.logLevel;
    o.platform = cl.platform;
    o.clipDir = cl.clipDir;
    o.openLink = cl.openLink;
    // Ads exist only on phones: the simulated ones pretend to run on one unless told which.
    if (cl.simulateAds && cl.platform.empty()) o.platform = "android";
    // Headless runs replay exactly; a played session draws fresh numbers unless told otherwise.
    o.seed = cl.seed       ? *cl.seed
             : cl.headless ? 0
                           : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    try {
        // The scene is loaded below, once the ads SDK is in place.
        run.engine = makeEngine(o, cl.headless, registerGame, -1, cl.window, !cl.frameTimes.empty());
    } catch (const std::exception& e) {
        err << "stickbox: " << e.what() << "\n";
        if (!cl.headless) err << noDisplayAdvice() << "\n";
        return 1;
    }
    Engine& engine = *run.engine;
    if (softwareWindow && !std::getenv("SDL_RENDER_DRIVER"))
        engine.log().info(
            "Renderer: no GPU (no render node in /dev/dri): drawing with SDL's software renderer");
    engine.addSubsystem(std::make_unique<StopOnSignal>(engine));
    if (!cl.headless) engine.addSubsystem(std::make_unique<FirstFrameClock>(engine));
    if (cl.dpi) {
        engine.setDpi(*cl.dpi);
        engine.setDpiFixed(true);
    }
    if (!cl.platform.empty())
        engine.log().info("platform: pretending to run on ", cl.platform, " (--platform)");
    if (cl.simulateAds) {
        installSimulatedAds(engine, SimulatedAdsOptions::fromConfig(engine.config()));
        if (cl.platform.empty())
            engine.log().info("platform: pretending to run on android (--simulate-ads without --platform)");
        else if (cl.platform != "android" && cl.platform != "ios")
            engine.log().warning("--simulate-ads: there are no ads on ", cl.platform, ", so none will show");
        engine.log().info("ads: simulated (--simulate-ads)");
    }
    engine.loadScene(cl.scene);
    if (!engine.scene()) {
        err << "stickbox: scene " << cl.scene << " could not be loaded\n";
        return 1;
    }

    if (!cl.frameTimes.empty()) startFrameTimes(engine);
    run.input = engine.subsystem<InputSystem>();
    std::string error;
    if (!cl.record.empty() && !run.input->startRecording(cl.record, error)) {
        err << "stickbox: " << error << "\n";
        return 1;
    }
    run.frames = cl.frames;
    if (req.script) {
        // One second past the last line, so that what the last line starts (a click's scene
        // change, a throw) has happened by the end of the run.
        if (run.frames < 0 && cl.headless)
            run.frames = int(std::ceil((req.script->lastTime() + 1.0) * 60.0 - 1e-6));
        run.input->playScript(std::move(*req.script));
    } else if (run.frames < 0 && cl.headless) {
        run.frames = 60;
    }
    if (cl.mute)
        if (auto* audio = engine.subsystem<AudioSystem>()) audio->setMuted(true);
    // A window is paced anyway; a headless run only when asked.
    if (cl.realtime && cl.headless) engine.setFramePacer(std::make_unique<SleepingFramePacer>());
    return std::nullopt;
}

/// What follows the last frame: the settings flushed, the window remembered, the recording closed,
/// the screenshot and the state dump written. Returns the exit code.
int finishRun(Engine& engine, const CommandLine& cl, InputSystem& input, std::ostream& err) {
    std::string error;
    if (gStopSignal)
        engine.log().info("stopping on ", gStopSignal == SIGINT ? "SIGINT" : "SIGTERM",
                          ": saving and exiting");
    rememberWindow(engine);
    engine.settings().flushPending();

    int status = 0;
    input.stopRecording();
    if (input.scriptFailed()) status = 1;
    if (!cl.screenshot.empty()) {
        auto* render = engine.subsystem<RenderSystem>();
        if (!render || !render->screenshot(cl.screenshot)) {
            err << "stickbox: cannot write the screenshot " << cl.screenshot << "\n";
            status = 1;
        }
    }
    if (!cl.frameTimes.empty() && !writeFrameTimes(engine, cl.frameTimes, error)) {
        err << "stickbox: " << error << "\n";
        status = 1;
    }
    // After the last frame's picture and before the dump, so that the dump shows what the game
    // saved on its way out (a gift on show is paid now).
    engine.applicationQuit();
    engine.settings().flushPending();
    if (!cl.dumpState.empty() && !writeStateDump(engine, cl.dumpState, error)) {
        err << "stickbox: " << error << "\n";
        status = 1;
    }
    return status;
}

/// Plays the built run's frames, then finishes it. Returns the exit code.
int playRun(BuiltRun run, const CommandLine& cl, bool scripted, std::ostream& err) {
    // What follows the last frame, for either loop; it keeps SDL and the handlers alive until then.
    auto finish = [cl, input = run.input, &err, sdl = run.sdl, signals = run.signals](Engine& engine) {
        return finishRun(engine, cl, *input, err);
    };
#ifdef __EMSCRIPTEN__
    // In a page the browser owns the loop: this returns at once and the page's animation frames
    // run the game. Under node (the test programs) nothing else would run it: it runs here.
    if (webInPage()) {
        runInBrowser(std::move(run.engine), run.frames, scripted, std::move(finish));
        return 0;
    }
#else
    (void)scripted;
#endif
    run.engine->run(run.frames);
    return finish(*run.engine);
}

} // namespace

int runStickbox(int argc, char** argv, RegisterFn registerGame) {
    return runStickbox(argc, argv, registerGame, std::cout, std::cerr);
}

int runStickbox(int argc, char** argv, RegisterFn registerGame, std::ostream& out, std::ostream& err) {
    RunRequest req;
    if (auto exit = parseRun(argc, argv, req, out, err)) return *exit;
    if (req.cl.checkAssets) return checkAssets(req.cl, registerGame, out, err);
    const bool scripted = req.script.has_value();
    BuiltRun run;
    if (auto exit = buildRun(req, registerGame, run, err)) return *exit;
    return playRun(std::move(run), req.cl, scripted, err);
}

} // namespace sb
