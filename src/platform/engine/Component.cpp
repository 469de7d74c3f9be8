/*
 * Links a component to its object, scene and engine, and passes changes of its enabled flag and
 * new routines on to the scene. A component has no object until it is attached, so the methods
 * here differ in whether they require that link or tolerate its absence.
 */
#include "platform/engine/Component.h"

#include <cassert>

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"

namespace sb {

Component::Component() = default;
Component::~Component() = default;

Scene& Component::scene() const {
    // A precondition, not a runtime check: with NDEBUG the assert is gone and a detached component
    // dereferences null.
    assert(object_ && object_->scene());
    return *object_->scene();
}

Engine& Component::engine() const {
    return *scene().engine();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && object_->activeInHierarchy();
}

void Component::setEnabled(bool e) {
    if (enabled_ == e) return;
    enabled_ = e;
    // The flag is already stored, so under an inactive object it changes without the scene being
    // told.
    if (!object_ || !object_->activeInHierarchy() || destroyed_) return;
    if (e)
        object_->scene()->componentActivated(this);
    else
        object_->scene()->componentDeactivated(this);
}

void Component::startRoutine(Routine routine) {
    if (!object_ || !object_->scene() || destroyed_ || object_->destroyPending()) return;
    // It would be ended at once: a routine stops with its object's run, as the per-frame steps do.
    if (!object_->activeInHierarchy()) {
        object_->context().log.warning("routine not started: ", object_->path(), " is inactive");
        return;
    }
    object_->scene()->routines().start(std::move(routine), this);
}

// Unlike engine(), accepts a component that is not in a scene and answers nullptr.
RoutinePool* detail::routinePoolOf(const Component& c) {
    Scene* s = c.object_ ? c.object_->scene() : nullptr;
    Engine* e = s ? s->engine() : nullptr;
    return e ? &e->routinePool() : nullptr;
}

} // namespace sb
