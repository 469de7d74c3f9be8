#pragma once
// What the held weapons share: the aiming step that turns a held gun or hand tool toward the
// figure, the hand tools' hit, and the push with which a hit throws a struck part.
#include <string>
#include <vector>

#include "platform/engine/Math.h"
#include "weapons/PushScale.h"

namespace sb {
class Component;
struct Contact;
class GameObject;
class Rigidbody2D;
} // namespace sb

namespace stickbox {

/// The five aimed items, each a row of the aim table.
enum class AimKind : int { Weapon, Noz, Pegla, Taser, Glove };

/// Which scale component an item flips to stay upright when it faces left.
enum class AimMirror : int { None, Y, X };

struct AimRule {
    /// Degrees added to the aiming angle: picks the item's axis that points at the figure.
    float offset;
    AimMirror mirror;
};

/// Offsets and mirrors of the aimed items, indexed by AimKind.
inline constexpr AimRule kAimRules[] = {
    {0, AimMirror::Y},      // Weapon: +x at the figure, y flipped on the left
    {0, AimMirror::None},   // Noz: +x
    {90, AimMirror::X},     // Pegla: -y, x flipped
    {-90, AimMirror::None}, // Taser: +y
    {-90, AimMirror::X},    // Glove: +y, x flipped
};

/// The item's own StickPress reports that the pointer holds it.
bool heldByPointer(const sb::GameObject& item);

/// One frame of aiming for `self`'s object: while it is held and the scene's Display has a figure
/// body, turns the object so that its `kind` axis points at that body and flips its scale upright
/// on the left side. Writes the direction and angle (degrees, -180..180, before the offset) to
/// `diff` and `rot_z`; does nothing at all otherwise. Main thread, per-frame step.
void aimAtFigure(sb::Component& self, AimKind kind, float& rot_z, sb::Vec3& diff);

/// The same step with the target given: the angle and scale it sets, without the held test.
void aimAt(sb::GameObject& item, sb::Vec3 target, AimKind kind, float& rot_z, sb::Vec3& diff);

/// Adds a push for the next physics step (force mode, not an impulse): the unit vector from `from`
/// to `to` in three components (none for a gap of 0.00001 or less) times `factor` and
/// kWeaponPushScale, depth dropped.
void pushFrom(sb::Rigidbody2D& body, sb::Vec3 from, sb::Vec3 to, float factor);

/// The push of a hand tool's hit, before kWeaponPushScale.
inline constexpr float kToolPush = 10000;

/// A hand tool's hit at the beginning of a solid contact: when `self`'s object is held and the other
/// object is a figure part tagged "stick" with a body and a Stick on its parent, takes `minus` off
/// (no punch sound), pushes the part away from the tool and plays the tool's first AudioSource.
/// Returns whether it hit (the push and sound come whatever the figure took).
bool toolHit(sb::Component& self, const sb::Contact& c, int minus);

/// Content checks of a hand tool: a solid collider to make contacts and, when it hits, a sound.
void validateTool(const sb::GameObject& tool, bool needsSound, std::vector<std::string>& problems);

} // namespace stickbox
