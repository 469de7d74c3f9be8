#pragma once
// The trash bin: deletes the object the player is holding when it is brought into the bin, or when
// the finger moves over the bin while holding it. Objects that are not held are never deleted. The
// bin grows a little (and opens its lid) while the pointer is over it.
#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"

namespace stickbox {

class bin : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<bin>& t);
    /// The pointer is over the bin's collider.
    bool over = false;
    /// Optional look: the lid open while the pointer is over the bin, shut otherwise.
    sb::SpritePtr lidOpen;
    sb::SpritePtr lidShut;
    /// Seconds from binning the figure to a fresh one dropping in (no gift is paid for it).
    float refillDelay = 1.0f;

    void onPointerEnter() override;
    void onPointerExit() override;
    void update(float dt) override;
    void onOverlapBegin(sb::Collider2D& other) override;

  private:
    void binHeld();
    void showLid();
    sb::Routine WaitAndNewFigure();
};

} // namespace stickbox
