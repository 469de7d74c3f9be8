#pragma once
// Keeps a world object of the play scene (the trash bin) on screen on narrow screens: the scene is
// laid out for a landscape view, and a phone held upright sees only its middle. The object keeps its
// place while that place lies inside the view the camera starts with; otherwise it slides sideways
// to `margin` inside that view's edge. Zooming and panning later do not move it, so it stays a
// fixed thing in the world.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace stickbox {

class KeepInView : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<KeepInView>& t);

    /// Distance from the object's centre to the edge of the starting view, in world units.
    float margin = 0.7f;

    void start() override;
    void update(float dt) override;

  private:
    void place();
    sb::Vec3 home_;
    sb::Vec2 cameraHome_;
    float cameraSize_ = 0;
    sb::Vec2 placedFor_{-1, -1}; // the viewport the object was last placed for
};

} // namespace stickbox
