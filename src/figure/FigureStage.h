#pragma once
// What the figure asks of the scene it plays in: the faces and clips it shares with the rest of
// the game, and who hears of its death. The play scene's controller (Display, on the main camera)
// answers, so the figure stands below it; in a scene without one the figure keeps its face and
// stays silent.
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Scene.h"

namespace stickbox {

class FigureStage {
  public:
    /// The head's faces by scene::kNormalFace and kClosedFace.
    virtual const std::vector<sb::SpritePtr>& faces() const = 0;
    /// The shared clips by the scene::k...Sound indices: cries, punches, the C4 beep, the blast.
    virtual const std::vector<sb::ClipPtr>& clips() const = 0;
    /// The figure has just died (once, before it stops taking hits): the death's gift is drawn.
    virtual void figureDied() = 0;

    /// The stage on the scene's main camera, or nullptr.
    static FigureStage* of(const sb::Scene& scene);

  protected:
    ~FigureStage() = default;
};

} // namespace stickbox
