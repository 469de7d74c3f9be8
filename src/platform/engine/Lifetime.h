#pragma once
// Ends its object a set time after the object becomes active, or when the object's Animator has
// played a clip to its end: explosions, flames, sparks and other effects that clear themselves.
#include "platform/engine/Component.h"

namespace sb {

class Lifetime : public Component {
  public:
    /// Declares the reflected fields (scene files, clones, state dumps).
    static void reflect(TypeBuilder<Lifetime>& t);
    /// Seconds of scene time from the object becoming active to its destruction (at the end of that
    /// frame, as Scene::destroy with a delay). Counting starts again each time the object becomes
    /// active. 0: no time limit.
    float seconds = 0;
    /// Destroys the object when its Animator finishes a clip: one that does not loop reached its
    /// end and names no "next" clip.
    bool untilAnimationEnds = false;

    /// Seconds of scene time since the object last became active.
    double age() const;
    /// Told by the Animator on this object that a clip ended with nothing after it.
    void animationEnded();

    void onEnable() override;
    void update(float dt) override;
    void validate(std::vector<std::string>& problems) const override;

  private:
    double since_ = 0; // scene time when the object became active
};

} // namespace sb
