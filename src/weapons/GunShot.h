#pragma once
// A gun's shot object (shown for an instant at each shot): its trigger hurts the figure's body
// (child 1 of a figure root) and knocks it away from the shot.
#include "platform/engine/Component.h"

namespace stickbox {

class GunShot : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<GunShot>& t);
    /// Health points one hit takes off.
    int minusHea = 0;

    /// The push of a hit, before kWeaponPushScale.
    static constexpr float kPush = 3000;

    void onOverlapBegin(sb::Collider2D& other) override;
    void validate(std::vector<std::string>& problems) const override;
};

} // namespace stickbox
