#pragma once
// A hinge (Box2D revolute joint) between the Rigidbody2D on this object and `connectedBody`, or a
// fixed point in the world when `connectedBody` is none.
//
// The joint angle is this body's rotation minus the connected body's rotation, in degrees, counted
// from the pose the two had when the joint was first made (a clone counts from the template's pose):
// with limits on it stays within [lowerAngle, upperAngle]. Destroying the component (or disabling
// it) removes the joint; destroying the connected body removes it too, and it does not come back
// pinned to the world.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"

class b2Joint;

namespace sb {

class Rigidbody2D;
class PhysicsWorld;

class HingeJoint2D : public Component {
  public:
    /// Declares the reflected fields (scene files, clones, state dumps).
    static void reflect(TypeBuilder<HingeJoint2D>& t);
    Ref<Rigidbody2D> connectedBody;
    /// The pivot in this object's local space.
    Vec2 anchor;
    /// The pivot in the connected object's local space (the world when there is no connected body).
    Vec2 connectedAnchor;
    /// Work out `connectedAnchor` from `anchor` when the joint is made (and write it back).
    bool autoConfigureConnectedAnchor = true;
    bool useLimits = false;
    float lowerAngle = 0; ///< degrees
    float upperAngle = 0; ///< degrees
    /// Torque (N·m) that resists turning; 0 turns freely.
    float friction = 0;
    /// Let the two bodies collide with each other.
    bool enableCollision = false;

    ~HingeJoint2D() override;

    /// Current joint angle in degrees (see above); 0 when there is no joint.
    float jointAngle() const;
    /// How far apart the pivot points on the two bodies are now, in units: about 0 while the joint
    /// holds; a joint pulled apart shows here. 0 when there is no joint.
    float gap() const;
    /// The joint exists in the world now.
    bool connected() const { return joint_ != nullptr; }
    /// Remakes the joint after fields were changed by code.
    void refresh();

    void validate(std::vector<std::string>& problems) const override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    friend class Rigidbody2D;
    void create();
    void destroyJoint();
    void bodyGone(Rigidbody2D* rb);

    b2Joint* joint_ = nullptr;
    PhysicsWorld* world_ = nullptr;
    Rigidbody2D* own_ = nullptr;
    Rigidbody2D* other_ = nullptr;
    bool configured_ = false;  // reference angle and anchors fixed at the first creation
    float referenceAngle_ = 0; // radians
    Vec2 localAnchorOwn_, localAnchorOther_;
    bool lostConnected_ = false; // the connected body was destroyed
    bool gone_ = false;
};

} // namespace sb
