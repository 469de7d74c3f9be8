#pragma once
// The program: the command line, building an engine with every engine area, and the run.
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"

namespace sb {

class Registry;

/// Registers the components of every engine area (core, physics, render and UI, audio) with `r`.
void registerEngineComponents(Registry& r);
/// What registers the game's components with an engine's registry.
using RegisterFn = void (*)(Registry&);

/// A window's place and size in screen points.
struct WindowGeometry {
    int x = 0, y = 0, width = 0, height = 0;
};

/// The size a window opens at on a display whose usable area (without panels and docks) is `usable`:
/// 80% of it at 16:9, centred in it, never larger than it.
WindowGeometry fitWindow(WindowGeometry usable);
/// A remembered window fitted back onto the display: no larger than `usable`, and moved inside it
/// when less than a quarter of it would lie on the display (a monitor since unplugged).
WindowGeometry keepOnDisplay(WindowGeometry remembered, WindowGeometry usable);

/// What the app layer asks of the window beyond the engine's options.
struct AppWindow {
    /// --window WxH: the size of the window, or of the headless frame; 0 picks it (a window fitted
    /// to the display or the size it had last time, 1280x720 headless).
    int width = 0, height = 0;
};

/// Settings keys of the window's last place and size (screen points).
inline constexpr const char* kWindowXKey = "window.x";
inline constexpr const char* kWindowYKey = "window.y";
inline constexpr const char* kWindowWidthKey = "window.width";
inline constexpr const char* kWindowHeightKey = "window.height";
/// The player's settings that the app applies at start (the settings screen writes them): the UI
/// size in percent of normal, and the master volume in percent.
inline constexpr const char* kUiScaleKey = "settings.uiScale";
inline constexpr const char* kVolumeKey = "settings.volume";
/// Applies the stored UI size and volume to the engine and its audio (makeEngine does at start).
void applyStoredPlayerSettings(Engine& engine);

/// Stores the window's place and size in the engine's settings (not while fullscreen, maximised or
/// minimised: the next start wants the plain window back). Nothing happens headless.
void rememberWindow(Engine& engine);

/// An engine with its areas added in frame order: input, physics, rendering and UI, audio. Registers
/// the engine's components and, when given, the game's (`registerGame`). Fills in what only the
/// platform knows when the options leave it empty: the assets folder (findAssetsDir), the save in the
/// pref path (defaultSettingsPath), the raster cache (defaultRasterCacheDir) and the running platform.
/// Windowed engines get a frame pacer. With `scene` >= 0 that scene is loaded; a failed load is logged and
/// leaves engine->scene() empty. Throws std::runtime_error when the engine cannot be made. Escape and
/// Android's Back (AC_BACK) go back to the menu (scene 0); in the menu they quit.
/// `drawEveryFrame`: a headless engine draws each frame as a window does (measuring runs), not only
/// when something looks at the picture.
std::unique_ptr<Engine> makeEngine(EngineOptions options, bool headless, RegisterFn registerGame = nullptr,
                                   int scene = -1, AppWindow window = {}, bool drawEveryFrame = false);

/// The folders where the game looks for its assets, in order: <exe>/assets, <exe>/../assets (a
/// build folder inside the source tree) and <exe>/../share/stickbox/assets (an installed game).
std::vector<std::string> assetsDirCandidates();
/// The first candidate that holds scenes/index.json, or "" when none does.
std::string findAssetsDir();
/// $STICKBOX_SETTINGS if set and not empty, else "settings.db" in the user's per-game folder
/// (created if missing), else "./stickbox-settings.db".
std::string defaultSettingsPath();
/// Where a run keeps its rasterised pictures between runs: $STICKBOX_CACHE when set ("off" for
/// none), else for a window "stickbox/rasters" in the user's cache folder ($XDG_CACHE_HOME when it
/// is an absolute path, else ~/.cache), else "" (headless runs keep none, so scripts and tests never
/// write into the home folder). Always "" in the browser, where files live in the page's memory
/// and a kept raster would only cost memory.
std::string defaultRasterCacheDir(bool headless);
/// "android", "ios", "windows", "macos" or "linux": the system this build runs on.
std::string runningPlatform();

/// Paces windowed frames without a busy-wait: it sleeps until shortly before the deadline, then
/// yields the rest of the processor's time slice at most once. A frame may so end up to a
/// millisecond early, which costs nothing a player sees and spares a phone's battery the spin.
class SleepingFramePacer : public FramePacer {
  public:
    struct Clock {
        std::function<double()> now;       ///< seconds on a steady clock
        std::function<void(double)> sleep; ///< sleeps about that many seconds (may wake late)
        std::function<void()> yield;       ///< gives up the rest of the time slice
    };
    /// The steady clock and the real sleep.
    SleepingFramePacer();
    explicit SleepingFramePacer(Clock clock);
    double waitForFrame(double targetSeconds) override;
    /// Sleeping closer to the deadline than this risks waking after it.
    static constexpr double kWakeMargin = 0.001;

  private:
    Clock clock_;
    double last_;
};

/// The whole command line (`stickbox --help` lists it). Returns the process exit code: 0 on success,
/// 1 when a scene, the config, the input script or an output file fails, 2 for bad options.
/// `registerGame` registers the game's components (nullptr: engine components only).
int runStickbox(int argc, char** argv, RegisterFn registerGame);
/// The same, with the messages meant for the terminal going to `out` and `err` (tests); the engine's
/// log lines go to `err` too.
int runStickbox(int argc, char** argv, RegisterFn registerGame, std::ostream& out, std::ostream& err);

/// The --help text.
std::string stickboxUsage();

} // namespace sb
