#pragma once
// The taser: while held it points its prongs at the figure's body (its +y axis, the picture being
// drawn along +x and turned); a shock on a part tagged "stick" takes 15 off and throws the part.
#include "figure/Hits.h"
#include "platform/engine/Component.h"

namespace stickbox {

class Taser : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<Taser>& t);
    /// Health points one shock takes off, whatever the item's other settings.
    static constexpr int kMinus = hits::kTaser;

    void update(float dt) override;
    void onContactBegin(const sb::Contact& c) override;
    void validate(std::vector<std::string>& problems) const override;

  private:
    float rot_z = 0;
    sb::Vec3 diff;
};

} // namespace stickbox
