#include "platform/input/InputSystem.h"

#include <SDL.h>

#include <cerrno>
#include <cstring>

#include "platform/engine/Camera.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/physics/PhysicsQueries.h"

namespace sb {

namespace {

// A recorded time that was rounded on writing must still fall on the frame it was taken in.
constexpr double kTimeSlack = 1e-4;

/// How far beside its centre a finger still takes a world object, in millimetres: about half a
/// fingertip's width.
constexpr float kFingerReachMm = 3;

Touch* findTouch(Input& in, long long id) {
    for (Touch& t : in.mutableTouches())
        if (t.id == id && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Cancelled) return &t;
    return nullptr;
}

/// Mouse coordinates are in window points; the game works in drawable pixels (high-DPI screens).
Vec2 windowScale(Engine& engine, Uint32 windowId) {
    SDL_Window* w = SDL_GetWindowFromID(windowId);
    int ww = 0, wh = 0;
    if (w) SDL_GetWindowSize(w, &ww, &wh);
    Vec2 screen = engine.screenSize();
    if (ww <= 0 || wh <= 0) return {1, 1};
    return {screen.x / float(ww), screen.y / float(wh)};
}

void sendPointer(GameObject& o, bool enter) {
    // Copy first: a handler may add or remove components.
    std::vector<ComponentRef> comps(o.components().begin(), o.components().end());
    for (ComponentRef& r : comps) {
        Component* c = r.get();
        if (!c || !c->enabled()) continue;
        if (enter)
            c->onPointerEnter();
        else
            c->onPointerExit();
    }
}

} // namespace

InputSystem::InputSystem(Engine& engine, bool headless) : engine_(engine), headless_(headless) {}

InputSystem::~InputSystem() {
    stopRecording();
}

void InputSystem::sceneCreated(Scene& scene) {
    // The old scene's objects are gone with it; the new one starts with nothing hovered.
    hovered_ = nullptr;
    if (recordFile_) {
        flushRecording();
        std::fprintf(recordFile_, "# scene %d (%s) from here\n", scene.index(), scene.name().c_str());
        std::fflush(recordFile_);
    }
}

void InputSystem::playScript(InputScript script) {
    Scene* scene = engine_.scene();
    scriptOrigin_ = clock_ - (scene ? scene->time() : 0);
    script_ = std::move(script);
    next_ = 0;
    hasScript_ = true;
    scriptError_.clear();
}

bool InputSystem::scriptDone() const {
    return next_ >= script_.events.size() && delayed_.empty();
}

void InputSystem::queue(const InputEvent& e) {
    delayed_.push_back({0, e});
}

bool InputSystem::queueClick(Scene& scene, std::string_view path, std::string& error) {
    auto at = uiClickPoint(scene, path, error);
    if (!at) return false;
    delayed_.push_back({0, {InputEventKind::PointerDown, *at}});
    delayed_.push_back({1, {InputEventKind::PointerUp, *at}});
    return true;
}

std::optional<Vec2> InputSystem::resolve(const ScriptPosition& at, Scene& scene, std::string& error) const {
    switch (at.kind) {
    case ScriptPosition::Kind::Screen:
        return at.value;
    case ScriptPosition::Kind::World:
    case ScriptPosition::Kind::Object: {
        Camera* cam = scene.mainCamera();
        if (!cam) {
            error = "the scene has no main camera to place a world position on screen";
            return std::nullopt;
        }
        if (at.kind == ScriptPosition::Kind::World) return cam->worldToScreen(at.value);
        GameObject* o = scene.findByPath(at.path);
        if (!o) {
            error = "no active object matches @" + at.path;
            return std::nullopt;
        }
        // A UI object is where its rect is on screen (a long press on a button is a down and a
        // later up there); anything else is where the camera sees it.
        if (Input& in = engine_.input(); in.uiCenterOf)
            if (auto ui = in.uiCenterOf(*o)) return *ui;
        return cam->worldToScreen(o->position().xy());
    }
    }
    return std::nullopt;
}

std::optional<Vec2> InputSystem::uiClickPoint(Scene& scene, std::string_view path, std::string& error) const {
    GameObject* o = scene.findByPath(path);
    if (!o) {
        error = "no active object matches @" + std::string(path);
        return std::nullopt;
    }
    Input& in = engine_.input();
    std::optional<Vec2> centre = in.uiCenterOf ? in.uiCenterOf(*o) : std::nullopt;
    if (!centre) {
        error = "@" + std::string(path) + " is not a UI object (it has no rect on a canvas)";
        return std::nullopt;
    }
    return centre;
}

void InputSystem::input(Scene& scene, float dt) {
    clock_ += dt;
    const uint32_t ticks = SDL_GetTicks();
    // The first frame has no last one: it is taken to have lasted its own length on both clocks.
    lastMark_ = marked_ ? mark_ : FrameMark{clock_ - dt, ticks - uint32_t(dt * 1000)};
    mark_ = {clock_, ticks};
    marked_ = true;
    Input& in = engine_.input();
    in.beginFrame();

    // Events held back from earlier frames (click releases, harness events) come first.
    if (!delayed_.empty()) {
        std::vector<Delayed> due;
        std::vector<Delayed> later;
        for (Delayed& d : delayed_)
            (d.frames == 0 ? due : later).push_back({d.frames - 1, d.event});
        delayed_ = std::move(later);
        for (Delayed& d : due) {
            std::string err = apply(d.event, false);
            if (!err.empty()) engine_.log().warning("input: ", err);
        }
    }
    if (!headless_) pollSdl();
    if (hasScript_) runScript(scene);

    // A press that lands on an active button belongs to the UI until it is released.
    if (in.pointerDown())
        in.setOverUi(in.uiHitTest && in.uiHitTest(in.pointerPosition()));
    else if (!in.pointerHeld() && !in.pointerUp())
        in.setOverUi(false);

    updateHover(scene);

    if (hasScript_ && quitWhenScriptDone_ && scriptDone()) engine_.quit();
}

void InputSystem::runScript(Scene& scene) {
    while (next_ < script_.events.size()) {
        const ScriptEvent& ev = script_.events[next_];
        if (clock_ - scriptOrigin_ + kTimeSlack < ev.time) break;
        ++next_;
        std::string error;
        if (ev.kind == InputEventKind::Click) {
            auto at = uiClickPoint(scene, ev.at.path, error);
            if (!at) return fail(script_.file + ":" + std::to_string(ev.line) + ": " + error);
            InputEvent down{InputEventKind::PointerDown, *at};
            down.time = scriptOrigin_ + ev.time;
            apply(down, false);
            delayed_.push_back({0, {InputEventKind::PointerUp, *at}});
            continue;
        }
        InputEvent e;
        e.kind = ev.kind;
        e.time = scriptOrigin_ + ev.time;
        e.touchId = ev.touchId;
        e.wheel = ev.wheel;
        e.keycode = ev.keycode;
        e.ctrl = ev.ctrl;
        if (ev.kind != InputEventKind::Key) {
            auto at = resolve(ev.at, scene, error);
            if (!at) return fail(script_.file + ":" + std::to_string(ev.line) + ": " + error);
            e.position = *at;
        }
        error = apply(e, false);
        if (!error.empty()) return fail(script_.file + ":" + std::to_string(ev.line) + ": " + error);
    }
}

void InputSystem::fail(std::string message) {
    engine_.log().error(message);
    scriptError_ = std::move(message);
    next_ = script_.events.size();
    delayed_.clear();
    engine_.quit();
}

std::string InputSystem::apply(const InputEvent& e, bool fromSdl) {
    Input& in = engine_.input();
    switch (e.kind) {
    case InputEventKind::PointerDown:
        in.pressPointer(e.position, timeOf(e));
        pointerKnown_ = true;
        break;
    case InputEventKind::PointerMove:
        in.setPointer(e.position);
        pointerKnown_ = true;
        break;
    case InputEventKind::PointerUp:
        in.releasePointer(e.position, timeOf(e));
        pointerKnown_ = true;
        break;
    case InputEventKind::TouchBegin: {
        if (findTouch(in, e.touchId)) return "touch " + std::to_string(e.touchId) + " is already down";
        in.mutableTouches().push_back({e.touchId, TouchPhase::Began, e.position});
        // The first finger down drives the pointer until it lifts.
        if (!primaryTouchDown_) {
            primaryTouchDown_ = true;
            primaryTouch_ = e.touchId;
            in.setPointerTouch(e.touchId);
            in.pressPointer(e.position, timeOf(e));
            pointerKnown_ = true;
        }
        break;
    }
    case InputEventKind::TouchMove:
    case InputEventKind::TouchEnd:
    case InputEventKind::TouchCancel: {
        Touch* t = findTouch(in, e.touchId);
        if (!t) return "no touch with id " + std::to_string(e.touchId) + " is down";
        t->position = e.position;
        if (e.kind == InputEventKind::TouchMove) {
            if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
        } else {
            t->phase = e.kind == InputEventKind::TouchEnd ? TouchPhase::Ended : TouchPhase::Cancelled;
        }
        if (primaryTouchDown_ && primaryTouch_ == e.touchId) {
            if (e.kind == InputEventKind::TouchMove) {
                in.setPointer(e.position);
            } else {
                in.releasePointer(e.position, timeOf(e));
                primaryTouchDown_ = false;
                in.setPointerTouch(std::nullopt);
            }
        }
        break;
    }
    case InputEventKind::Key:
        in.pressKey(e.keycode, e.ctrl);
        // Layers that listen to raw key events (fullscreen, screenshot keys) see scripted keys too.
        if (!fromSdl) {
            SDL_Event ev;
            std::memset(&ev, 0, sizeof ev);
            ev.type = SDL_KEYDOWN;
            ev.key.state = SDL_PRESSED;
            ev.key.keysym.sym = SDL_Keycode(e.keycode);
            ev.key.keysym.scancode = SDL_GetScancodeFromKey(SDL_Keycode(e.keycode));
            if (e.ctrl) ev.key.keysym.mod = KMOD_LCTRL;
            auto listeners = in.eventListeners;
            for (auto& l : listeners)
                if (l) l(ev);
        }
        break;
    case InputEventKind::Wheel:
        // The wheel turns where the mouse is; a finger-driven pointer stays with its finger.
        if (!primaryTouchDown_) {
            in.setPointer(e.position);
            pointerKnown_ = true;
        }
        in.turnWheel(e.wheel);
        break;
    case InputEventKind::Click:
        return "a click must be split into a down and an up";
    }
    record(e);
    return {};
}

void InputSystem::cancelTouches() {
    Input& in = engine_.input();
    std::vector<Touch> active;
    for (const Touch& t : in.touches())
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Cancelled) active.push_back(t);
    for (const Touch& t : active)
        apply({InputEventKind::TouchCancel, t.position, t.id}, true);
    // A press the window will never see released must not stay held.
    if (in.pointerHeld()) apply({InputEventKind::PointerUp, in.pointerPosition()}, true);
}

