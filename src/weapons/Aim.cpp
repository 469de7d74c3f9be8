/*
 * Turns an item toward a target point and carries out a hand tool's blow on a figure part.
 * aimAtFigure passes the held test, finds the figure's body through Display and leaves the turning
 * to aimAt, which reads the row of kAimRules for the item's kind. toolHit uses the same held test
 * before it takes health, pushes the part and plays the sound. Nothing is kept here between calls:
 * the angle and direction live in the caller's variables.
 */
#include "weapons/Aim.h"

#include <cmath>

#include "core/Display.h"
#include "core/Holdable.h"
#include "figure/Stick.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace stickbox {

using namespace sb;

namespace {
constexpr float kDegreesPerRadian = 57.29578f;
} // namespace

bool heldByPointer(const GameObject& item) {
    const Holdable* hold = Holdable::of(item);
    return hold && hold->held();
}

void aimAt(GameObject& item, Vec3 target, AimKind kind, float& rot_z, Vec3& diff) {
    const AimRule& rule = kAimRules[int(kind)];
    diff = (target - item.position()).normalized();
    // atan2(0, 0) is 0, so an item right on the body aims along its axis.
    rot_z = std::atan2(diff.y, diff.x) * kDegreesPerRadian;
    // With the target straight to the left rot_z is 180; Pegla's offset of 90 makes the angle 270,
    // which points its -y axis left.
    item.setEulerAngles({0, 0, rot_z + rule.offset});
    if (rule.mirror == AimMirror::None) return;
    // Exactly -90 and 90 count as facing right.
    const bool left = rot_z < -90 || rot_z > 90;
    const Vec3 s = item.localScale();
    // The sign goes on the absolute value, so repeating this every frame sets the facing and
    // doesn't toggle it.
    const float sx = rule.mirror == AimMirror::X ? (left ? -std::fabs(s.x) : std::fabs(s.x)) : s.x;
    const float sy = rule.mirror == AimMirror::Y ? (left ? -std::fabs(s.y) : std::fabs(s.y)) : s.y;
    item.setLocalScale({sx, sy, 0});
}

void aimAtFigure(Component& self, AimKind kind, float& rot_z, Vec3& diff) {
    GameObject& item = self.gameObject();
    if (!heldByPointer(item)) return;
    Display* d = Display::of(self.scene());
    GameObject* body = d ? d->stickBody.get() : nullptr;
    if (!body) return;
    aimAt(item, body->position(), kind, rot_z, diff);
}

void pushFrom(Rigidbody2D& body, Vec3 from, Vec3 to, float factor) {
    // The vector is normalized before depth is dropped, so a depth gap weakens the push: a gap of
    // (3, 0, 4) leaves 0.6 of the full force, along x.
    const Vec3 f = (to - from).normalized() * (factor * kWeaponPushScale);
    body.addForce(f.xy());
}

bool toolHit(Component& self, const Contact& c, int minus) {
    GameObject* touched = c.otherObject;
    // Only parts a tap punches; a dropped or falling tool hurts nobody.
    if (!touched || !touched->compareTag("stick") || !heldByPointer(self.gameObject())) return false;
    GameObject* root = touched->parent();
    Stick* stick = root ? root->getComponent<Stick>() : nullptr;
    auto* body = touched->getComponent<Rigidbody2D>();
    if (!stick || !body) return false;
    const Vec2 at = c.pointCount > 0 ? c.points[0] : touched->position().xy();
    stick->minusHealth(minus, false, at);
    pushFrom(*body, self.gameObject().position(), touched->position(), kToolPush);
    if (auto* audio = self.gameObject().getComponent<AudioSource>()) audio->play();
    return true;
}

void validateTool(const GameObject& tool, bool needsSound, std::vector<std::string>& problems) {
    bool solid = false;
    for (const Collider2D* c : tool.getComponents<Collider2D>())
        solid |= !c->isTrigger;
    if (!solid) problems.push_back("needs a solid (non-trigger) collider on its object to make contacts");
    if (!Holdable::of(tool)) problems.push_back("needs a StickPress: it acts only while held");
    if (needsSound && !tool.getComponent<AudioSource>())
        problems.push_back("needs an AudioSource with its hit sound");
}

} // namespace stickbox
