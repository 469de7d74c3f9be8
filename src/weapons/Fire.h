#pragma once
// One flame: burns a figure part that stays in its trigger, 3 to 5 points every half second, and
// goes out by itself 3 or 4 seconds after it was lit.
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace stickbox {

class Fire : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<Fire>& t);
    /// Whole seconds a flame burns: a random integer from kLifeLo to kLifeHi - 1.
    static constexpr int kLifeLo = 3;
    static constexpr int kLifeHi = 5;

    void awake() override;
    void onOverlapStay(sb::Collider2D& other) override;
    void validate(std::vector<std::string>& problems) const override;

  private:
    sb::Routine WaitAndCanAttack();
    bool canAttack = true;
};

} // namespace stickbox
