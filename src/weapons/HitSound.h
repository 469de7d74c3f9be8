#pragma once
// Gives an item the sound it makes where it hits: plays `clip` on the item's first AudioSource when
// a solid contact begins faster than `minSpeed`. A short rest between plays keeps a rolling or
// bouncing item from rattling.
#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace stickbox {

class HitSound : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<HitSound>& t);
    sb::ClipPtr clip;
    /// Relative speed of the two bodies (units/s) above which a contact is heard.
    float minSpeed = 2.5f;
    /// Seconds after a play during which further contacts are silent.
    float rest = 0.12f;

    void onContactBegin(const sb::Contact& c) override;
    void validate(std::vector<std::string>& problems) const override;

  private:
    sb::Routine WaitAndCanPlay();
    bool canPlay = true;
};

} // namespace stickbox
