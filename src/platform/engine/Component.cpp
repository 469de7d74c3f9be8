#include "platform/engine/Component.h"

#include <cassert>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace sb {

Component::Component() = default;
Component::~Component() = default;

Scene& Component::scene() const {
    assert(object_ && object_->scene());
    return *object_->scene();
}

Engine& Component::engine() const { return *scene().engine(); }

bool Component::isActiveAndEnabled() const { return enabled_ && object_ && object_->activeInHierarchy(); }

void Component::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    if (!object_ || !object_->activeInHierarchy() || destroyed_) return;
    if (e)
        object_->scene()->componentActivated(this);
    else
        object_->scene()->componentDeactivated(this);
}

void Component::startRoutine(Routine routine) {
    if (!object_ || !object_->scene() || destroyed_) return;
    object_->scene()->routines().start(std::move(routine), object_);
}

} // namespace sb
