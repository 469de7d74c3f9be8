#pragma once
// The Box2D world of one scene, with the fixed-step clock and the event queue.
//
// Each step: pending dragTo pulls and movePosition velocities are set, fast bodies are swept (see
// ContinuousPolicy), the world steps 1/60 s (8 velocity and up to 8 position iterations, gravity
// from the scene), still groups are put to sleep (the settle rule), every moving body's pose is
// written back to its object, and then the step's events are delivered on the main thread, never
// from inside Box2D:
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
#include "platform/physics/PairMap.h"

class b2World;
class b2Body;
class b2Contact;
class b2Fixture;

namespace sb {

class Collider2D;
class Rigidbody2D;

/// How fast bodies are kept from passing through others between two steps.
enum class ContinuousPolicy {
    /// Box2D's own time of impact for every moving body against the static world, every step. It
    /// rescans the contact list per event (most of a crowded step) and moves bodies back after the
    /// joints were solved, which tears jointed figures apart.
    Everything,
    /// The default. Bodies without hinges that could cross something in one step (faster than half
    /// their own thickness per step, or marked `bullet`) are swept before the step against every
    /// body, moving ones included, and slowed for that step to stop where they would touch; the
    /// speed they lost is given back after the step, so the impact happens at full speed in the
    /// next one. Hinged bodies (the figure) rely on the boundaries being thicker than Box2D's
    /// largest step (see kMaxTravelPerStep).
    FastBodies,
};

class PhysicsWorld : public SceneExtension {
  public:
    static constexpr float kStep = 1.0f / 60.0f; ///< seconds per physics step
    static constexpr int kMaxStepsPerFrame = 5;  ///< a slow frame drops the time beyond this
    static constexpr int kVelocityIterations = 8;
    /// Position iterations stop early once everything fits, so a resting world pays for one; a
    /// figure whipped about needs the rest to keep its joints closed.
    static constexpr int kPositionIterations = 8;
    /// While a crowd flies (more than kCrowdBodies bodies faster than kCrowdSpeed: a heap thrown by
    /// a blast, a pile poured in) and nothing is held, kCrowdPositionIterations. In a C4 among 800
    /// items the heap's touching points then lie 0.021 units deep on average (0.020 with eight) and
    /// the figure's joints at most 0.008 units apart (0.003), a third of a pixel at 720p; a finger on
    /// a body brings every iteration back for the whip. A thrown heap of 2,000 steps about 0.8 ms
    /// sooner.
    static constexpr int kCrowdPositionIterations = 4;
    static constexpr int kCrowdBodies = 500;
    static constexpr float kCrowdSpeed = 1.0f; ///< units/s
    /// Position iterations of the last step.
    int positionIterations() const { return positionIterations_; }
    bool crowdIterations() const { return crowdIterations_; }
    void setCrowdIterations(bool on) { crowdIterations_ = on; }
    /// dragTo: the pull's stiffness (Hz), damping ratio and force limit (acceleration of the held
    /// body alone, units/s², times its mass). Stiff enough to follow a finger within a few frames;
    /// limited so that a light limb cannot be pulled harder than the joints behind it hold.
    static constexpr float kDragFrequency = 20.0f;
    static constexpr float kDragDampingRatio = 0.7f;
    static constexpr float kDragAcceleration = 2000.0f;
    /// The farthest any body moves in one step (Box2D caps it), units: world boundaries at least
    /// twice as thick as this hold everything, swept or not.
    static constexpr float kMaxTravelPerStep = 2.0f;

