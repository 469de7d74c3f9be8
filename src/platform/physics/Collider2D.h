#pragma once
// Base of the four colliders. A collider becomes Box2D fixtures on the body of the nearest
// Rigidbody2D (on its own object or a parent), or on a static body of its own when there is none.
// Shapes are given in the object's local space: offset and size scale with the object's world
// scale (a negative scale mirrors), and the fixtures are rebuilt when the scale or the collider's
// place on its body changes. A disabled collider has no fixtures, so it makes no contacts.
#include <cstdint>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/WorldScale.h"

class b2Body;
class b2Fixture;

namespace sb {

class Rigidbody2D;
class PhysicsWorld;

class Collider2D : public Component {
  public:
    /// The fields every collider shares; each concrete collider's reflect starts with them.
    template <class T> static TypeBuilder<T>& reflectShared(TypeBuilder<T>& b) {
        return b.template field<Vec2>("offset", &Collider2D::offset)
            .range(-kMaxShapeSize, kMaxShapeSize)
            .template field<bool>("isTrigger", &Collider2D::isTrigger)
            .template field<float>("friction", &Collider2D::friction)
            .range(0, kMaxShapeSize)
            .template field<float>("bounciness", &Collider2D::bounciness)
            .range(0, 1)
            .template field<float>("density", &Collider2D::density)
            .range(0, kMaxFileNumber)
            .template field<int>("categoryBits", &Collider2D::categoryBits)
            .range(0, 0xFFFF)
            .template field<int>("maskBits", &Collider2D::maskBits)
            .range(0, 0xFFFF)
            .template field<bool>("ignoreSiblings", &Collider2D::ignoreSiblings)
            .template field<bool>("pointerTarget", &Collider2D::pointerTarget);
    }
    /// Centre of the shape in the object's local space (scaled with the object).
    Vec2 offset;
    /// Sensor: reports overlaps (onOverlapBegin, onOverlapStay), never pushes and weighs nothing.
    bool isTrigger = false;
    float friction = 0.4f;
    /// Restitution, 0 (no bounce) to 1.
    float bounciness = 0;
    /// kg per square unit; gives the body its mass unless the Rigidbody2D sets one. Triggers add
    /// no mass whatever their density.
    float density = 1;
    /// Collision filtering: two colliders touch when each one's category is in the other's mask.
    int categoryBits = 0x0001;
    int maskBits = 0xFFFF;
    /// Colliders under the same root object never touch each other (one negative Box2D group per
    /// root object instance, so two figures still collide).
    bool ignoreSiblings = false;
    /// Triggers only: this trigger takes hover, presses and pointer queries (pointerTargetsAt),
    /// as the trash bin does. Other triggers (flames, smoke, a tesla zone) let the pointer through
    /// to what lies beneath. Solid colliders always take the pointer.
    bool pointerTarget = false;

    ~Collider2D() override;

    /// The Rigidbody2D on this object or the nearest parent, or nullptr.
    Rigidbody2D* attachedRigidbody() const;
    /// Rebuilds the fixtures after fields were changed by code.
    void refresh();
    /// The collider has fixtures in the world now.
    bool hasFixtures() const { return !fixtures_.empty(); }
    const std::vector<b2Fixture*>& fixtures() const { return fixtures_; }
    /// Whether hover, presses and pointer queries see this collider.
    bool takesPointer() const { return !isTrigger || pointerTarget; }
    /// Order of the colliders in their scene's physics world, given when the first collider takes
    /// part in it (every collider of the scene then, in scene order, active or not) and afterwards
    /// when a collider first gets fixtures (clones, components added by code). Queries and events
    /// go in this order. 0 until then.
    uint64_t serial() const { return serial_; }
    /// For queries: true the first time a query with this stamp sees the collider.
    bool markQueried(uint32_t stamp) {
        if (queryStamp_ == stamp) return false;
        queryStamp_ = stamp;
        return true;
    }

    void validate(std::vector<std::string>& problems) const override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void onTransformChanged() override;

    /// Where the collider sits on its body: maps the object's local space to body space.
    struct Placement {
        const GameObject* object;
        Vec2 bodyPos;  ///< world position of the body's frame
        float bodyRot; ///< world rotation of the body's frame, degrees
        Vec2 scale;    ///< the object's lossy scale
        Vec2 toBody(Vec2 local) const;
        /// The larger of |scale.x| and |scale.y|, for radii.
        float radiusScale() const;
    };
    /// Receives a collider's shapes in body space. Polygons must be convex, at most 8 points;
    /// degenerate ones are dropped.
    class ShapeSink {
      public:
        virtual ~ShapeSink() = default;
        virtual void polygon(const Vec2* points, int count) = 0;
        virtual void circle(Vec2 centre, float radius) = 0;
    };

  protected:
    Collider2D();
    /// Emits the collider's shapes, in body space.
    virtual void makeShapes(const Placement& place, ShapeSink& sink) const = 0;

  private:
    friend class Rigidbody2D;
    friend class PhysicsWorld;
    void build();
    void destroyFixtures();
    void releaseOwnBody();
    bool placementChanged() const;
    void rememberPlacement();

    std::vector<b2Fixture*> fixtures_;
    b2Body* body_ = nullptr;           // the body the fixtures are on
    Rigidbody2D* rigidbody_ = nullptr; // its component, or nullptr for an own static body
    b2Body* ownBody_ = nullptr;        // static body of our own when no Rigidbody2D is attached
    PhysicsWorld* world_ = nullptr;
    uint64_t serial_ = 0;
    uint32_t queryStamp_ = 0;
    bool gone_ = false;
    // Where the fixtures were built, to tell a rebuild from a plain move.
    Vec2 builtScale_, builtPos_;
    float builtRot_ = 0;
};

} // namespace sb
