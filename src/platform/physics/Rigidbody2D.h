#pragma once
// A rigid body on Box2D. The body is made when the object first becomes active in a scene (or
// earlier, when a joint or collider needs it), disabled while the object is inactive and destroyed
// with the component. Colliders on this object and on children without a body of their own are
// its fixtures. Velocities, forces, move targets and transforms that are not finite are refused
// with a log line: one NaN would spread through the whole Box2D world.
#include <vector>

#include "platform/engine/Component.h"

class b2Body;
class b2Joint;

namespace sb {

class Collider2D;
class HingeJoint2D;
class PhysicsWorld;

enum class BodyType : int { Dynamic, Kinematic, Static };

class Rigidbody2D : public Component {
  public:
    /// Declares the reflected fields (scene files, clones, state dumps).
    static void reflect(TypeBuilder<Rigidbody2D>& t);

    // Creation values, as Box2D's body definition: the scene file (or the original of a clone)
    // sets them and the body is made with them. They are private so that nobody writes one on a
    // live body and believes it took effect: the setters below act at once, on a live body or
    // before it is made, and keep the value so that a clone carries it.

    BodyType bodyType() const { return bodyType_; }
    /// Multiplies the scene's gravity for this body; 0 floats.
    float gravityScale() const { return gravityScale_; }
    /// Per second; slows the linear velocity.
    float linearDamping() const { return linearDamping_; }
    /// Per second; slows the turning.
    float angularDamping() const { return angularDamping_; }
    /// Swept before every step in which it moves, even when hinged or slow for its size (see
    /// ContinuousPolicy); under ContinuousPolicy::Everything, Box2D's time of impact against other
    /// moving bodies too. Fast unhinged bodies are swept without it.
    bool isBullet() const { return bullet_; }
    bool hasFixedRotation() const { return fixedRotation_; }

    void setBodyType(BodyType t);
    void setGravityScale(float s);
    /// Kilograms; 0 takes the mass from the solid colliders' density and area.
    void setMass(float kg);
    void setLinearDamping(float perSecond);
    void setAngularDamping(float perSecond);
    void setBullet(bool b);
    void setFixedRotation(bool f);

    ~Rigidbody2D() override;

    /// World position of the body's origin (the object's position), units.
    Vec2 position() const;
    /// World rotation in degrees, counter-clockwise; not wrapped.
    float rotation() const;
    /// Linear velocity, units/s.
    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    /// Angular velocity in degrees/s, counter-clockwise positive.
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    /// Adds a force (newtons, at the centre of mass) for the next physics step only: the ordinary
    /// force mode, Δv = force / mass × 1/60 s. Several calls before a step add up.
    void addForce(Vec2 force);
    /// Moves the body so that it reaches `target` at the next physics step. For that step the linear
    /// velocity becomes what carries it there (gravity, damping and pending forces are allowed
    /// for), so after the step the body moves at (target − start) / step: when the caller stops
    /// calling, the body flies on with that velocity. It never teleports. Contacts and joints may
    /// still stop it short. The rotation is not touched. Static bodies are set in place instead. A
    /// target that is not finite is refused with a log line (it would poison the Box2D world).
    void movePosition(Vec2 target);
    /// Pulls the body toward `target` (world units) at the next step, the way a held object follows a
    /// finger: a stiff spring on the body's origin whose force is limited by the mass of the body and
    /// of everything jointed to it, so that a light limb is never yanked out of its joints and a
    /// shake cannot fling a figure faster than a throw. Call it every frame while held; the pull
    /// ends at the first step that had no call, and the body flies on with its speed. The rotation
    /// is left free. Static and kinematic bodies are moved as by movePosition. A target that is not
    /// finite is refused with a log line.
    void dragTo(Vec2 target);
    /// Being pulled by dragTo now.
    bool dragged() const { return drag_ != nullptr; }
    /// Mass in kilograms as the body has it now (the one set, or from the solid colliders; triggers
    /// weigh nothing).
    float getMass() const;

    /// The Box2D body, made on first need; nullptr outside a scene. Engine code only.
    b2Body* body();
    b2Body* existingBody() const { return body_; }

    // Lifecycle.
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void onTransformChanged() override;

  private:
    friend class Collider2D;
    friend class HingeJoint2D;
    friend class PhysicsWorld;
    bool canHaveBody() const;
    void createBody();
    void destroyBody();
    void refreshMass();
    void syncFromObject();
    bool finiteOrLogged(const char* what, Vec2 v) const;

    // Creation values (reflected under the names without the underscore).
    BodyType bodyType_ = BodyType::Dynamic;
    float mass_ = 0;
    float gravityScale_ = 1;
    float linearDamping_ = 0;
    float angularDamping_ = 0.05f;
    bool bullet_ = false;
    bool fixedRotation_ = false;

    b2Body* body_ = nullptr;
    PhysicsWorld* world_ = nullptr;
    bool gone_ = false;        // onDestroy ran
    int depth_ = 0;            // bodies above this one in the hierarchy (pose write-back order)
    bool syncedAwake_ = false; // was awake at the last pose write-back
    // PhysicsWorld::settle: seconds it has barely moved, how far, and whether the rule put
    // it to sleep.
    float stillFor_ = 0;
    Vec2 stillDrift_;     // how far its velocity carried it over about the last second
    float stillTurn_ = 0; // and turned it, radians
    bool settled_ = false;
    float calmFor_ = 0;       // seconds it has moved no faster than the creep speed
    uint64_t settleMark_ = 0; // PhysicsWorld::settle's last look at its group
    // dragTo: the pull (a Box2D mouse joint) and the step the last call asked for.
    b2Joint* drag_ = nullptr;
    Vec2 dragTarget_;
    uint64_t dragStep_ = 0;
    // movePosition and addForce bookkeeping for the next step.
    bool moveQueued_ = false;
    Vec2 moveTarget_;
    Vec2 pendingForce_;
    uint64_t forceStep_ = 0;
    std::vector<Collider2D*> colliders_; // colliders whose fixtures are on this body
    std::vector<HingeJoint2D*> joints_;  // joints that use this body, as own or connected body
};

} // namespace sb
