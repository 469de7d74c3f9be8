#include "platform/app/WebMain.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/html5.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Settings.h"
#include "platform/net/UrlOpener.h"
#include "platform/render/RenderSystem.h"

namespace sb {

namespace {

struct BrowserRun {
    std::unique_ptr<Engine> engine;
    int frames = -1;
    bool fixedStep = false;
    std::function<int(Engine&)> finish;
    int done = 0;
    double lastMs = 0;
    // What the settings database looked like at the last write-back.
    long long savedSize = -1;
    long long savedMtimeNs = -1;
    // The engine's own time per frame (what the browser test reports), in milliseconds.
    double workMs = 0, worstMs = 0;
};

// The page's storage (IndexedDB, mounted by web/stickbox.js) is only written when asked: after each
// change to the settings database, so cash and purchases outlive a reload or a closed tab.
// The database and its write-ahead log, where a write lands first: their sizes and times together.
void saveFilesState(const std::string& path, long long& size, long long& mtimeNs) {
    size = 0;
    mtimeNs = 0;
    for (const std::string& p : {path, path + "-wal"}) {
        struct stat st {};
        if (stat(p.c_str(), &st) != 0) continue;
        size = size * 1'000'003 + st.st_size;
        mtimeNs = mtimeNs * 1'000'003 + (long long)st.st_mtim.tv_sec * 1'000'000'000LL + st.st_mtim.tv_nsec;
    }
}

void writeBackSavesIfChanged(BrowserRun& r) {
    long long size = 0, mtime = 0;
    saveFilesState(r.engine->settings().path(), size, mtime);
    if (size == r.savedSize && mtime == r.savedMtimeNs) return;
    r.savedSize = size;
    r.savedMtimeNs = mtime;
    // clang-format off
    EM_ASM({
        if (Module.stickboxSyncSaves) Module.stickboxSyncSaves();
    });
    // clang-format on
}

// clang-format off
EM_JS(void, reportFrameStats, (int frames, double meanMs, double worstMs), {
    Module.stickboxFrameStats = {frames : frames, meanMs : meanMs, worstMs : worstMs};
});
// clang-format on

// What the page (and the browser test) can read of the running game, kept current every frame.
// clang-format off
EM_JS(void, reportState, (int paused, int width, int height, int frames), {
    Module.stickboxPaused = paused !== 0;
    Module.stickboxScreen = {width : width, height : height};
    Module.stickboxFrames = frames;
});
// clang-format on

// The page's density and safe area, in the canvas's drawing pixels: out[0] the density, out[1..4] the
// insets top, right, bottom, left. A CSS pixel is about 1/160 inch on a phone or tablet (a coarse
// pointer) and 1/96 inch on a desktop; the page keeps Module.stickboxSafeArea (CSS pixels, from
// env(safe-area-inset-*)) current. Read every frame, so in one call, and the pointer query is made
// once: it follows the pointer's kind by itself.
// clang-format off
EM_JS(void, readPageMetricsInto, (float* out), {
    var c = Module.canvas;
    var ratio = c && c.clientWidth > 0 ? c.width / c.clientWidth : (window.devicePixelRatio || 1);
    if (!Module.stickboxCoarsePointer && window.matchMedia)
        Module.stickboxCoarsePointer = window.matchMedia('(pointer: coarse)');
    var touch = !!(Module.stickboxCoarsePointer && Module.stickboxCoarsePointer.matches);
    var a = Module.stickboxSafeArea || {};
    var insets = [a.top, a.right, a.bottom, a.left];
    HEAPF32[out >> 2] = (touch ? 160 : 96) * ratio;
    for (var i = 0; i < 4; i++) {
        var v = insets[i];
        HEAPF32[(out >> 2) + 1 + i] = (typeof v === 'number' && isFinite(v) ? v : 0) * ratio;
    }
});
// clang-format on

void readPageMetrics(Engine& engine) {
    float m[5] = {};
    readPageMetricsInto(m);
    if (!engine.dpiFixed()) engine.setDpi(m[0]);
    engine.setSafeArea({m[1], m[2], m[3], m[4]});
}

void report(Engine& engine, int frames) {
    Vec2 s = engine.screenSize();
    reportState(engine.paused(), int(s.x), int(s.y), frames);
}

// The game of this page, for the page's own calls (stickbox_open_url).
BrowserRun* gRun = nullptr;

// How long ago the browser received the input event it is dispatching now (its own timeStamp), in
// milliseconds; 0 outside a pointer, mouse or touch event.
// clang-format off
EM_JS(double, domInputEventAgeMs, (), {
    var e = typeof window !== 'undefined' ? window.event : null;
    if (!e || typeof e.timeStamp !== 'number' || !/^(touch|mouse|pointer)/.test(String(e.type))) return 0;
    var age = performance.now() - e.timeStamp;
    return age > 0 && age < 10000 ? age : 0;
});
// clang-format on

// SDL stamps an event when the page's handler runs. A page busy with a long frame handles a tap's
// down and up late, and perhaps one on each side of that frame: stamped then, a 60-ms tap could
// look like a 150-ms press and lose its punch. Stamped with the time the browser received each one,
// the tap keeps its own length. Watchers see an event before SDL queues it.
int stampWithInputTime(void*, SDL_Event* ev) {
    switch (ev->type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        const auto age = Uint32(domInputEventAgeMs());
        if (age > 0 && age < ev->common.timestamp) ev->common.timestamp -= age;
        break;
    }
    default:
        break;
    }
    return 1;
}

// A hidden page pauses the game as a lost focus does (the same pause and overlay, undone by the
// same resume). The window's listeners hear it at once: a hidden page gets no animation frames,
// so nothing would read SDL's queue until it is shown again.
EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* arg) {
    auto& r = *static_cast<BrowserRun*>(arg);
    auto* render = r.engine->subsystem<RenderSystem>();
    if (!render || !render->window()) return false;
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.windowID = SDL_GetWindowID(render->window());
    ev.window.event = e->hidden ? SDL_WINDOWEVENT_FOCUS_LOST : SDL_WINDOWEVENT_FOCUS_GAINED;
    for (auto& listener : r.engine->input().eventListeners)
        listener(ev);
    r.engine->log().info(e->hidden ? "the page is hidden: the game pauses"
                                   : "the page is shown: the game goes on");
    report(*r.engine, r.done);
    return false;
}

