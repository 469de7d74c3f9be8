#pragma once
// A small bar over the figure's head while it is hurt: it fills with the health left, goes from
// green to red as it falls, and fades once the figure has healed (or died). Hidden altogether when
// the stored setting says so. It only shows the health; it changes nothing.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/render/SpriteRenderer.h"

namespace stickbox {

class HealthBar : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<HealthBar>& t);
    /// The empty bar and the fill, whose x scale is the share of health left (both pivot at the
    /// bar's left end; the fill is a child of this object, placed inside the back).
    sb::Ref<sb::SpriteRenderer> back, fill;
    /// The back picture's width in world units, before this object's scale: the bar is centred
    /// over the head by it.
    float width = 1.2f;
    /// World units from the head's centre to the bar's centre, upwards.
    float above = 0.6f;
    /// Seconds the bar takes to fade once the figure is whole again.
    float fadeSeconds = 0.6f;
    /// How visible it is now, 0 to 1 (tests and dumps read it).
    float alpha = 0;

    void update(float dt) override;
    void validate(std::vector<std::string>& problems) const override;

  private:
    void show(float a);
};

} // namespace stickbox
