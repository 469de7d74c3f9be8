/*
 * Holds the game objects of one scene and takes their components through awake, enable, start,
 * update, disable and destroy. Ownership sits in objects_; roots_ and the parent links are plain
 * pointers into it. beginFrame sets the clock that routines and delayed destructions are measured
 * against, so it has to come before them in a frame. Activation fills updateList_ and startQueue_,
 * which the run steps work through, while destroy requests are only recorded until flushDestroyed
 * carries them out.
 */
#include "platform/engine/Scene.h"

#include <algorithm>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Registry.h"

namespace sb {

Scene::Scene(Engine* engine, std::string name, int index)
    : engine_(engine), name_(std::move(name)), index_(index) {}

Scene::~Scene() {
    // Routines go while their owners still exist, because dropping an entry lowers the owner's
    // routineCount_.
    routines_.clear();
    // Tear down like a destruction of every root, so components release what they hold.
    std::vector<GameObject*> roots = roots_;
    // Walks a copy, since destroyNow takes each root out of roots_.
    for (GameObject* r : roots)
        destroyNow(r);
    // Hooks may have made objects (and routines) that no destruction above reached.
    routines_.clear();
    objects_.clear();
    extensions_.clear();
}

void Scene::own(std::unique_ptr<GameObject> o) {
    o->scene_ = this;
    GameObject* raw = o.get();
    objects_.emplace(raw, std::move(o));
}

void Scene::addRoot(GameObject* o) {
    roots_.push_back(o);
}
void Scene::removeRoot(GameObject* o) {
    auto it = std::find(roots_.begin(), roots_.end(), o);
    if (it != roots_.end()) roots_.erase(it);
}

GameObject* Scene::createObject(std::string name) {
    auto o = ObjectFactory::create(engine_->context(), std::move(name));
    GameObject* raw = o.get();
    own(std::move(o));
    addRoot(raw);
    raw->refreshActive();
    return raw;
}

// Works in separate passes, so when the first root is activated every object of the batch already
// belongs to the scene and every root is listed.
void Scene::adopt(std::vector<std::unique_ptr<GameObject>> objects, const std::vector<GameObject*>& roots) {
    for (auto& o : objects)
        own(std::move(o));
    for (GameObject* r : roots) {
        r->parent_ = nullptr;
        addRoot(r);
    }
    for (GameObject* r : roots)
        r->refreshActive();
}

GameObject* Scene::instantiate(const GameObject& original) {
    return instantiate(original, original.position(), original.eulerAngles().z);
}

// The placement is written before adopt activates the copy, so hooks run by the activation see the
// final position. The copy becomes a root, so its local values have no parent to be relative to;
// rotation about x and y is reset to zero.
GameObject* Scene::instantiate(const GameObject& original, Vec3 position, float rotationZ) {
    std::vector<std::unique_ptr<GameObject>> copies = ObjectFactory::cloneTree(original);
    GameObject* root = copies.front().get();
    root->name_ += kCloneSuffix;
    root->localPosition_ = position;
    root->localEuler_ = {0, 0, rotationZ};
    adopt(std::move(copies), {root});
    return root;
}

void Scene::destroy(GameObject* object, float delay) {
    if (!object || object->scene_ != this) return;
    if (delay > 0) {
        // Held as a reference, not a pointer: the object may be gone by then, and flushDestroyed
        // drops an entry that no longer resolves.
        delayed_.push_back({ObjectRef(object), time_ + delay});
        return;
    }
    if (object->destroyPending_) return;
    // Marks the whole subtree at once, which stops its routines and further activation before
    // anything is freed. Only the top is queued, as destroyNow descends by itself. Destroying a
    // child after its parent therefore returns early above; child first queues both, and the child
    // is freed first.
    std::vector<GameObject*> stack{object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->destroyPending_ = true;
        for (GameObject* c : o->children_)
            stack.push_back(c);
    }
    destroyQueue_.push_back(ObjectRef(object));
}

void Scene::destroy(Component* component) {
    // As for objects: a stale reference into a template must not tear a part out of the library.
    if (!component || component->destroyed_ || !component->object_ || component->object_->scene_ != this)
        return;
    // Nothing is marked here, so the component keeps running until the flush and may be queued
    // twice; flushDestroyed skips the repeat.
    destroyComponentQueue_.push_back(ComponentRef(component));
}

void Scene::registerCamera(Camera* c, bool on) {
    if (on) {
        if (std::find(cameras_.begin(), cameras_.end(), c) == cameras_.end()) cameras_.push_back(c);
    } else {
        cameras_.erase(std::remove(cameras_.begin(), cameras_.end(), c), cameras_.end());
    }
    // Chosen afresh on each change: the earliest registered camera with the tag wins, and there is
    // no main camera when none has it.
    mainCamera_ = nullptr;
    for (Camera* k : cameras_)
        if (k->gameObject().compareTag("MainCamera")) {
            mainCamera_ = k;
            break;
        }
}

void Scene::componentActivated(Component* c) {
    // A dying object is not brought back to life by a hook that re-activates it.
    if (c->destroyed_ || c->object_->destroyPending_) return;
    if (!c->awoken_) {
        // Set before the call, so an activation caused from within awake() does not run awake()
        // again.
        c->awoken_ = true;
        c->awake();
    }
    // awake() may have deactivated the object or disabled the component.
    if (!c->enabled_ || !c->object_->activeInHierarchy() || c->enabledCalled_) return;
    // Also set ahead of its hook: if onEnable() deactivates the component, componentDeactivated
    // sees the flag and undoes the registration below.
    c->enabledCalled_ = true;
    if (auto* cam = dynamic_cast<Camera*>(c)) registerCamera(cam, true);
    c->updateIndex_ = int32_t(updateList_.size());
    updateList_.push_back(c);
    // A component switched off and on before its start is queued twice; runStarts skips the second
    // entry by started_.
    if (!c->started_) startQueue_.push_back(ComponentRef(c));
    c->onEnable();
}

void Scene::componentDeactivated(Component* c) {
    // Pairs each onDisable() with an earlier enable; a component that was never enabled gets
    // neither.
    if (!c->enabledCalled_) return;
    c->enabledCalled_ = false;
    if (c->updateIndex_ >= 0) {
        // The slot is emptied, not erased, because runUpdates may be walking the list and the
        // other components' updateIndex_ must stay right.
        updateList_[size_t(c->updateIndex_)] = nullptr;
        c->updateIndex_ = -1;
        updateListDirty_ = true;
    }
    if (auto* cam = dynamic_cast<Camera*>(c)) registerCamera(cam, false);
    c->onDisable();
}

void Scene::beginFrame(float dt) {
    time_ += dt;
    // The scheduler resumes a routine only in a later frame than the one it suspended in, so
    // without this step none would go on.
    ++frame_;
    routines_.setClock(time_, frame_);
}

void Scene::runStarts() {
    // Starts may activate further components; those start in the same pass.
    while (!startQueue_.empty()) {
        std::vector<ComponentRef> batch;
        // Swapped out because start() may append to startQueue_ while the batch is being walked.
        batch.swap(startQueue_);
        for (ComponentRef& r : batch) {
            Component* c = r.get();
            // A component disabled before its start is dropped here; enabling it again queues it
            // anew, as started_ is still false.
            if (!c || c->started_ || c->destroyed_ || !c->enabledCalled_) continue;
            c->started_ = true;
            c->start();
        }
    }
}

void Scene::runUpdates(float dt) {
    // Components activated since physics ran (clones made in contact handlers) start first.
    runStarts();
    // Components activated during the pass are appended beyond n and wait for the next one. Access
    // is by index because appending may move the list's storage.
    const size_t n = updateList_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = updateList_[i];
        if (!c || !c->started_ || c->destroyed_) continue;
        c->update(dt);
    }
    if (updateListDirty_) {
        size_t w = 0;
        for (size_t r = 0; r < updateList_.size(); ++r) {
            if (Component* c = updateList_[r]) {
                // The index must follow the move, since componentDeactivated writes through it:
                // [A, null, C] becomes [A, C], and C's index goes from 2 to 1.
                c->updateIndex_ = int32_t(w);
                updateList_[w++] = c;
            }
        }
        updateList_.resize(w);
        updateListDirty_ = false;
    }
}

