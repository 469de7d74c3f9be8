#pragma once
// The orthographic camera. Its object's position is the view centre; `orthographicSize` is half the
// shorter side of the view in world units (the height in landscape, the width in portrait), and the
// longer side follows the window's aspect.
#include "platform/engine/Component.h"

namespace sb {

class Camera : public Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<Camera>& t);
    float orthographicSize = 5;
    Color backgroundColor{0.55f, 0.78f, 0.95f, 1};

    /// Screen pixels (origin top left) to world; the world z is the camera's z plus `screen.z`.
    Vec3 screenToWorld(Vec3 screen) const;
    /// World to screen pixels (origin top left).
    Vec2 worldToScreen(Vec2 world) const;
    /// Pixels per world unit at the current size and window (its shorter side).
    float pixelsPerUnit() const;
    /// Half the visible width and height in world units.
    Vec2 halfExtents() const;
    Vec2 viewportSize() const;
};

/// Pure conversions, shared with tests and the renderer. The shorter side of `viewport` spans
/// 2 * `orthoSize` world units.
float pixelsPerUnit2D(Vec2 viewport, float orthoSize);
/// Half the visible width and height in world units.
Vec2 viewHalfExtents(Vec2 viewport, float orthoSize);
Vec2 screenToWorld2D(Vec2 screen, Vec2 viewport, Vec2 cameraPos, float orthoSize);
Vec2 worldToScreen2D(Vec2 world, Vec2 viewport, Vec2 cameraPos, float orthoSize);

} // namespace sb
