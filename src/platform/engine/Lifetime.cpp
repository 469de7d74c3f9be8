#include "platform/engine/Lifetime.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"

namespace sb {

double Lifetime::age() const {
    return gameObject().scene() ? scene().time() - since_ : 0;
}

void Lifetime::onEnable() {
    since_ = scene().time();
}

void Lifetime::update(float) {
    // The same tolerance as a delayed Scene::destroy, so 30 frames of 1/60 s make 0.5 s.
    if (seconds > 0 && age() + 1e-6 >= seconds) scene().destroy(&gameObject());
}

void Lifetime::animationEnded() {
    if (untilAnimationEnds && isActiveAndEnabled()) scene().destroy(&gameObject());
}

void Lifetime::validate(std::vector<std::string>& problems) const {
    if (seconds < 0) problems.push_back("seconds must not be negative");
    if (seconds <= 0 && !untilAnimationEnds)
        problems.push_back("ends nothing: set seconds above 0 or untilAnimationEnds");
    if (untilAnimationEnds) {
        // The Animator belongs to another engine area; its name is enough here.
        bool animated = false;
        for (const Component* c : gameObject().components())
            animated |= c->type().name == "Animator";
        if (!animated) problems.push_back("untilAnimationEnds needs an Animator on the same object");
    }
}

} // namespace sb

void sb::Lifetime::reflect(TypeBuilder<Lifetime>& t) {
    t.field("seconds", &Lifetime::seconds).field("untilAnimationEnds", &Lifetime::untilAnimationEnds);
}
