#pragma once
// A smoke cloud: chokes a figure part that stays in its trigger, 3 to 5 points every half second,
// and clears 20 seconds after it appeared. The smoke grenade item carries it too, for `smoked`.
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace stickbox {

class Smoke : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<Smoke>& t);
    /// Seconds from creation to removal.
    static constexpr float kLife = 20;
    /// Already smoked: a press on this smoke grenade offers no smoke button.
    bool smoked = false;

    void awake() override;
    void onOverlapStay(sb::Collider2D& other) override;

  private:
    sb::Routine WaitAndCanAttack();
    bool canAttack = true;
};

} // namespace stickbox
