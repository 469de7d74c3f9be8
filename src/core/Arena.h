#pragma once
// The play scene's arena, shaped by the screen, on the main camera after Display. When play starts
// the walls move to the edges of the default view and the ceiling to its top, so whatever is thrown
// comes to rest where the view shows it, held upright or on its side: the default view's shorter
// side spans 2 * `size` units (so the figure is as big on every phone) and its bottom shows
// `groundShown` units of ground below the floor (the rest of a tall screen is arena, not dirt), or
// more where the UI's bottom bar (`uiBottom` units of `uiCanvas` above the screen's bottom inset, a
// home bar) needs it: the floor, and the figure lying on it, stay clear of the toolbar.
// The walls stand no farther apart than the farthest zoom shows across a phone held upright, so
// the arena still fits the view after a turn; a wider screen zooms in a little to keep them at its
// edges (never to less than `minHeight` units of height).
//
// The shape holds for the whole scene: turning the phone or resizing the window later only refits
// the camera to the arena (its whole width, its floor at the bottom), since walls that moved would
// cut through what lies near them. A loaded sandbox from a wider arena widens it (`holdAll`).
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace sb {
class BoxCollider2D;
}

namespace stickbox {

class Arena : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<Arena>& t);
    /// The arena of the scene (on its main camera), or nullptr.
    static Arena* of(const sb::Scene& scene);

    /// The floor, the two walls and the ceiling: objects with a BoxCollider2D each.
    sb::ObjectRef floor, wallLeft, wallRight, ceiling;
    /// Half the default view's shorter side, in world units (the camera's size at the start).
    float size = 5;
    /// How much of each wall the default view shows inside its edge, in world units.
    float wallShown = 0.39f;
    /// How deep below the floor's top the default view reaches, in world units.
    float groundShown = 1.8f;
    /// The default view is never less high than this, in world units.
    float minHeight = 9;
    /// The canvas of the play screen's controls, and how high its bottom bar reaches above the safe
    /// area's bottom edge at most, in that canvas's units.
    sb::ObjectRef uiCanvas;
    float uiBottom = 0;

    /// From the middle to each wall's inner face, in world units, as shaped (dumped).
    float halfWidth = 0;
    /// The ceiling's underside, in world units, as shaped (dumped).
    float top = 0;

    void start() override;
    void update(float dt) override;
    void validate(std::vector<std::string>& problems) const override;

    /// The default view for the current screen: the arena's whole width, at least 2 * `size` units
    /// across the shorter side, the floor near the bottom. Sets the camera and the zoom's target.
    void fitCamera();
    /// Widens the arena, as far as the walls may stand apart, so that every x in `xs` lies `clearance` inside
    /// the walls (a sandbox saved on a wider screen), and refits the camera. True when it widened.
    bool holdAll(const std::vector<float>& xs, float clearance);

    /// The floor's top, in world units.
    float floorTop() const;
    /// On the default view for the current screen, where a height of `aboveFloor` world units over
    /// the floor stands: a share of the view's height from its bottom (0 before the first fit).
    float defaultViewShare(float aboveFloor) const {
        return fittedHeight_ > 0 ? (fittedGround_ + aboveFloor) / fittedHeight_ : 0;
    }

  private:
    void placeWalls();
    /// The farthest the walls' inner faces may stand from the middle.
    float widest() const;
    /// Drawing pixels at the bottom of the screen that the bottom bar and the safe area take.
    float reservedBottom() const;
    sb::Vec2 fittedFor_{-1, -1};
    float fittedReserve_ = -1;
    float fittedGround_ = 0, fittedHeight_ = 0;
};

} // namespace stickbox
