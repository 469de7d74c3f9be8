#pragma once
// What the impact objects (Heavy, Wall, Ventilator) share: which touched objects are figure parts,
// and the push that throws a struck part.
#include <span>
#include <string_view>

#include "platform/engine/Math.h"
#include "weapons/PushScale.h"

namespace sb {
class GameObject;
class Rigidbody2D;
} // namespace sb

namespace stickbox {

class Stick;

/// Tags of the body parts that heavy objects and walls hurt, in the order they are tested.
inline constexpr std::string_view kBluntTags[] = {"telo1", "stick", "glava"};
/// The fan hurts only the parts that a tap punches.
inline constexpr std::string_view kFanTags[] = {"stick"};

/// A struck figure part: its figure's health and its own body, both present; otherwise nothing.
struct StruckPart {
    Stick* stick = nullptr;
    sb::Rigidbody2D* body = nullptr;
    explicit operator bool() const { return stick && body; }
};

/// Whether the object's tag is one of `tags`.
bool hasTag(const sb::GameObject& o, std::span<const std::string_view> tags);
/// The Stick of the touched object's parent and the touched object's body, when it has both.
StruckPart struckPart(sb::GameObject& touched);

/// Adds a push for one physics step (force mode, not an impulse): the unit vector from `from` to
/// `to` in three components (none for a gap of 0.00001 or less) times `factor`, depth dropped,
/// scaled by kPushScale.
void pushAway(sb::Rigidbody2D& body, sb::Vec3 from, sb::Vec3 to, float factor);
/// Adds a horizontal push of `factor` (scaled by kPushScale) for one physics step.
void pushSideways(sb::Rigidbody2D& body, float factor);

/// Where a contact landed, for the blood spray: the first contact point, or the part's position.
sb::Vec2 hitPointOf(int pointCount, const sb::Vec2* points, const sb::GameObject& touched);

} // namespace stickbox