void browserFrame(void* arg) {
    auto& r = *static_cast<BrowserRun*>(arg);
    double now = emscripten_get_now();
    double dt = r.lastMs > 0 ? (now - r.lastMs) / 1000.0 : 1.0 / 60.0;
    r.lastMs = now;
    if (r.fixedStep || dt <= 0) dt = 1.0 / 60.0;
    readPageMetrics(*r.engine);
    r.engine->runFrame(float(dt > 0.1 ? 0.1 : dt));
    ++r.done;
    double work = emscripten_get_now() - now;
    r.workMs += work;
    if (work > r.worstMs) r.worstMs = work;
    if (r.done == 1) {
        // clang-format off
        EM_ASM({
            Module.stickboxFirstFrameMs = performance.now();
            if (Module.stickboxOnFirstFrame) Module.stickboxOnFirstFrame();
        });
        // clang-format on
    }
    report(*r.engine, r.done);
    writeBackSavesIfChanged(r);
    if (r.engine->quitRequested() || (r.frames >= 0 && r.done >= r.frames)) {
        emscripten_cancel_main_loop();
        reportFrameStats(r.done, r.workMs / r.done, r.worstMs);
        int status = r.finish(*r.engine);
        writeBackSavesIfChanged(r);
        // clang-format off
        EM_ASM(
            {
                if (Module.stickboxFinished) Module.stickboxFinished($0);
            },
            status);
        // clang-format on
        // The engine stays: the canvas keeps the last frame and the page keeps its state to read.
    }
}

