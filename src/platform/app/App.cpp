#include "platform/app/App.h"

#include <SDL.h>

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <ostream>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/ads/AdsComponents.h"
#include "platform/ads/NullAds.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/app/StateDump.h"
#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioSystem.h"
#include "platform/engine/Config.h"
#include "platform/engine/CoreComponents.h"
#include "platform/engine/Log.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneLoader.h"
#include "platform/app/SaveNotice.h"
#include "platform/input/InputScript.h"
#include "platform/input/InputSystem.h"
#include "platform/input/UiInput.h"
#include "platform/net/HttpClient.h"
#include "platform/net/UrlOpener.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/AnimationSystem.h"
#include "platform/render/RenderComponents.h"
#include "platform/render/RenderSystem.h"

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

std::unique_ptr<Engine> makeEngine(EngineOptions options, bool headless, RegisterFn registerGame, int scene) {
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
    auto engine = std::make_unique<Engine>(std::move(options));
    registerEngineComponents(engine->registry());
    if (registerGame) registerGame(engine->registry());
    engine->setHttpClient(std::make_unique<CurlHttpClient>(
        engine->mainThread(), HttpClientOptions{.allowLoopbackHttp = engine->config().allowLoopbackHttp()}));
    // No ads SDK is built in: ads never load (the game makes none off Android and iOS anyway).
    // --simulate-ads swaps in the simulated one.
    engine->setAds(std::make_unique<NullAds>());
    // A headless run never starts a browser: it logs the link instead.
    if (headless)
        engine->setUrlOpener(std::make_unique<LogUrlOpener>());
    else
        engine->setUrlOpener(std::make_unique<SdlUrlOpener>());
    // Frame order: input first, so that everything after it sees this frame's pointer.
    engine->addSubsystem(std::make_unique<InputSystem>(*engine, headless));
    engine->addSubsystem(std::make_unique<UiInput>(*engine));
    engine->addSubsystem(std::make_unique<PhysicsSystem>());
    // Animation steps whether or not anything is drawn: its events pay gameplay results.
    engine->addSubsystem(std::make_unique<AnimationSystem>());
    engine->addSubsystem(std::make_unique<RenderSystem>(*engine, headless));
    engine->addSubsystem(std::make_unique<AudioSystem>(*engine));
    engine->addSubsystem(std::make_unique<SaveNoticeSystem>(*engine));
    if (!headless) engine->setFramePacer(std::make_unique<SleepingFramePacer>());
    if (scene >= 0) engine->loadScene(scene);
    return engine;
}

std::string stickboxUsage() {
    return "Usage: stickbox [OPTION]...\n"
           "Stickbox, a 2D physics sandbox. Without options it opens a window on the menu scene.\n"
           "\n"
           "  --headless          no window and no sound device: fixed 1/60 s frames, run as fast as "
           "possible\n"
           "  --scene N           start in scene N of assets/scenes/index.json (default 0, the menu; 1 is "
           "play)\n"
           "  --frames N          end the run after N frames, windowed too (headless default: until the\n"
           "                      --input script is played out, or 60 frames without one)\n"
           "  --seed N            seed of the random source (default: 0 headless, the clock in a window)\n"
           "  --input FILE        replay the scripted input in FILE (the format is in the README)\n"
           "  --record FILE       write this session's input to FILE in the --input format\n"
           "  --dump-state FILE   write the state at the end of the run to FILE as JSON\n"
           "  --screenshot FILE   write the last frame to FILE as PNG\n"
           "  --settings PATH     stored settings database (default: $STICKBOX_SETTINGS, else the save "
           "folder)\n"
           "  --assets DIR        assets folder (default: assets/ beside the program, ../assets or\n"
           "                      ../share/stickbox/assets)\n"
           "  --set KEY=VALUE     override a key of assets/config/game.json for this run (repeatable)\n"
           "  --check-assets      load every scene and prefab, print every problem; exit 1 if there is one\n"
           "  --mute              start with the sound muted\n"
           "  --platform NAME     pretend to run on android, ios or linux (try the phone-only paths)\n"
           "  --simulate-ads      show our own simulated ads (and pretend to run on android unless\n"
           "                      --platform says otherwise)\n"
           "  --help              show this help and exit\n"
           "\n"
           "Exit status: 0 on success, 1 when a scene, the config, the input script or an output file\n"
           "fails, 2 for bad options.\n";
}

