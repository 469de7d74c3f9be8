#pragma once
// The iron: while held it turns its sole toward the figure's body; a burn on a part tagged "stick"
// takes 5 off, throws the part and hisses, then the iron rests 0.4 s before it burns again.
#include "figure/Hits.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace stickbox {

class Pegla : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<Pegla>& t);
    /// Health points one burn takes off.
    static constexpr int kMinus = hits::kIron;
    /// Seconds of rest after a burn.
    static constexpr float kRest = 0.4f;

    void update(float dt) override;
    void onContactBegin(const sb::Contact& c) override;
    void validate(std::vector<std::string>& problems) const override;

  private:
    sb::Routine WaitAndCanAttack();

    bool canAttack = true;
    float rot_z = 0;
    sb::Vec3 diff;
};

} // namespace stickbox
