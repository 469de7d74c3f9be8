#pragma once
// The toaster: a held figure part pushed into its slot takes the whole figure in; two seconds later
// a fresh copy pops out above it, flung upward, with 40 health less than the figure went in with.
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
    void validate(std::vector<std::string>& problems) const override;

  private:
    /// The toast. It runs on the camera, not on the toaster, so that a toaster binned or cleared
    /// with a figure inside still lets a copy out (where the toaster last stood).
    static sb::Routine WaitAndDrop(sb::Ref<Toster> self, sb::ObjectRef old, sb::Vec3 at, int prevHlt,
                                   bool prevDead);
    sb::Routine WaitAndShowIdle();

    /// The health of the figure when it went in.
    int prevHlt = 0;
    /// It went in dead: its gift was drawn already, so the copy comes out dead without a new one.
    bool prevDead = false;
};

} // namespace stickbox
