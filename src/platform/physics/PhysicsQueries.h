#pragma once
// Queries on a scene's physics world. They see every enabled collider of an active object,
// triggers included, whatever its category bits; only the pointer query leaves out the triggers
// that do not take the pointer.
#include <vector>

#include "platform/engine/Math.h"
#include "platform/physics/Collider2D.h"

namespace sb {

class Scene;

/// Every collider that overlaps the circle, each once, in creation order: the scene file's order
/// first, then clones in the order they were made (Collider2D::serial).
std::vector<Collider2D*> overlapCircleAll(Scene& scene, Vec2 centre, float radius);

/// Every collider under the world point, topmost first: the collider whose object has the enabled
/// SpriteRenderer with the highest sortingOrder comes first (objects without one count as below
/// every sprite); among equals the object later in scene order comes first.
std::vector<Collider2D*> overlapPointAll(Scene& scene, Vec2 point);

/// What the pointer meets at the world point, in the order of overlapPointAll: the same without the
/// triggers that let the pointer through (Collider2D::takesPointer). Hover and presses use it.
std::vector<Collider2D*> pointerTargetsAt(Scene& scene, Vec2 point);

/// The pointer target nearest to the world point within `radius` (a fingertip's reach), or nullptr:
/// what a finger that lands just beside a thin limb meant. Ties go to the earlier collider.
Collider2D* nearestPointerTarget(Scene& scene, Vec2 point, float radius);

/// Where the segment from `from` to `to` first meets solid ground: a solid (not trigger) collider on
/// a static body, such as the floor and the walls. Movable bodies and triggers are passed through.
/// A segment that starts inside such a collider does not meet it. False when it meets none.
bool firstGroundHit(Scene& scene, Vec2 from, Vec2 to, Vec2& point);

/// Whether the world point lies inside solid ground (as firstGroundHit counts it).
bool insideGround(Scene& scene, Vec2 point);

} // namespace sb
