#pragma once
// The toaster: a held figure part pushed into its slot takes the whole figure in; two seconds later
// a fresh copy pops out above it, flung upward, with 40 health less than the figure went in with.
#include "game/GameComponents.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"

namespace stickbox {

class Toster : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<Toster>& t);
    /// Optional look: the toast up just after the pop, for popSeconds, then idle again.
    sb::SpritePtr popSprite;
    sb::SpritePtr idleSprite;
    float popSeconds = 0.6f;

    void onOverlapBegin(sb::Collider2D& other) override;
    void onDestroy() override;
    void validate(std::vector<std::string>& problems) const override;

  private:
    sb::Routine WaitAndDrop();
    sb::Routine WaitAndShowIdle();

    /// The health of the figure when it went in.
    int prevHlt = 0;
    /// It went in dead: its gift was drawn already, so the copy comes out dead without a new one.
    bool prevDead = false;
    /// The figure inside, inactive until the copy replaces it.
    sb::ObjectRef swallowed;
};

} // namespace stickbox
