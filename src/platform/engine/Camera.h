#pragma once
// The orthographic camera. Its object's position is the view centre; `orthographicSize` is half the
// view height in world units, and the width follows the window's aspect.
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
    /// Pixels per world unit at the current size and window height.
    float pixelsPerUnit() const;
    Vec2 viewportSize() const;
};

/// Pure conversions, shared with tests and the renderer.
Vec2 screenToWorld2D(Vec2 screen, Vec2 viewport, Vec2 cameraPos, float orthoSize);
Vec2 worldToScreen2D(Vec2 world, Vec2 viewport, Vec2 cameraPos, float orthoSize);

} // namespace sb
