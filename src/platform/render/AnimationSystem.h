#pragma once
// Steps every enabled Animator once per frame, after the per-frame steps. Its own area, apart from
// drawing: animation events pay out gameplay results (the gift's cash), so they must happen whether
// or not a renderer exists or a frame is drawn.
#include "platform/engine/Engine.h"

namespace sb {

class AnimationSystem : public Subsystem {
  public:
    void afterUpdate(Scene& scene, float dt) override;
};

} // namespace sb
