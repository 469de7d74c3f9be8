#include "platform/engine/Camera.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"

namespace sb {

Vec2 screenToWorld2D(Vec2 screen, Vec2 viewport, Vec2 cameraPos, float orthoSize) {
    float unitsPerPixel = viewport.y > 0 ? (2 * orthoSize) / viewport.y : 0;
    return {cameraPos.x + (screen.x - viewport.x * 0.5f) * unitsPerPixel,
            cameraPos.y + (viewport.y * 0.5f - screen.y) * unitsPerPixel};
}

Vec2 worldToScreen2D(Vec2 world, Vec2 viewport, Vec2 cameraPos, float orthoSize) {
    float pixelsPerUnit = orthoSize > 0 ? viewport.y / (2 * orthoSize) : 0;
    return {viewport.x * 0.5f + (world.x - cameraPos.x) * pixelsPerUnit,
            viewport.y * 0.5f - (world.y - cameraPos.y) * pixelsPerUnit};
}

Vec2 Camera::viewportSize() const {
    Scene* s = gameObject().scene();
    if (s && s->engine()) return s->engine()->screenSize();
    return {1280, 720};
}

Vec3 Camera::screenToWorld(Vec3 screen) const {
    Vec3 cam = gameObject().position();
    Vec2 w = screenToWorld2D(screen.xy(), viewportSize(), cam.xy(), orthographicSize);
    return {w.x, w.y, cam.z + screen.z};
}

Vec2 Camera::worldToScreen(Vec2 world) const {
    return worldToScreen2D(world, viewportSize(), gameObject().position().xy(), orthographicSize);
}

float Camera::pixelsPerUnit() const {
    return orthographicSize > 0 ? viewportSize().y / (2 * orthographicSize) : 0;
}

} // namespace sb

void sb::Camera::reflect(sb::TypeBuilder<Camera>& t) {
    t.field("orthographicSize", &Camera::orthographicSize).positive(kWorldExtent).field("backgroundColor", &Camera::backgroundColor);
}
