#include "core/CameraGestures.h"

#include <algorithm>
#include <cmath>

#include "core/Display.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"

namespace stickbox {

using namespace sb;

namespace {
bool lifted(const Touch& t) {
    return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
}
} // namespace

void CameraGestures::start() {
    engine().setHeldViewListener(this, this);
}

void CameraGestures::heldFrame(float) {
    if (Display* d = Display::of(scene())) d->moveView();
    update(0);
}

void CameraGestures::update(float) {
    if (!scene().mainCamera()) return;
    fingers();
    wheel();
}

void CameraGestures::fingers() {
    const Input& in = engine().input();
    // A finger that lands on a control is the control's for as long as it stays down.
    std::erase_if(onUi_, [&](long long id) {
        return std::none_of(in.touches().begin(), in.touches().end(),
                            [&](const Touch& t) { return t.id == id && !lifted(t); });
    });
    for (const Touch& t : in.touches())
        if (t.phase == TouchPhase::Began && in.uiHitTest && in.uiHitTest(t.position)) onUi_.push_back(t.id);

    const Display* d = Display::of(scene());
    const std::optional<long long> holding = d && d->pressedInst ? in.pointerTouch() : std::nullopt;
    const Touch *a = nullptr, *b = nullptr;
    for (const Touch& t : in.touches()) {
        if (lifted(t) || std::find(onUi_.begin(), onUi_.end(), t.id) != onUi_.end()) continue;
        if (holding && *holding == t.id) continue;
        (a ? b : a) = &t;
        if (b) break;
    }
    if (!b) {
        twoFingers = false;
        return;
    }

    Camera* cam = scene().mainCamera();
    const Vec2 mid = (a->position + b->position) * 0.5f;
    // A pixel at least: two fingers on one spot must not divide by nothing.
    const float spread = std::max(1.0f, (a->position - b->position).length());
    if (!twoFingers || a->id != fingerA_ || b->id != fingerB_) {
        // A new pair (a finger came or went): it starts from the view as it is now.
        twoFingers = true;
        fingerA_ = a->id;
        fingerB_ = b->id;
        anchor_ = cam->screenToWorld({mid.x, mid.y, 0}).xy();
        startSpread_ = spread;
        startSize_ = cam->orthographicSize;
        takeOver();
        return;
    }
    place(startSize_ * startSpread_ / spread, anchor_, mid);
}

void CameraGestures::wheel() {
    const Input& in = engine().input();
    const float notches = in.wheel();
    if (notches == 0 || !(wheelFactor > 1)) return;
    const Vec2 at = in.pointerPosition();
    // Over a control the wheel is the control's.
    if (in.uiHitTest && in.uiHitTest(at)) return;
    Camera* cam = scene().mainCamera();
    const Vec2 world = cam->screenToWorld({at.x, at.y, 0}).xy();
    takeOver();
    place(cam->orthographicSize / std::pow(wheelFactor, notches), world, at);
}

void CameraGestures::place(float size, Vec2 world, Vec2 screen) {
    Camera* cam = scene().mainCamera();
    size = std::clamp(size, Display::kZoomMin, Display::kZoomMax);
    cam->orthographicSize = size;
    // Where `screen` lies from the view's centre at the new size, in world units.
    const Vec2 offset = screenToWorld2D(screen, cam->viewportSize(), {0, 0}, size);
    const Vec2 to = Display::clampPan(world - offset);
    GameObject& o = cam->gameObject();
    o.setPosition({to.x, to.y, o.position().z});
    // The toolbar's next click steps on from here, and a save keeps this as the zoom's target.
    if (Display* d = Display::of(scene())) d->orthSize = size;
}

void CameraGestures::takeOver() {
    if (Display* d = Display::of(scene())) {
        d->zoomIn = d->zoomOut = false;
        d->pressedMove = false;
    }
}

} // namespace stickbox

void stickbox::CameraGestures::reflect(sb::TypeBuilder<CameraGestures>& t) {
    t.field("wheelFactor", &CameraGestures::wheelFactor)
        .range(1, 4)
        .field("twoFingers", &CameraGestures::twoFingers);
}
