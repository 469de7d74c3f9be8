#pragma once
// A scene object: name, tag, active flag, transform with parent and ordered children, components.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

namespace sb {

class Scene;
class Component;
struct TypeInfo;
template <class T> T* componentAs(Component* c); // Registry.h

/// What a clone's name ends in: Scene::instantiate names a copy "<template>(Clone)".
inline constexpr std::string_view kCloneSuffix = "(Clone)";

class GameObject {
  public:
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) { tag_ = std::move(t); }
    bool compareTag(const char* t) const { return tag_ == t; }

    /// The object's own flag.
    bool activeSelf() const { return activeSelf_; }
    /// True when the object and all its parents are active and it lives in a scene (templates never are).
    bool activeInHierarchy() const { return activeCached_; }
    /// Activating runs created/enabled hooks of components that become active; deactivating runs disabled.
    void setActive(bool active);

    // Transform. Local values are relative to the parent; world values compose parents'.
    Vec3 localPosition() const { return localPosition_; }
    Vec3 localEulerAngles() const { return localEuler_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p);
    void setLocalEulerAngles(Vec3 e);
    void setLocalScale(Vec3 s);
    /// World position (z is the sum of the local z values).
    Vec3 position() const;
    void setPosition(Vec3 p);
    /// World rotation angles; only the z angle composes through parents in this 2D engine.
    Vec3 eulerAngles() const;
    void setEulerAngles(Vec3 e);
    /// World scale (x, y multiplied through parents).
    Vec2 lossyScale() const;
    /// Maps a point in this object's local space to world space, and back.
    Vec2 transformPoint(Vec2 local) const;
    Vec2 inverseTransformPoint(Vec2 world) const;

    GameObject* parent() const { return parent_; }
    /// Re-parents the object (nullptr = scene root). Keeps the world position when asked.
    void setParent(GameObject* newParent, bool keepWorldPosition = false);
    const std::vector<GameObject*>& children() const { return children_; }
    int childCount() const { return int(children_.size()); }
    /// Child by index, or nullptr when out of range.
    GameObject* child(int index) const;
    /// First direct child with the given name.
    GameObject* findChild(const std::string& n) const;
    int siblingIndex() const;

    const std::vector<Component*>& components() const { return componentList_; }
    /// The first component of type T (or derived from it), or nullptr. Objects carry a handful of
    /// components, each answered from its type's table (componentAs), so this is a short scan of
    /// integer compares.
    template <class T> T* getComponent() const {
        for (Component* c : componentList_)
            if (auto* t = componentAs<T>(c)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (Component* c : componentList_)
            if (auto* t = componentAs<T>(c)) out.push_back(t);
        return out;
    }
    /// Components of type T on this object and all descendants, depth first.
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = true) const {
        std::vector<T*> out;
        collect<T>(out, includeInactive);
        return out;
    }
    /// Adds a component; it wakes and is enabled at once when the object is active in a scene.
    /// Refused (nullptr, with a log line) once the object's destruction was requested.
    template <class T> T* addComponent();
    Component* addComponent(const TypeInfo& type);

    /// The scene this object lives in, or nullptr for a template held by the prefab library.
    Scene* scene() const { return scene_; }
    ObjectRef ref() const { return ObjectRef(this); }
    /// Destruction has been requested and will happen at the end of the frame.
    bool destroyPending() const { return destroyPending_; }
    /// Path of names from the root, separated by '/'.
    std::string path() const;

    /// The engine's tables this object lives in (its slot, its components' types, the log).
    ObjectContext& context() const { return *context_; }

    /// Called by the physics layer when it writes a body's pose back; does not notify components.
    void setWorldPoseFromPhysics(Vec2 position, float rotationDeg);
    /// Sets the local x, y and z rotation without telling the components, so no physics body
    /// follows: a picture shown over held time (a replay), put back before time runs again.
    void setLocalPoseQuietly(Vec2 position, float rotationDeg) {
        localPosition_.x = position.x;
        localPosition_.y = position.y;
        localEuler_.z = rotationDeg;
    }

  private:
    friend class Scene;
    friend class ObjectFactory;
    friend class ObjectRef;
    friend class ComponentRef;
    friend struct FileBuilder;
    explicit GameObject(ObjectContext& context);
    template <class T> void collect(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (Component* c : componentList_)
            if (auto* t = componentAs<T>(c)) out.push_back(t);
        for (GameObject* ch : children_)
            ch->collect(out, includeInactive);
    }
    void notifyTransformChanged();
    Component* attachComponent(std::unique_ptr<Component> c);

    std::string name_, tag_ = "Untagged";
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    Vec3 localPosition_, localEuler_, localScale_{1, 1, 1};
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<Component*> componentList_;
    Scene* scene_ = nullptr;
    ObjectContext* context_;
    uint32_t slot_ = 0;
    bool activeCached_ = false; // activeInHierarchy as last propagated, for enable/disable edges
    mutable GameObject* cloneTwin_ = nullptr; // scratch while cloning
    void refreshActive();
};

/// Creates and frees objects; the slot table owns nothing, the scene or prefab library does.
class ObjectFactory {
  public:
    static std::unique_ptr<GameObject> create(ObjectContext& context, std::string name);
    /// Deep copy outside any scene: objects in depth-first order, the root first. References inside
    /// the copied tree point at the copy's own parts.
    static std::vector<std::unique_ptr<GameObject>> cloneTree(const GameObject& original);
    /// Attaches a component made by the loader (type known, not yet in a scene).
    static Component* attach(GameObject& o, std::unique_ptr<Component> c, const TypeInfo& type);
};

} // namespace sb

#include "platform/engine/Component.h"
#include "platform/engine/Registry.h"

namespace sb {
template <class T> T* GameObject::addComponent() {
    return static_cast<T*>(attachComponent(std::make_unique<T>()));
}
/// The name of the template `object` was cloned from ("Pistol(Clone)" came from "Pistol"), or
/// nullopt when it is no clone. Ask this instead of comparing a name with its suffix.
std::optional<std::string_view> templateNameOf(const GameObject& object);

} // namespace sb
