#pragma once
// The Box2D world of one scene, with the fixed-step clock and the event queue.
//
// Each step: pending movePosition velocities are set, the world steps 1/60 s (8 velocity and 3
// position iterations, gravity from the scene), every moving body's pose is written back to its
// object, and then the step's events are delivered on the main thread, never from inside Box2D:
//   1. onContactBegin for solid contacts that began, and onOverlapBegin for trigger overlaps that
//      began, in the order of the colliders' creation (the older collider's pair first; within a
//      pair the older collider's side first);
//   2. onOverlapStay for every collider that overlaps a trigger after the step (the step an overlap
//      begins included), in the order the overlaps began.
// Each event goes to every enabled component of the collider's object and, when the collider sits
// on a parent's body, of the body's object too; both sides of a pair get it. In a Contact,
// `otherObject` is the object of the other collider's body (the collider's own object when it has
// no Rigidbody2D), the velocities are those the bodies had when the contact began in the step
// (before the impact was resolved), and the normal points from `self` to `other`. A handler may destroy
// objects, disable colliders or clone templates: an event whose object (on either side) is pending
// destruction, or whose collider (either side) was disabled, is dropped from then on.
//
// A collider whose fixtures are rebuilt between two steps (its object was scaled or mirrored, it
// moved on its body, code called refresh) keeps its contacts and overlaps: a pair that touched
// before the rebuild and touches again at the next step begins nothing new.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Scene.h"

class b2World;
class b2Body;
class b2Contact;

namespace sb {

class Collider2D;
class Rigidbody2D;

class PhysicsWorld : public SceneExtension {
  public:
    static constexpr float kStep = 1.0f / 60.0f; ///< seconds per physics step
    static constexpr int kMaxStepsPerFrame = 5;  ///< a slow frame drops the time beyond this
    static constexpr int kVelocityIterations = 8;
    static constexpr int kPositionIterations = 3;

    /// The world of the scene, made on first use.
    static PhysicsWorld* of(Scene& scene);
    explicit PhysicsWorld(Scene& scene);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Scene& scene() const { return scene_; }
    b2World& world() { return *world_; }

    /// Adds a frame's time and runs the fixed steps it pays for (at most kMaxStepsPerFrame).
    void advance(float dt);
    /// Runs one fixed step with its events.
    void step();
    /// Steps run since the scene began.
    uint64_t stepCount() const { return steps_; }
    /// Seconds of frame time not yet stepped.
    double pending() const { return accumulator_; }

    // Engine-internal: used by the physics components.
    b2Body* groundBody() const { return ground_; }
    int16_t groupFor(const GameObject& root);
    void queueMove(Rigidbody2D* rb);
    void bodyCreated(Rigidbody2D* rb);
    void bodyDestroyed(Rigidbody2D* rb);
    uint32_t nextQueryStamp() { return ++queryStamp_; }
    /// Gives the collider its serial (Collider2D::serial) if it has none yet.
    void number(Collider2D& c);
    /// Wakes the bodies whose fixtures overlap the static body's fixtures: a sleeping body would
    /// not notice a static collider that was moved or rebuilt onto it.
    void wakeAround(b2Body* staticBody);

  private:
    friend class ContactRecorder;
    struct BeginEvent {
        bool trigger;
        Collider2D* a; // older collider
        Collider2D* b;
        ComponentRef refA, refB;
        int pointCount;
        Vec2 points[2];
        Vec2 normal; // from a to b
        Vec2 velA, velB;
        float spinA, spinB; // degrees/s
    };
    struct Pair {
        Collider2D* trigger;
        Collider2D* other;
        ComponentRef refTrigger, refOther;
        uint64_t key;
        int fixtures; // touching fixture pairs
    };
    void beginContact(b2Contact* c);
    void endContact(b2Contact* c);
    void applyMoves();
    void writePoses();
    void sweepPairs();
    void deliver();
    template <class F> bool deliverSide(Collider2D* self, Collider2D* other, F&& call);
    bool live(const Collider2D* c) const;

    Scene& scene_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<class ContactRecorder> recorder_;
    b2Body* ground_ = nullptr;
    double accumulator_ = 0;
    uint64_t steps_ = 0;
    uint32_t queryStamp_ = 0;
    uint64_t nextSerial_ = 0;
    bool sceneNumbered_ = false;
    int16_t nextGroup_ = 0;
    bool groupsWrapped_ = false;
    std::unordered_map<const GameObject*, std::pair<ObjectRef, int16_t>> groups_;
    std::vector<Ref<Rigidbody2D>> moves_;
    int nestedBodies_ = 0;
    std::vector<Rigidbody2D*> syncScratch_;

    std::vector<BeginEvent> begins_;
    std::vector<Pair> pairs_;                        // trigger overlaps, in the order they began
    std::unordered_map<uint64_t, size_t> pairIndex_; // key → index in pairs_
    std::unordered_map<uint64_t, int> solidCounts_;  // touching fixture pairs per solid collider pair
    std::vector<uint64_t> zeroed_;                   // keys whose count fell to 0 this step
    std::vector<Component*> targets_;                // scratch for delivery
};

} // namespace sb