void InputSystem::pollSdl() {
    Input& in = engine_.input();
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) {
        // Copy: a listener may install another one.
        auto listeners = in.eventListeners;
        for (auto& l : listeners)
            if (l) l(ev);
        switch (ev.type) {
        case SDL_QUIT:
            engine_.quit();
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches drive the pointer themselves; SDL's mouse copies of them would press twice.
            if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) break;
            if (primaryTouchDown_) break;
            Vec2 s = windowScale(engine_, ev.button.windowID);
            Vec2 p{float(ev.button.x) * s.x, float(ev.button.y) * s.y};
            InputEvent e{
                ev.type == SDL_MOUSEBUTTONDOWN ? InputEventKind::PointerDown : InputEventKind::PointerUp, p};
            e.time = sdlTime(ev.button.timestamp);
            if (ev.type == SDL_MOUSEBUTTONDOWN || in.pointerHeld()) apply(e, true);
            break;
        }
        case SDL_MOUSEWHEEL: {
            if (ev.wheel.which == SDL_TOUCH_MOUSEID) break;
            float notches = ev.wheel.preciseY;
            if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) notches = -notches;
            if (notches == 0) break;
            Vec2 at = in.pointerPosition();
#if SDL_VERSION_ATLEAST(2, 26, 0)
            Vec2 s = windowScale(engine_, ev.wheel.windowID);
            at = {float(ev.wheel.mouseX) * s.x, float(ev.wheel.mouseY) * s.y};
