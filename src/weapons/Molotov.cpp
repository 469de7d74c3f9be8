#include "weapons/Molotov.h"

#include <cmath>

#include "core/Display.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsQueries.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"

namespace stickbox {

using namespace sb;

void Molotov::onContactBegin(const Contact& c) {
    if (!c.otherObject || !c.otherObject->compareTag("stick")) return;
    // Several contacts of one step arrive after it: once broken, its colliders are off.
    if (c.self && !c.self->enabled()) return;
    // Sideways speed counts rounded half to even (8.5 is 8); vertical speed as it is.
    const bool fast =
        std::nearbyint(std::fabs(c.velocity.x)) > kBreakSpeed || std::fabs(c.velocity.y) > kBreakSpeed;
    if (!fast) return;
    shatter();
    setFlames(c.pointCount > 0 ? c.points[0] : gameObject().position().xy());
    scene().destroy(&gameObject(), kRemoveAfter);
}

void Molotov::shatter() {
    GameObject& o = gameObject();
    if (auto* audio = o.getComponent<AudioSource>()) audio->play();
    if (auto* sprite = o.getComponent<SpriteRenderer>()) sprite->setEnabled(false);
    for (int i : kHiddenChildren)
        if (GameObject* ch = o.child(i)) ch->setActive(false);
    for (Collider2D* col : o.getComponents<Collider2D>())
        col->setEnabled(false);
    // Without colliders nothing would hold it up: the invisible bottle waits where it broke
    // rather than falling out of the world.
    if (auto* rb = o.getComponent<Rigidbody2D>()) {
        rb->setGravityScale(0);
        rb->setVelocity({0, 0});
        rb->setAngularVelocity(0);
    }
}

void Molotov::setFlames(Vec2 p) {
    Display* d = Display::of(scene());
    GameObject* flame = d ? d->fireEffect.get() : nullptr;
    if (!flame) return;
    Random& random = engine().random();
    for (int i = 0;; ++i) {
        if (i >= random.range(kFlamesLo, kFlamesHi)) break;
        // Whole-unit offsets, two to the left or below up to one to the right or above.
        const int dx = random.range(-2, 2);
        const int dy = random.range(-2, 2);
        GameObject* clone = scene().instantiate(*flame, {p.x + float(dx), p.y + float(dy), 0});
        clone->setActive(true);
        const float s = random.range(0.8f, 1.4f);
        clone->setLocalScale({s, s, 0});
        // A bottle that breaks low would bury the flames below it in the floor, where nothing can
        // touch them: those stand on the surface instead, the others keep their spread.
        const auto* trigger = clone->getComponent<CircleCollider2D>();
        const Vec2 spot = flameSpot(p, {p.x + float(dx), p.y + float(dy)}, trigger ? trigger->radius * s : 0);
        clone->setPosition({spot.x, spot.y, 0});
        if (i == 0)
            if (auto* audio = clone->getComponent<AudioSource>()) audio->play();
    }
}

Vec2 Molotov::flameSpot(Vec2 contact, Vec2 spot, float radius) {
    if (!insideGround(scene(), spot)) return spot;
    // Down the spot's own column from above the highest spot a flame may have; where that column
    // starts inside ground too (a wall), down the contact's column; the contact itself at worst.
    const float top = contact.y + kAboveFlames;
    Vec2 surface;
    if (firstGroundHit(scene(), {spot.x, top}, spot, surface) ||
        firstGroundHit(scene(), {contact.x, top}, {contact.x, spot.y}, surface))
        return {surface.x, surface.y + radius};
    return contact;
}

void Molotov::validate(std::vector<std::string>& problems) const {
    const GameObject& o = gameObject();
    for (int i : kHiddenChildren)
        if (!o.child(i))
            problems.push_back("child " + std::to_string(i) + " of \"" + o.name() +
                               "\" is missing (hidden when it breaks)");
    if (!o.getComponent<AudioSource>())
        problems.push_back("Molotov needs an AudioSource with the breaking sound");
    if (!o.getComponent<SpriteRenderer>())
        problems.push_back("Molotov needs a SpriteRenderer with the bottle");
}

} // namespace stickbox

void stickbox::Molotov::reflect(sb::TypeBuilder<Molotov>&) {}
