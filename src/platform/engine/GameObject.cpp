/*
 * Builds scene objects, copies whole trees of them, and keeps their transforms, parent links and
 * active state consistent. Each object and component takes a slot in the shared context when it is
 * made or attached, and handles resolve through that slot until it is released. Pose is stored
 * relative to the parent and world values are worked out on demand by walking up the parents, so
 * moving a parent needs no update of its children's data. Changes to the active flag or the parent
 * end in refreshActive, which turns a changed state into component hooks and passes it down the
 * tree.
 */
#include "platform/engine/GameObject.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"

namespace sb {

// Slots live in the engine's context, so handles of two engines never meet.
ObjectRef::ObjectRef(const GameObject* o) {
    if (!o) return;
    table_ = &o->context_->objects;
    index_ = o->slot_;
    gen_ = table_->slots[index_].gen;
}

ComponentRef::ComponentRef(const Component* c) {
    if (!c || !c->object_ || c->slot_ == 0) return; // not attached yet: no slot to name
    table_ = &c->object_->context_->components;
    index_ = c->slot_;
    gen_ = table_->slots[index_].gen;
}

GameObject::GameObject(ObjectContext& context) : context_(&context) {
    slot_ = context_->objects.acquire(this);
}

// The slots are released in the body, before the members are destroyed, so while the component
// destructors run, handles to them and to this object already read as none.
GameObject::~GameObject() {
    for (auto& c : components_)
        context_->components.release(c->slot_);
    context_->objects.release(slot_);
}

std::unique_ptr<GameObject> ObjectFactory::create(ObjectContext& context, std::string name) {
    // The constructor is private and open to this class as a friend, which std::make_unique is
    // not, hence the plain new.
    std::unique_ptr<GameObject> o(new GameObject(context));
    o->name_ = std::move(name);
    return o;
}

// Works in three passes: build the twins, copy the fields, clear the scratch pointers. The copies
// have no scene and stay inactive, so no activation hooks run here. The caller owns the result,
// whose parent and child links are raw pointers between its entries.
std::vector<std::unique_ptr<GameObject>> ObjectFactory::cloneTree(const GameObject& original) {
    std::vector<const GameObject*> sources;
    std::vector<std::unique_ptr<GameObject>> copies;
    // Mirror objects and components first, then copy fields, so references anywhere in the tree
    // can be remapped to the twins.
    struct Frame {
        const GameObject* src;
        GameObject* parentCopy;
    };
    std::vector<Frame> stack{{&original, nullptr}};
    while (!stack.empty()) {
        Frame f = stack.back();
        stack.pop_back();
        auto o = create(*f.src->context_, f.src->name_);
        GameObject* c = o.get();
        c->tag_ = f.src->tag_;
        c->activeSelf_ = f.src->activeSelf_;
        c->localPosition_ = f.src->localPosition_;
        c->localEuler_ = f.src->localEuler_;
        c->localScale_ = f.src->localScale_;
        c->parent_ = f.parentCopy;
        if (f.parentCopy) f.parentCopy->children_.push_back(c);
        c->children_.reserve(f.src->children_.size());
        c->components_.reserve(f.src->components_.size());
        c->componentList_.reserve(f.src->componentList_.size());
        for (Component* sc : f.src->componentList_) {
            auto nc = sc->type_->factory();
            nc->type_ = sc->type_;
            nc->object_ = c;
            nc->enabled_ = sc->enabled_;
            // The slot and owner must be set before the field pass, because a ComponentRef made to
            // a component without them is a none handle.
            nc->slot_ = c->context_->components.acquire(nc.get());
            sc->cloneTwin_ = nc.get();
            c->componentList_.push_back(nc.get());
            c->components_.push_back(std::move(nc));
        }
        f.src->cloneTwin_ = c;
        sources.push_back(f.src);
        copies.push_back(std::move(o));
        // Children pushed in reverse are created, and appended to their parent, in order.
        for (auto it = f.src->children_.rbegin(); it != f.src->children_.rend(); ++it)
            stack.push_back({*it, c});
    }
    // A target without a twin lies outside the tree and is kept as it is. Cloning a gun with a
    // child muzzle, a reference to the muzzle moves to the new muzzle, while one to the gun's
    // target still names the same target.
    RefRemap remap;
    remap.object = [](GameObject* g) { return g->cloneTwin_ ? g->cloneTwin_ : g; };
    remap.component = [](Component* k) { return k->cloneTwin_ ? k->cloneTwin_ : k; };
    for (const GameObject* s : sources)
        for (Component* sc : s->componentList_)
            copyFields(*sc->type_, sc, sc->cloneTwin_, &remap);
    // A twin left set would make a later clone of another tree redirect its references to this
    // copy's parts.
    for (const GameObject* s : sources) {
        for (Component* sc : s->componentList_)
            sc->cloneTwin_ = nullptr;
        s->cloneTwin_ = nullptr;
    }
    return copies;
}

Component* ObjectFactory::attach(GameObject& o, std::unique_ptr<Component> c, const TypeInfo& type) {
    // Setting the type first spares attachComponent the registry lookup it does for a component
    // without one.
    c->type_ = &type;
    return o.attachComponent(std::move(c));
}

Component* GameObject::attachComponent(std::unique_ptr<Component> c) {
    // Its hooks would run on an object whose own are being torn down, and its slot in the update
    // list would outlive it.
    if (destroyPending_) {
        context_->log.warning("component not added: ", path(), " is being destroyed");
        return nullptr;
    }
    c->object_ = this;
    if (!c->type_) c->type_ = &context_->registry.typeOf(*c);
    c->slot_ = context_->components.acquire(c.get());
    Component* raw = c.get();
    components_.push_back(std::move(c));
    componentList_.push_back(raw);
    // Comes last because the hooks may already look the component up on its object. On an inactive
    // object nothing runs now; refreshActive activates the component later.
    if (activeCached_ && scene_) scene_->componentActivated(raw);
    return raw;
}

Component* GameObject::addComponent(const TypeInfo& type) {
    auto c = type.factory();
    c->type_ = &type;
    return attachComponent(std::move(c));
}

// Compares the state worked out now with the cached one, so hooks run only on a real change. The
// cache is written before the children are visited, since each child reads its parent's.
void GameObject::refreshActive() {
    bool now = scene_ && activeSelf_ && (!parent_ || parent_->activeCached_);
    if (now != activeCached_) {
        activeCached_ = now;
        // Components may add or remove components from their hooks, so walk a snapshot.
        std::vector<Component*> comps = componentList_;
        for (Component* c : comps) {
            // An earlier hook in this loop may have destroyed this component, which the snapshot
            // still lists.
            if (c->destroyed_) continue;
            if (now) {
                scene_->componentActivated(c);
            } else {
                scene_->componentDeactivated(c);
                // Its routines stop with its per-frame steps (a hidden figure does not regenerate).
                scene_->routines().endOwnedBy(c);
            }
        }
    }
    std::vector<GameObject*> kids = children_;
    for (GameObject* ch : kids)
        ch->refreshActive();
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    refreshActive();
}

void GameObject::setLocalPosition(Vec3 p) {
    localPosition_ = p;
    notifyTransformChanged();
}
void GameObject::setLocalEulerAngles(Vec3 e) {
    localEuler_ = e;
    notifyTransformChanged();
}
void GameObject::setLocalScale(Vec3 s) {
    localScale_ = s;
    notifyTransformChanged();
}

Vec2 GameObject::lossyScale() const {
    Vec2 s{localScale_.x, localScale_.y};
    for (GameObject* p = parent_; p; p = p->parent_) {
        s.x *= p->localScale_.x;
        s.y *= p->localScale_.y;
    }
    return s;
}

// Applies scale, then rotation, then position, from this object outwards. With scale 2, rotation
// 180 and position (5, 0), the local point (1, 0) becomes (2, 0), then (-2, 0), then (3, 0).
Vec2 GameObject::transformPoint(Vec2 local) const {
    Vec2 p = local;
    for (const GameObject* o = this; o; o = o->parent_) {
        p = Vec2{p.x * o->localScale_.x, p.y * o->localScale_.y}.rotated(o->localEuler_.z) +
            o->localPosition_.xy();
    }
    return p;
}

// Undoes the outermost parent first, then position, rotation and scale, the reverse of
// transformPoint: (3, 0) in its example goes back to (1, 0). An axis with zero scale gives 0
// instead of a division by zero.
Vec2 GameObject::inverseTransformPoint(Vec2 world) const {
    Vec2 p = parent_ ? parent_->inverseTransformPoint(world) : world;
    p = (p - localPosition_.xy()).rotated(-localEuler_.z);
    return {localScale_.x != 0 ? p.x / localScale_.x : 0, localScale_.y != 0 ? p.y / localScale_.y : 0};
}

Vec3 GameObject::position() const {
    float z = 0;
    for (const GameObject* o = this; o; o = o->parent_)
        z += o->localPosition_.z;
    Vec2 xy = parent_ ? parent_->transformPoint(localPosition_.xy()) : localPosition_.xy();
    return {xy.x, xy.y, z};
}

void GameObject::setPosition(Vec3 p) {
    if (parent_) {
        Vec2 local = parent_->inverseTransformPoint(p.xy());
        // Depth only adds up and ignores scale and rotation: world z 5 under a parent at z 2 is
        // stored as 3.
        localPosition_ = {local.x, local.y, p.z - parent_->position().z};
    } else {
        localPosition_ = p;
    }
    notifyTransformChanged();
}

Vec3 GameObject::eulerAngles() const {
    float z = 0;
    for (const GameObject* o = this; o; o = o->parent_)
        z += o->localEuler_.z;
    return {localEuler_.x, localEuler_.y, z};
}

void GameObject::setEulerAngles(Vec3 e) {
    float parentZ = parent_ ? parent_->eulerAngles().z : 0;
    // Angles are not wrapped: world 10 under a parent at 350 is stored as -340.
    localEuler_ = {e.x, e.y, e.z - parentZ};
    notifyTransformChanged();
}

// Leaves depth, the x and y angles and scale alone. Children follow without being touched, as
// their world pose is computed through this object.
void GameObject::setWorldPoseFromPhysics(Vec2 position, float rotationDeg) {
    if (parent_) {
        Vec2 local = parent_->inverseTransformPoint(position);
        localPosition_.x = local.x;
        localPosition_.y = local.y;
        localEuler_.z = rotationDeg - parent_->eulerAngles().z;
    } else {
        localPosition_.x = position.x;
        localPosition_.y = position.y;
        localEuler_.z = rotationDeg;
    }
}

void GameObject::notifyTransformChanged() {
    if (!activeCached_) return;
    // By index over the lists as they were: a hook may add components or re-parent children. This
    // runs on every move made by code, so it copies nothing.
    const size_t nc = componentList_.size(), nk = children_.size();
    // The first bound leaves out components added by a hook, the second guards against a list that
    // shrank meanwhile.
    for (size_t i = 0; i < nc && i < componentList_.size(); ++i)
        if (!componentList_[i]->destroyed_) componentList_[i]->onTransformChanged();
    for (size_t i = 0; i < nk && i < children_.size(); ++i)
        children_[i]->notifyTransformChanged();
}

void GameObject::setParent(GameObject* newParent, bool keepWorldPosition) {
    if (newParent == parent_) return;
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == this) return; // would make a cycle
    // Must be read before the links change, since both values are computed through the old parent.
    Vec3 world = position();
    float worldRot = eulerAngles().z;
    if (parent_) {
        auto& s = parent_->children_;
        // Relies on every parented object being in its parent's list; erasing at end() would be
        // undefined.
        s.erase(std::find(s.begin(), s.end(), this));
    } else if (scene_) {
        scene_->removeRoot(this);
    }
    parent_ = newParent;
    if (parent_)
        parent_->children_.push_back(this);
    else if (scene_)
        scene_->addRoot(this);
    // Position and z rotation are kept, but scale is not: the new parents' scale applies from here
    // on.
    if (keepWorldPosition) {
        setPosition(world);
        setEulerAngles({localEuler_.x, localEuler_.y, worldRot});
    }
    // The new parent may differ in active state, so hooks run here, once the links and pose are
    // final.
    refreshActive();
}

GameObject* GameObject::child(int index) const {
    return (index >= 0 && index < int(children_.size())) ? children_[size_t(index)] : nullptr;
}

GameObject* GameObject::findChild(const std::string& n) const {
    for (GameObject* c : children_)
        if (c->name_ == n) return c;
    return nullptr;
}

int GameObject::siblingIndex() const {
    // A root gives 0 whatever its place among the roots.
    if (!parent_) return 0;
    auto& s = parent_->children_;
    return int(std::find(s.begin(), s.end(), this) - s.begin());
}

std::string GameObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

// The result is a view into the object's own name, so it must not be used after a rename or the
// object's destruction. One suffix is removed: "Pistol(Clone)(Clone)" gives "Pistol(Clone)".
std::optional<std::string_view> templateNameOf(const GameObject& object) {
    std::string_view name = object.name();
    if (!name.ends_with(kCloneSuffix)) return std::nullopt;
    name.remove_suffix(kCloneSuffix.size());
    return name;
}

} // namespace sb
