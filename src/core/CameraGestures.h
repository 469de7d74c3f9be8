#pragma once
// The touch and mouse conventions of the play scene's camera, on the main camera beside Display:
// two fingers pinch to zoom and drag to pan at any time (pan mode or not), and the mouse wheel zooms
// about the point under the mouse. Both stay within the toolbar's zoom limits and the pan's reach
// (Display::kZoomMin/kZoomMax, Display::clampPan).
//
// Which fingers count: every finger down in the world, except one that went down on a control of the
// UI, and except the pointer's finger while it holds an object (so a finger on the figure still drags
// it while two others pinch). The world point under the fingers' midpoint when two of them first
// count stays under their midpoint, and the view's size follows their distance.
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Math.h"

namespace stickbox {

class CameraGestures : public sb::Component, public sb::HeldFrameListener {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<CameraGestures>& t);

    /// How much one notch of the wheel zooms: the view's size is divided by this per notch away from
    /// the player and multiplied by it per notch toward.
    float wheelFactor = 1.15f;

    /// A two-finger gesture is in progress.
    bool twoFingers = false;

    void start() override;
    void update(float dt) override;
    /// While time is held (paused) the view still answers: gestures, the wheel, and the toolbar's
    /// zoom and pan mode through Display.
    void heldFrame(float realDt) override;

  private:
    void wheel();
    void fingers();
    /// Sets the camera's size and puts `world` under `screen`, within the zoom's and pan's limits.
    void place(float size, sb::Vec2 world, sb::Vec2 screen);
    /// Ends the toolbar's zoom run and pan mode's drag: the fingers or the wheel took over.
    void takeOver();

    long long fingerA_ = 0, fingerB_ = 0;
    sb::Vec2 anchor_;       ///< world point under the fingers' midpoint when the gesture began
    float startSpread_ = 1; ///< the fingers' distance then, in pixels
    float startSize_ = 5;   ///< the camera's size then
    /// Fingers that went down on the UI; they never join a gesture.
    std::vector<long long> onUi_;
};

} // namespace stickbox
