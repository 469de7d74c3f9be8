#include "core/Arena.h"

#include <algorithm>
#include <cmath>

#include "core/Display.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Canvas.h"

namespace stickbox {

using namespace sb;

namespace {
const BoxCollider2D* boxOf(const ObjectRef& o) {
    return o ? o->getComponent<BoxCollider2D>() : nullptr;
}
} // namespace

Arena* Arena::of(const Scene& scene) {
    Camera* cam = scene.mainCamera();
    return cam ? cam->gameObject().getComponent<Arena>() : nullptr;
}

float Arena::floorTop() const {
    const BoxCollider2D* box = boxOf(floor);
    if (!box) return 0;
    return floor->position().y + (box->offset.y + box->size.y * 0.5f) * floor->lossyScale().y;
}

float Arena::reservedBottom() const {
    float px = engine().safeArea().bottom;
    if (const Canvas* ui = uiCanvas ? uiCanvas->getComponent<Canvas>() : nullptr)
        px += uiBottom * Canvas::scaleFor(ui->referenceResolution, engine().screenSize(),
                                          engine().dpi() / 160, engine().uiScale());
    return px;
}

void Arena::start() {
    Camera* cam = scene().mainCamera();
    const BoxCollider2D* roof = boxOf(ceiling);
    if (!cam || !roof || !boxOf(wallLeft) || !boxOf(wallRight) || !boxOf(floor)) return;
    const Vec2 half = viewHalfExtents(cam->viewportSize(), size);
    halfWidth = std::clamp(half.x - wallShown, 1.0f, widest());
    fitCamera();
    // The scene's ceiling is the lowest one; a tall screen lifts it to the top of the view.
    const float sceneTop =
        ceiling->position().y + (roof->offset.y - roof->size.y * 0.5f) * ceiling->lossyScale().y;
    top = std::max(sceneTop, cam->gameObject().position().y + cam->halfExtents().y);
    placeWalls();
}

float Arena::widest() const {
    // Upright, the shorter side is the width: the farthest zoom shows 2 * kZoomMax units across.
    return Display::kZoomMax - wallShown;
}

void Arena::update(float) {
    Camera* cam = scene().mainCamera();
    // A turn, a new UI size or a home bar that came or went.
    if (cam && halfWidth > 0 && (!(cam->viewportSize() == fittedFor_) || reservedBottom() != fittedReserve_))
        fitCamera();
}

void Arena::placeWalls() {
    // Each wall's inner face, and the ceiling's underside, where the shape says.
    if (const BoxCollider2D* box = boxOf(wallLeft)) {
        const Vec3 p = wallLeft->position();
        const float face = (box->offset.x + box->size.x * 0.5f) * wallLeft->lossyScale().x;
        wallLeft->setPosition({-halfWidth - face, p.y, p.z});
    }
    if (const BoxCollider2D* box = boxOf(wallRight)) {
        const Vec3 p = wallRight->position();
        const float face = (box->offset.x - box->size.x * 0.5f) * wallRight->lossyScale().x;
        wallRight->setPosition({halfWidth - face, p.y, p.z});
    }
    if (const BoxCollider2D* box = boxOf(ceiling)) {
        const Vec3 p = ceiling->position();
        const float face = (box->offset.y - box->size.y * 0.5f) * ceiling->lossyScale().y;
        ceiling->setPosition({p.x, top - face, p.z});
    }
}

void Arena::fitCamera() {
    Camera* cam = scene().mainCamera();
    if (!cam) return;
    const Vec2 viewport = cam->viewportSize();
    fittedFor_ = viewport;
    fittedReserve_ = reservedBottom();
    if (viewport.x <= 0 || viewport.y <= 0) return;
    // The size at which the view's width just holds the arena and the walls' shown strips, unless
    // that leaves the view less than `minHeight` high (an arena narrower than the screen).
    const float shorter = std::min(viewport.x, viewport.y);
    const float forWidth = (halfWidth + wallShown) * shorter / viewport.x;
    const float forHeight = minHeight * 0.5f * shorter / viewport.y;
    float fit = std::max(forWidth, forHeight);
    // Within rounding of `size`, `size` itself: a 16:9 screen keeps the scene's own view exactly.
    if (std::fabs(fit - size) < size * 1e-4f) fit = size;
    const float s = std::clamp(fit, Display::kZoomMin, Display::kZoomMax);
    cam->orthographicSize = s;
    const Vec2 half = viewHalfExtents(viewport, s);
    // Deep enough below the floor for the bottom bar, which stands on the safe area's bottom edge.
    const float ground = std::max(groundShown, fittedReserve_ * 2 * half.y / viewport.y);
    fittedGround_ = ground;
    fittedHeight_ = 2 * half.y;
    const Vec2 at = Display::clampPan({0, floorTop() - ground + half.y});
    GameObject& o = cam->gameObject();
    o.setPosition({at.x, at.y, o.position().z});
    if (Display* d = Display::of(scene())) {
        d->orthSize = s;
        d->zoomIn = d->zoomOut = false;
    }
}

bool Arena::holdAll(const std::vector<float>& xs, float clearance) {
    float need = halfWidth;
    for (float x : xs)
        need = std::max(need, std::fabs(x) + clearance);
    need = std::min(need, widest());
    if (need <= halfWidth) return false;
    halfWidth = need;
    placeWalls();
    fitCamera();
    return true;
}

void Arena::validate(std::vector<std::string>& problems) const {
    auto need = [&](const char* field, const ObjectRef& o) {
        if (!o)
            problems.push_back(std::string(field) + ": not set (an object with a BoxCollider2D)");
        else if (!o->getComponent<BoxCollider2D>())
            problems.push_back(std::string(field) + ": \"" + o->name() + "\" has no BoxCollider2D");
    };
    need("floor", floor);
    need("wallLeft", wallLeft);
    need("wallRight", wallRight);
    need("ceiling", ceiling);
}

} // namespace stickbox

void stickbox::Arena::reflect(sb::TypeBuilder<Arena>& t) {
    t.field("floor", &Arena::floor)
        .field("wallLeft", &Arena::wallLeft)
        .field("wallRight", &Arena::wallRight)
        .field("ceiling", &Arena::ceiling)
        .field("size", &Arena::size)
        .positive(100)
        .field("wallShown", &Arena::wallShown)
        .range(0, 10)
        .field("groundShown", &Arena::groundShown)
        .range(0, 10)
        .field("minHeight", &Arena::minHeight)
        .positive(100)
        .field("uiCanvas", &Arena::uiCanvas)
        .field("uiBottom", &Arena::uiBottom)
        .range(0, 1000)
        .field("halfWidth", &Arena::halfWidth)
        .field("top", &Arena::top);
}