#endif
            InputEvent e{InputEventKind::Wheel, at};
            e.wheel = notches;
            apply(e, true);
            break;
        }
        case SDL_MOUSEMOTION: {
            if (ev.motion.which == SDL_TOUCH_MOUSEID || primaryTouchDown_) break;
            Vec2 s = windowScale(engine_, ev.motion.windowID);
            apply({InputEventKind::PointerMove, {float(ev.motion.x) * s.x, float(ev.motion.y) * s.y}}, true);
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are 0..1 across the window.
            Vec2 screen = engine_.screenSize();
            Vec2 p{ev.tfinger.x * screen.x, ev.tfinger.y * screen.y};
            long long id = ev.tfinger.fingerId;
            InputEventKind k = ev.type == SDL_FINGERDOWN ? InputEventKind::TouchBegin
                               : ev.type == SDL_FINGERUP ? InputEventKind::TouchEnd
                                                         : InputEventKind::TouchMove;
            // A finger that went down before a focus loss cancelled it is no longer tracked.
            if (k != InputEventKind::TouchBegin && !findTouch(in, id)) break;
            InputEvent e{k, p, id};
            e.time = sdlTime(ev.tfinger.timestamp);
            apply(e, true);
            break;
        }
        case SDL_KEYDOWN: {
            if (ev.key.repeat) break;
            // Ctrl counts for other keys; a Ctrl key on its own is just itself.
            const SDL_Keycode sym = ev.key.keysym.sym;
            const bool ctrl = (ev.key.keysym.mod & KMOD_CTRL) != 0 && sym != SDLK_LCTRL && sym != SDLK_RCTRL;
            apply({InputEventKind::Key, {}, 0, int(sym), ctrl}, true);
            break;
        }
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                cancelTouches();
            } else if (ev.window.event == SDL_WINDOWEVENT_LEAVE && !in.pointerHeld()) {
                pointerKnown_ = false;
            }
            break;
        default:
            break;
        }
    }
}

