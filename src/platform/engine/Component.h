#pragma once
// Base class of every behaviour attached to a scene object, with the hooks the engine calls.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

namespace sb {

class GameObject;
class Scene;
class Engine;
class Collider2D;
class Rigidbody2D;
struct TypeInfo;
template <class T> class TypeBuilder;

/// What a solid contact tells the two components involved. Pointers are valid during the call only.
struct Contact {
    Collider2D* self = nullptr;       ///< this object's collider
    Collider2D* other = nullptr;      ///< the other collider
    Rigidbody2D* otherBody = nullptr; ///< the other collider's body (may be nullptr)
    GameObject* otherObject = nullptr;
    int pointCount = 0;
    Vec2 points[2];                 ///< world contact points
    Vec2 normal;                    ///< world normal, pointing from self to other
    Vec2 velocity;                  ///< self body's linear velocity at the step, units/s
    Vec2 otherVelocity;             ///< other body's linear velocity at the step, units/s
    Vec2 relativeVelocity;          ///< otherVelocity - velocity
    float angularVelocity = 0;      ///< self body's angular velocity at the step, degrees/s, CCW positive
    float otherAngularVelocity = 0; ///< other body's angular velocity at the step, degrees/s
};

class Component {
  public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& gameObject() const { return *object_; }
    /// The scene of the owning object; components only run while their object is in a scene.
    Scene& scene() const;
    Engine& engine() const;
    const TypeInfo& type() const { return *type_; }

    /// The component's own enabled flag (disabled components get no per-frame step or events).
    bool enabled() const { return enabled_; }
    void setEnabled(bool e);
    bool isActiveAndEnabled() const;

    /// Starts a timed routine owned by this component. Its first part runs at once, up to its first
    /// wait; it is resumed at the start of a frame and ends when this component is destroyed or its
    /// object is deactivated (disabling the component alone does not end it). Refused, with a log
    /// line, while the object is inactive; silently once destruction of either was requested.
    void startRoutine(Routine routine);

    // Lifecycle hooks, in the order the engine calls them.
    /// Once, when the object is first active in a scene (all fields already set).
    virtual void awake() {}
    /// Each time the component becomes active and enabled.
    virtual void onEnable() {}
    virtual void onDisable() {}
    /// Once, before the first per-frame step.
    virtual void start() {}
    /// Every frame while active and enabled; dt is the frame's duration in seconds.
    virtual void update(float dt) { (void)dt; }
    /// When the object (or this component) is destroyed, at the end of the frame.
    virtual void onDestroy() {}
    /// The app goes to the background or loses focus (true) and comes back (false): after true it
    /// may be ended without another word, so anything owed to the player is saved now.
    virtual void onApplicationPause(bool paused) { (void)paused; }
    /// Once, when the app quits, before the scene is torn down (settings still work).
    virtual void onApplicationQuit() {}
    /// When another scene replaces this one, before this one is torn down.
    virtual void onSceneLeave() {}

    // Physics and pointer events, delivered on the main thread after the physics step.
    virtual void onContactBegin(const Contact& c) { (void)c; }
    virtual void onOverlapBegin(Collider2D& other) { (void)other; }
    virtual void onOverlapStay(Collider2D& other) { (void)other; }
    virtual void onPointerEnter() {}
    virtual void onPointerExit() {}

    /// The object's transform was set by code (not by the physics step).
    virtual void onTransformChanged() {}

    /// Called by the loader once fields are set: report content problems (one sentence each) that the
    /// field types alone cannot catch, such as an animation event naming a missing handler. Each is
    /// reported with the file and the component's JSON path; begin it with the field at fault.
    virtual void validate(std::vector<std::string>& problems) const { (void)problems; }

    /// True once awake() ran.
    bool awoken() const { return awoken_; }
    bool started() const { return started_; }

  private:
    friend class GameObject;
    friend class Scene;
    friend class Registry;
    friend class ObjectFactory;
    friend class ObjectRef;
    friend class ComponentRef;
    friend struct FileBuilder;
    friend class RoutineScheduler;
    friend RoutinePool* detail::routinePoolOf(const Component& c);
    GameObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    uint32_t slot_ = 0;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false; // onEnable ran and onDisable has not yet
    bool destroyed_ = false;
    int32_t updateIndex_ = -1;               // position in the scene's per-frame list
    uint32_t routineCount_ = 0;              // pending routines, so most ends need no search
    mutable Component* cloneTwin_ = nullptr; // scratch while cloning
};

} // namespace sb