void Scene::runRoutines() {
    routines_.tick();
}

void Scene::destroyNow(GameObject* o) {
    // Children first, so a parent's hooks never see freed children.
    std::vector<GameObject*> kids = o->children_;
    // Each call removes the child from o->children_, hence the copy.
    for (GameObject* k : kids)
        destroyNow(k);
    // Scene teardown comes here without destroy(), so the mark may not be set yet.
    o->destroyPending_ = true;
    // A snapshot, as every hook loop walks: the hooks may touch the object's component list.
    std::vector<Component*> comps = o->componentList_;
    for (Component* c : comps) {
        if (c->destroyed_) continue;
        componentDeactivated(c);
        if (c->awoken_) c->onDestroy();
        c->destroyed_ = true;
        // Must precede the erase below, as the scheduler keeps plain pointers to owners.
        routines_.endOwnedBy(c);
    }
    if (o->parent_) {
        auto& s = o->parent_->children_;
        auto it = std::find(s.begin(), s.end(), o);
        if (it != s.end()) s.erase(it);
    } else {
        removeRoot(o);
    }
    o->parent_ = nullptr;
    objects_.erase(o); // frees the object, its components and their slots
}

void Scene::flushDestroyed(float) {
    for (size_t i = 0; i < delayed_.size();) {
        // The slack lets a delay end on the frame that reaches it even if summed frame times fall
        // just short: due at 0.2, a clock of 0.19995 is enough.
        if (time_ + RoutineScheduler::kTimeSlack >= delayed_[i].at) {
            if (GameObject* o = delayed_[i].object.get()) destroy(o);
            // The next entry slides into place i, so i is not advanced.
            delayed_.erase(delayed_.begin() + long(i));
        } else {
            ++i;
        }
    }
    // onDestroy hooks may destroy more objects (a dragged part takes its owner along).
    while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
        std::vector<ComponentRef> comps;
        comps.swap(destroyComponentQueue_);
        for (auto& r : comps) {
            Component* c = r.get();
            if (!c || c->destroyed_) continue;
            GameObject* o = c->object_;
            componentDeactivated(c);
            if (c->awoken_) c->onDestroy();
            c->destroyed_ = true;
            // Comes after the hooks, so a routine started by onDestroy() is ended too.
            routines_.endOwnedBy(c);
            auto& list = o->componentList_;
            list.erase(std::find(list.begin(), list.end(), c));
            auto& owned = o->components_;
            for (auto it = owned.begin(); it != owned.end(); ++it)
                if (it->get() == c) {
                    // Done before the erase, which frees c and with it slot_.
                    o->context().components.release(c->slot_);
                    owned.erase(it);
                    break;
                }
        }
        std::vector<ObjectRef> objs;
        objs.swap(destroyQueue_);
        for (auto& r : objs)
            if (GameObject* o = r.get()) destroyNow(o);
    }
}