void InputSystem::updateHover(Scene& scene) {
    Input& in = engine_.input();
    GameObject* top = nullptr;
    bool overUiButton = in.uiHitTest && in.uiHitTest(in.pointerPosition());
    if (pointerKnown_ && !overUiButton) {
        if (Camera* cam = scene.mainCamera()) {
            Vec2 world = cam->screenToWorld(Vec3(in.pointerPosition(), 0)).xy();
            // Triggers that let the pointer through (flames, smoke) never hide what lies beneath.
            std::vector<Collider2D*> hits = pointerTargetsAt(scene, world);
            if (!hits.empty()) {
                top = &static_cast<Component*>(hits.front())->gameObject();
            } else if (in.pointerTouch() && cam->pixelsPerUnit() > 0) {
                // A fingertip covers more than its centre: a finger just beside a thin limb means it.
                const float reach = kFingerReachMm / 25.4f * engine_.dpi() / cam->pixelsPerUnit();
                if (Collider2D* near = nearestPointerTarget(scene, world, reach))
                    top = &static_cast<Component*>(near)->gameObject();
            }
        }
    }
    GameObject* old = hovered_.get();
    if (old == top) return;
    hovered_ = top;
    // Destruction is deferred to the end of the frame, so an exit handler cannot free `top`.
    if (old) sendPointer(*old, false);
    if (top) sendPointer(*top, true);
}

