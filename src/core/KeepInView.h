#pragma once
// Keeps a world object of the play scene (the trash bin) inside the default view: the scene is laid
// out for a landscape view, and the arena of a phone held upright is narrower. When play starts, the
// object keeps its place if that lies inside the view the camera starts with (the arena fits it
// then); otherwise it slides sideways to `margin` inside that view's edge. It stays there: zooming,
// panning and a later turn of the screen (which keeps the arena) do not move it.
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
};

} // namespace stickbox