namespace {

struct CommandLine {
    bool help = false, headless = false, checkAssets = false, mute = false, simulateAds = false;
    int scene = 0;
    int frames = -1;
    std::optional<uint64_t> seed;
    std::string input, record, dumpState, screenshot, settings, assets, platform;
    std::vector<std::string> sets;
};

template <class T> bool parseNumber(const std::string& s, T& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// What --platform may pretend to be.
bool isPlatformName(const std::string& p) {
    return p == "android" || p == "ios" || p == "linux";
}

/// Reads the options; on a bad one returns false with a message that names it.
bool parseCommandLine(int argc, char** argv, CommandLine& cl, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        std::optional<std::string> inlineValue;
        if (arg.rfind("--", 0) == 0) {
            size_t eq = arg.find('=');
            if (eq != std::string::npos) {
                inlineValue = arg.substr(eq + 1);
                arg = arg.substr(0, eq);
            }
        }
        bool* flag = arg == "--help" || arg == "-h" ? &cl.help
                     : arg == "--headless"          ? &cl.headless
                     : arg == "--check-assets"      ? &cl.checkAssets
                     : arg == "--mute"              ? &cl.mute
                     : arg == "--simulate-ads"      ? &cl.simulateAds
                                                    : nullptr;
        if (flag) {
            if (inlineValue) {
                error = arg + " takes no value";
                return false;
            }
            *flag = true;
            continue;
        }
        std::string* text = arg == "--input"        ? &cl.input
                            : arg == "--record"     ? &cl.record
                            : arg == "--dump-state" ? &cl.dumpState
                            : arg == "--screenshot" ? &cl.screenshot
                            : arg == "--settings"   ? &cl.settings
                            : arg == "--assets"     ? &cl.assets
                            : arg == "--platform"   ? &cl.platform
                                                    : nullptr;
        bool numeric = arg == "--scene" || arg == "--frames" || arg == "--seed";
        if (!text && !numeric && arg != "--set") {
            error = arg.rfind("-", 0) == 0 ? "unknown option " + arg : "unexpected argument \"" + arg + "\"";
            return false;
        }
        std::string value;
        if (inlineValue) {
            value = *inlineValue;
        } else if (i + 1 < argc && std::string(argv[i + 1]).rfind("--", 0) != 0) {
            value = argv[++i];
        } else {
            error = arg + " needs a value";
            return false;
        }
        if (text) {
            if (value.empty()) {
                error = arg + " needs a non-empty value";
                return false;
            }
            *text = value;
            if (text == &cl.platform && !isPlatformName(value)) {
                error = "--platform expects android, ios or linux, got \"" + value + "\"";
                return false;
            }
        } else if (arg == "--set") {
            if (value.find('=') == std::string::npos || value.front() == '=') {
                error = "--set expects KEY=VALUE, got \"" + value + "\"";
                return false;
            }
            cl.sets.push_back(value);
        } else if (arg == "--seed") {
            uint64_t s;
            if (!parseNumber(value, s)) {
                error = "--seed expects a whole number 0 or more, got \"" + value + "\"";
                return false;
            }
            cl.seed = s;
        } else {
            int n;
            if (!parseNumber(value, n) || n < 0) {
                error = arg + " expects a whole number 0 or more, got \"" + value + "\"";
                return false;
            }
            (arg == "--scene" ? cl.scene : cl.frames) = n;
        }
    }
    return true;
}

/// The engine's log lines, in the format they have on stderr, to the stream the run reports to.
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

/// SDL for the run: headless needs none of its subsystems (the renderer draws on a surface).
struct SdlScope {
    bool ok = true;
    explicit SdlScope(bool headless) { ok = SDL_Init(headless ? 0 : SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0; }
    ~SdlScope() { SDL_Quit(); }
};

} // namespace

int runStickbox(int argc, char** argv, RegisterFn registerGame) {
    return runStickbox(argc, argv, registerGame, std::cout, std::cerr);
}

int runStickbox(int argc, char** argv, RegisterFn registerGame, std::ostream& out, std::ostream& err) {
    CommandLine cl;
    std::string error;
    if (!parseCommandLine(argc, argv, cl, error)) {
        err << "stickbox: " << error << "\n\n" << stickboxUsage();
        return 2;
    }
    if (cl.help) {
        out << stickboxUsage();
        return 0;
    }
    if (cl.checkAssets) return checkAssets(cl, registerGame, out, err);

    // The script is read whole before anything runs, so a typo never wastes a run.
    std::optional<InputScript> script;
    if (!cl.input.empty()) {
        std::vector<std::string> errors;
        script = InputScript::load(cl.input, errors);
        if (!errors.empty()) {
            for (auto& e : errors)
                err << e << "\n";
            return 1;
        }
    }

    SdlScope sdl(cl.headless);
    if (!sdl.ok) {
        err << "stickbox: cannot start SDL: " << SDL_GetError() << "\n";
        return 1;
    }

    EngineOptions o;
    if (!cl.assets.empty()) o.assetsDir = cl.assets;
    o.settingsPath = cl.settings;
    o.configOverrides = cl.sets;
    o.logSink = streamSink(err);
    o.platform = cl.platform;
    // Ads exist only on phones: the simulated ones pretend to run on one unless told which.
    if (cl.simulateAds && cl.platform.empty()) o.platform = "android";
    // Headless runs replay exactly; a played session draws fresh numbers unless told otherwise.
    o.seed = cl.seed       ? *cl.seed
             : cl.headless ? 0
                           : uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
    std::unique_ptr<Engine> engine;
    try {
        engine = makeEngine(o, cl.headless, registerGame);
    } catch (const std::exception& e) {
        err << "stickbox: " << e.what() << "\n";
        return 1;
    }
    if (!cl.platform.empty()) engine->log().info("platform: pretending to run on ", cl.platform, " (--platform)");
    if (cl.simulateAds) {
        installSimulatedAds(*engine, SimulatedAdsOptions::fromConfig(engine->config()));
        if (cl.platform.empty())
            engine->log().info("platform: pretending to run on android (--simulate-ads without --platform)");
        else if (cl.platform != "android" && cl.platform != "ios")
            engine->log().warning("--simulate-ads: there are no ads on ", cl.platform, ", so none will show");
        engine->log().info("ads: simulated (--simulate-ads)");
    }
    engine->loadScene(cl.scene);
    if (!engine->scene()) {
        err << "stickbox: scene " << cl.scene << " could not be loaded\n";
        return 1;
    }

    InputSystem* input = engine->subsystem<InputSystem>();
    if (!cl.record.empty() && !input->startRecording(cl.record, error)) {
        err << "stickbox: " << error << "\n";
        return 1;
    }
    int frames = cl.frames;
    if (script) {
        input->playScript(std::move(*script));
        if (frames < 0 && cl.headless) input->setQuitWhenScriptDone(true);
    } else if (frames < 0 && cl.headless) {
        frames = 60;
    }
    if (cl.mute)
        if (auto* audio = engine->subsystem<AudioSystem>()) audio->setMuted(true);

    engine->run(frames);

    int status = 0;
    input->stopRecording();
    if (input->scriptFailed()) status = 1;
    if (!cl.screenshot.empty()) {
        auto* render = engine->subsystem<RenderSystem>();
        if (!render || !render->screenshot(cl.screenshot)) {
            err << "stickbox: cannot write the screenshot " << cl.screenshot << "\n";
            status = 1;
        }
    }
    if (!cl.dumpState.empty() && !writeStateDump(*engine, cl.dumpState, error)) {
        err << "stickbox: " << error << "\n";
        status = 1;
    }
    return status;
}

} // namespace sb