bool InputSystem::startRecording(const std::string& file, std::string& error) {
    stopRecording();
    recordFile_ = std::fopen(file.c_str(), "w");
    if (!recordFile_) {
        error = file + ": cannot write the recording (" + std::strerror(errno) + ")";
        return false;
    }
    Scene* scene = engine_.scene();
    recordOrigin_ = clock_ - (scene ? scene->time() : 0);
    std::fprintf(
        recordFile_,
        "# Stickbox input recording. Replay: stickbox --headless --seed %llu --scene %d --input %s\n",
        (unsigned long long)engine_.options().seed, scene ? scene->index() : 0, file.c_str());
    if (scene)
        std::fprintf(recordFile_, "# scene %d (%s) from here\n", scene->index(), scene->name().c_str());
    std::fflush(recordFile_);
    lastRecordedPointer_ = {-1e9f, -1e9f};
    return true;
}

void InputSystem::stopRecording() {
    if (!recordFile_) return;
    flushRecording();
    std::fclose(recordFile_);
    recordFile_ = nullptr;
}

void InputSystem::record(const InputEvent& e) {
    if (!recordFile_) return;
    bool isMove = e.kind == InputEventKind::PointerMove || e.kind == InputEventKind::TouchMove;
    if (e.kind == InputEventKind::PointerMove && e.position == lastRecordedPointer_) return;
    if (e.kind == InputEventKind::PointerDown || e.kind == InputEventKind::PointerMove ||
        e.kind == InputEventKind::PointerUp)
        lastRecordedPointer_ = e.position;
    char time[32];
    std::snprintf(time, sizeof time, "%.5f", clock_ - recordOrigin_);
    std::string line = std::string(time) + " " + inputEventVerb(e.kind);
    switch (e.kind) {
    case InputEventKind::Key:
        line += " " + keyChordName(e.keycode, e.ctrl);
        break;
    case InputEventKind::TouchBegin:
    case InputEventKind::TouchMove:
    case InputEventKind::TouchEnd:
    case InputEventKind::TouchCancel:
        line += " " + std::to_string(e.touchId);
        [[fallthrough]];
    case InputEventKind::Wheel:
        if (e.kind == InputEventKind::Wheel) line += " " + formatFloat(e.wheel);
        [[fallthrough]];
    default:
        line += " " + formatFloat(e.position.x) + " " + formatFloat(e.position.y);
        break;
    }
    // Within a frame only the last position of a move counts, so one move line per frame is enough.
    if (isMove && !recordBuffer_.empty() && recordBuffer_.back().kind == e.kind &&
        recordBuffer_.back().touchId == e.touchId) {
        recordBuffer_.back().text = std::move(line);
        return;
    }
    // Two fingers moving send their moves in turn; each finger's last one stands for the frame.
    // Fingers move apart from each other, so the order of their lines within the frame is free.
    if (e.kind == InputEventKind::TouchMove)
        for (auto l = recordBuffer_.rbegin(); l != recordBuffer_.rend(); ++l) {
            const bool touchLine =
                l->kind == InputEventKind::TouchBegin || l->kind == InputEventKind::TouchMove ||
                l->kind == InputEventKind::TouchEnd || l->kind == InputEventKind::TouchCancel;
            if (!touchLine || l->touchId != e.touchId) continue;
            if (l->kind != InputEventKind::TouchMove) break;
            l->text = std::move(line);
            return;
        }
    recordBuffer_.push_back({e.kind, e.touchId, std::move(line)});
}

void InputSystem::flushRecording() {
    if (!recordFile_ || recordBuffer_.empty()) return;
    for (auto& l : recordBuffer_)
        std::fprintf(recordFile_, "%s\n", l.text.c_str());
    recordBuffer_.clear();
    std::fflush(recordFile_);
}

void InputSystem::endFrame(Scene&) {
    flushRecording();
}

} // namespace sb