// scriptDirectory is the loader's own: the folder of the .js file under node, the page's URL folder
// in a browser.
// clang-format off
EM_JS(char*, nodeProgramFolder, (), {
    if (typeof ENVIRONMENT_IS_NODE === 'undefined' || !ENVIRONMENT_IS_NODE || !scriptDirectory)
        return 0;
    var n = lengthBytesUTF8(scriptDirectory) + 1;
    var p = _malloc(n);
    stringToUTF8(scriptDirectory, p, n);
    return p;
});
// clang-format on

// clang-format off
EM_JS(int, runsUnderNode, (), {
    return typeof ENVIRONMENT_IS_NODE !== 'undefined' && ENVIRONMENT_IS_NODE ? 1 : 0;
});
// clang-format on

} // namespace

bool webInPage() {
    return !runsUnderNode();
}

std::string webProgramFolder() {
    char* folder = nodeProgramFolder();
    if (!folder) return "";
    std::string s = folder;
    std::free(folder);
    return s;
}

void runInBrowser(std::unique_ptr<Engine> engine, int frames, bool fixedStep,
                  std::function<int(Engine&)> finish) {
    auto* run = new BrowserRun{std::move(engine), frames, fixedStep, std::move(finish)};
    gRun = run;
    saveFilesState(run->engine->settings().path(), run->savedSize, run->savedMtimeNs);
    emscripten_set_visibilitychange_callback(run, false, onVisibility);
    SDL_AddEventWatch(stampWithInputTime, nullptr);
    // A link from the page itself goes through the game's opener: its rules, its log line.
    // clang-format off
    EM_ASM({
        // Where an object is on the canvas, in CSS pixels (the browser test taps the figure there).
        Module.stickboxScreenOf = function(path) {
            // (No bare commas here: they would split the macro's argument.)
            var p = allocateUTF8(path);
            var xy = _malloc(8);
            var found = Module._stickbox_screen_of(p, xy, xy + 4);
            var c = Module.canvas;
            var k = c.clientWidth > 0 ? c.clientWidth / c.width : 1;
            var at = found ? ({x : HEAPF32[xy >> 2] * k, y : HEAPF32[(xy >> 2) + 1] * k}) : null;
            _free(p);
            _free(xy);
            return at;
        };
        Module.stickboxOpenUrl = function(url) {
            var p = allocateUTF8(url);
            var opened = Module._stickbox_open_url(p);
            _free(p);
            return opened !== 0;
        };
    });
    // clang-format on
    // 0 frames per second: the browser's animation frames, paced to the display.
    emscripten_set_main_loop_arg(browserFrame, run, 0, false);
}

} // namespace sb

// The page's way into the game's link opener (Module.stickboxOpenUrl): https links only, through
// SDL's window.open; anything else is refused with a line in the log.
// Where the first active object matching `path` is on the canvas, in its pixels: 0 without one.
extern "C" EMSCRIPTEN_KEEPALIVE int stickbox_screen_of(const char* path, float* x, float* y) {
    if (!sb::gRun || !path || !sb::gRun->engine->scene()) return 0;
    sb::Scene& scene = *sb::gRun->engine->scene();
    sb::GameObject* o = scene.findByPath(path);
    sb::Camera* cam = scene.mainCamera();
    if (!o || !cam) return 0;
    sb::Vec2 at = cam->worldToScreen(o->position().xy());
    *x = at.x;
    *y = at.y;
    return 1;
}

extern "C" EMSCRIPTEN_KEEPALIVE int stickbox_open_url(const char* url) {
    if (!sb::gRun || !url) return 0;
    sb::UrlOpener* opener = sb::gRun->engine->urlOpener();
    return opener && opener->open(url) ? 1 : 0;
}