    /// The settle rule: Box2D puts a pile to sleep only when every body in it has stayed under
    /// 0.01 units/s for half a second, and in a pile of a thousand one always trembles faster, so
    /// the pile is solved every step for good. Here a body is still while it lies among others
    /// (near enough to something for Box2D to hold a contact), its velocity carried it less than
    /// kSettleDrift and turned it less than kSettleTurn over about the last kSettleTime, and it
    /// moves no faster than kSettleCreep and spins no faster than kSettleCreepSpin; a group of
    /// touching or jointed bodies none of which is held or moving faster (those not yet still for
    /// kSettleTime: faster than kSettleSpeed or kSettleSpin), and all but one in fifty of which
    /// have been still for kSettleTime, is put to sleep. Box2D wakes the whole group again when
    /// anything touches, pushes or moves one of it, and a woken body counts afresh. What Box2D's
    /// position correction does to a pile pressed together (overlaps pushed apart a little every
    /// step) is left out of the drift: it goes on for tens of seconds and carries nothing anywhere,
    /// and counting it kept a fresh heap of 250 items awake for 20 s.
    static constexpr float kSettleSpeed = 0.2f;     ///< units/s
    static constexpr float kSettleSpin = 0.5f;      ///< radians/s
    static constexpr float kSettleCreep = 0.5f;     ///< units/s
    static constexpr float kSettleCreepSpin = 1.0f; ///< radians/s
    static constexpr float kSettleDrift = 0.15f;    ///< units
    static constexpr float kSettleTurn = 0.3f;      ///< radians
    static constexpr float kSettleTime = 1.0f;      ///< seconds
    static constexpr int kSettleEvery = 10;         ///< steps between looks for groups to put to sleep
    bool settleRule() const { return settleRule_; }
    void setSettleRule(bool on) { settleRule_ = on; }

    /// Fitted boxes. Box2D finds pairs by boxes around each shape, grown by a margin (0.1 units) and,
    /// when the body leaves its box, stretched four steps ahead of its motion; a box is kept until it
    /// no longer holds its shape or is more than 0.4 units larger than that would make it. A heap
    /// thrown by a blast then holds a pair for every two such boxes that overlap, ten of them for
    /// every two shapes that touch, and pays for them every step (finding them, updating them,
    /// walking them to build islands). With fitted boxes every moving body's box is set before the
    /// step to hold its shape now and a step ahead (where it goes if nothing touches it), Box2D's
    /// margin around: a body that flies on as foreseen stays inside its box, and one that is
    /// stopped loses the box it no longer needs (held while no more than kFitSlack larger). What
    /// touches is found as before (every box holds its shape at all times); only pairs that could not
    /// touch in the step are left out. On by default.
    static constexpr float kFitSlack = 0.15f; ///< units a fitted box may grow past its path and margin
    bool fittedBoxes() const { return fittedBoxes_; }
    void setFittedBoxes(bool on) { fittedBoxes_ = on; }

    ContinuousPolicy continuousPolicy() const { return continuous_; }
    void setContinuousPolicy(ContinuousPolicy p) { continuous_ = p; }
    /// Bodies slowed by the sweep since the scene began (for benchmarks and tests).
    uint64_t sweptCount() const { return swept_; }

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
    void queueDrag(Rigidbody2D* rb);
    void endDrag(Rigidbody2D* rb);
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
    void applyDrags();
    void sweepFastBodies();
    void fitBoxes();
    int positionIterationsNow();
    void restoreSwept();
    void settle();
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
    std::vector<Rigidbody2D*> drags_; // bodies with a pull; each takes itself out when destroyed
    ContinuousPolicy continuous_ = ContinuousPolicy::FastBodies;
    uint64_t swept_ = 0;
    bool settleRule_ = true;
    bool fittedBoxes_ = true;
    int positionIterations_ = kPositionIterations;
    bool crowdIterations_ = true;
    struct Slowed {
        b2Body* body;
        Vec2 lost; // velocity taken away for the step, units/s
    };
    std::vector<Slowed> slowed_;
    struct Fast {
        b2Body* body;
        Vec2 lower, upper; // its shapes' box before the step
        float travel;
    };
    std::vector<Fast> fastScratch_; // bodies to sweep in this step
    std::vector<b2Fixture*> sweepScratch_;
    std::vector<b2Body*> touchingScratch_;
    std::vector<b2Body*> groupScratch_;
    uint64_t settleMark_ = 0;
    int nestedBodies_ = 0;
    std::vector<Rigidbody2D*> syncScratch_;

    std::vector<BeginEvent> begins_;
    std::vector<Pair> pairs_;         // trigger overlaps, in the order they began
    PairMap<size_t> pairIndex_;       // key → index in pairs_
    PairMap<int> solidCounts_;        // touching fixture pairs per solid collider pair
    std::vector<uint64_t> zeroed_;    // keys whose count fell to 0 this step
    std::vector<Component*> targets_; // scratch for delivery
};

} // namespace sb