std::vector<GameObject*> Scene::allObjects() const {
    std::vector<GameObject*> out;
    out.reserve(objects_.size());
    // Pushed in reverse so that the stack yields parents before children and siblings in order:
    // roots A (children B, C) and D give A, B, C, D.
    std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        out.push_back(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            stack.push_back(*it);
    }
    return out;
}

// Matches the end of an object's ancestry, so "A/B" finds a B directly under an A at any depth; A
// need not be a root. The first match in allObjects order is returned.
GameObject* Scene::findByPath(std::string_view path, bool activeOnly) const {
    std::vector<std::string_view> parts;
    size_t start = 0;
    // Using <= keeps an empty last part: "A/" splits into "A" and "", which matches only a
    // nameless child of A.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string_view::npos) slash = path.size();
        parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    for (GameObject* o : allObjects()) {
        if (activeOnly && !o->activeInHierarchy()) continue;
        const GameObject* cur = o;
        bool ok = true;
        // Compares from the last part upwards, stepping to the parent each time; running out of
        // parents before parts is a mismatch.
        for (auto it = parts.rbegin(); it != parts.rend(); ++it) {
            if (!cur || cur->name() != *it) {
                ok = false;
                break;
            }
            cur = cur->parent();
        }
        if (ok) return o;
    }
    return nullptr;
}

GameObject* Scene::find(std::string_view name) const {
    return findByPath(name, true);
}

} // namespace sb
