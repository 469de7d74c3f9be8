#pragma once
// A loaded scene: owns its objects, runs their lifecycle, clones templates and destroys objects at
// the end of the frame.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Routine.h"

namespace sb {

class Engine;
class Camera;

/// Per-scene state that an engine area keeps (the physics world, say). Destroyed with the scene,
/// after its objects.
class SceneExtension {
  public:
    virtual ~SceneExtension() = default;
};

class Scene {
  public:
    Scene(Engine* engine, std::string name, int index);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int index() const { return index_; }
    Engine* engine() const { return engine_; }
    /// World gravity in units/s², from the scene file (default −9.81 down).
    Vec2 gravity() const { return gravity_; }
    void setGravity(Vec2 g) { gravity_ = g; }

    /// Makes an empty active object at the scene root.
    GameObject* createObject(std::string name);
    /// Deep-copies a template or scene object: every component field, references inside the copied
    /// tree pointing at the copy's own parts. The copy is named "<name>(Clone)", placed at `position`
    /// with the given world rotation (degrees about z), at the scene root, and keeps the original's
    /// active flag.
    GameObject* instantiate(const GameObject& original, Vec3 position, float rotationZ = 0);
    GameObject* instantiate(const GameObject& original);
    /// Adds objects made outside any scene (by the loader or a clone): takes ownership of all of them,
    /// puts `roots` at the scene root in order, then starts their lifecycle.
    void adopt(std::vector<std::unique_ptr<GameObject>> objects, const std::vector<GameObject*>& roots);

    /// Destroys the object with its children, components and routines at the end of the frame, or
    /// `delay` seconds later.
    void destroy(GameObject* object, float delay = 0);
    /// Destroys one component of an object of this scene at the end of the frame (anything else,
    /// such as a part of a template, is left alone).
    void destroy(Component* component);

    /// The enabled camera tagged "MainCamera", or nullptr. Constant time.
    Camera* mainCamera() const { return mainCamera_; }

    const std::vector<GameObject*>& roots() const { return roots_; }
    /// Every object in scene order (depth first through roots and children).
    std::vector<GameObject*> allObjects() const;
    /// `@PATH` look-up: a name, or names separated by '/' whose last names match the object and its
    /// parents. The first active match in scene order, or nullptr.
    GameObject* findByPath(std::string_view path, bool activeOnly = true) const;
    GameObject* find(std::string_view name) const;

    /// Seconds of scene time since the scene loaded and frames run.
    double time() const { return time_; }
    uint64_t frame() const { return frame_; }

    RoutineScheduler& routines() { return routines_; }

    /// The scene's extension of type T, or nullptr. Constant time (by type index, no hashing): the
    /// engine areas ask for theirs many times a frame.
    template <class T> T* extension() const {
        const uint32_t i = detail::typeIndex<T>();
        return i < extensions_.size() ? static_cast<T*>(extensions_[i].get()) : nullptr;
    }
    template <class T> T& setExtension(std::unique_ptr<T> e) {
        T& ref = *e;
        const uint32_t i = detail::typeIndex<T>();
        if (i >= extensions_.size()) extensions_.resize(i + 1);
        extensions_[i] = std::move(e);
        return ref;
    }

    // The frame phases, called by the engine's loop in this order.
    void beginFrame(float dt);
    /// Resumes the routines that are due, before anything else of the frame.
    void runRoutines();
    /// Runs start() of every component that became active since, before physics and per-frame steps.
    void runStarts();
    void runUpdates(float dt);
    void flushDestroyed(float dt);

    /// Number of live objects, templates excluded.
    size_t objectCount() const { return objects_.size(); }

    // Hooks for GameObject and Component.
    void componentActivated(Component* c);
    void componentDeactivated(Component* c);
    void registerCamera(Camera* c, bool on);

  private:
    friend class GameObject;
    void own(std::unique_ptr<GameObject> o);
    void destroyNow(GameObject* o);
    void addRoot(GameObject* o);
    void removeRoot(GameObject* o);

    Engine* engine_;
    std::string name_;
    int index_;
    double time_ = 0;
    Vec2 gravity_{0, -9.81f};
    uint64_t frame_ = 0;
    std::unordered_map<GameObject*, std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> updateList_; // active components in activation order
    std::vector<ComponentRef> startQueue_;
    struct Delayed {
        ObjectRef object;
        double at;
    };
    std::vector<Delayed> delayed_;
    std::vector<ObjectRef> destroyQueue_;
    std::vector<ComponentRef> destroyComponentQueue_;
    Camera* mainCamera_ = nullptr;
    std::vector<Camera*> cameras_;
    RoutineScheduler routines_;
    std::vector<std::unique_ptr<SceneExtension>> extensions_; // by detail::typeIndex
    bool updateListDirty_ = false;
};

} // namespace sb
