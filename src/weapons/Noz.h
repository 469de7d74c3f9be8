#pragma once
// The knife: while held it points its blade (+x) at the figure's body; a cut on a part tagged
// "stick" takes `minus` off, throws the part away and rings the blade.
#include "platform/engine/Component.h"

namespace stickbox {

class Noz : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<Noz>& t);
    /// Health points one cut takes off.
    int minus = 0;

    void update(float dt) override;
    void onContactBegin(const sb::Contact& c) override;
    void validate(std::vector<std::string>& problems) const override;

  private:
    float rot_z = 0;
    sb::Vec3 diff;
};

} // namespace stickbox
