/*
 * Steps the scene's animators each frame, if it has an animator list.
 */
#include "platform/render/AnimationSystem.h"

#include "platform/render/Animator.h"

namespace sb {

void AnimationSystem::afterUpdate(Scene& scene, float dt) {
    if (auto* list = scene.extension<AnimatorList>()) list->stepAll(dt);
}

} // namespace sb
