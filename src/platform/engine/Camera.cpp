/*
 * Converts between screen pixels and world units for an orthographic view. The free functions do
 * the arithmetic from plain values, and the Camera methods feed them the object's position, the
 * orthographic size and the engine's screen size. Everything rests on one scale, pixels per unit,
 * where 0 means there is no usable view.
 */
#include "platform/engine/Camera.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"

namespace sb {

float pixelsPerUnit2D(Vec2 viewport, float orthoSize) {
    // The shorter side spans the size, so a phone held either way sees the same middle of the world.
    float shorter = std::min(viewport.x, viewport.y);
    // A 1280x720 view with size 5 gives 720 / 10 = 72 pixels per unit.
    return orthoSize > 0 && shorter > 0 ? shorter / (2 * orthoSize) : 0;
}

Vec2 viewHalfExtents(Vec2 viewport, float orthoSize) {
    float ppu = pixelsPerUnit2D(viewport, orthoSize);
    return ppu > 0 ? Vec2{viewport.x * 0.5f / ppu, viewport.y * 0.5f / ppu} : Vec2{};
}

Vec2 screenToWorld2D(Vec2 screen, Vec2 viewport, Vec2 cameraPos, float orthoSize) {
    float ppu = pixelsPerUnit2D(viewport, orthoSize);
    // With no usable scale every screen point maps to the camera's position, avoiding a division
    // by zero.
    float unitsPerPixel = ppu > 0 ? 1 / ppu : 0;
    // Screen y grows downward and world y upward, hence the swapped subtraction.
    return {cameraPos.x + (screen.x - viewport.x * 0.5f) * unitsPerPixel,
            cameraPos.y + (viewport.y * 0.5f - screen.y) * unitsPerPixel};
}

Vec2 worldToScreen2D(Vec2 world, Vec2 viewport, Vec2 cameraPos, float orthoSize) {
    float pixelsPerUnit = pixelsPerUnit2D(viewport, orthoSize);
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
    return pixelsPerUnit2D(viewportSize(), orthographicSize);
}

Vec2 Camera::halfExtents() const {
    return viewHalfExtents(viewportSize(), orthographicSize);
}

} // namespace sb

void sb::Camera::reflect(sb::TypeBuilder<Camera>& t) {
    t.field("orthographicSize", &Camera::orthographicSize)
        .positive(kWorldExtent)
        .field("backgroundColor", &Camera::backgroundColor);
}
