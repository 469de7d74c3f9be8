/*
 * Turns a part's entry into the zone into damage, a sideways push, up to six short-lived arc
 * sprites and a sound. onOverlapBegin does all of it in one call and stores nothing, so a part
 * that stays inside is not shocked again until it enters anew, while several parts entering
 * together each cost the figure health. arc and bolt clone one template held by Display; when that
 * is missing, the damage and the push still happen.
 */
#include "weapons/Tesla.h"

#include <cmath>

#include "base/SceneIndices.h"
#include "core/Display.h"
#include "figure/Hits.h"
#include "figure/Stick.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "weapons/PushScale.h"

namespace stickbox {

using namespace sb;

namespace {
/// The shock's sideways throw, as a force for one step.
constexpr float kThrow = 40000;
// Both the least number of sprites Display must hold and the exclusive bound of the random pick,
// so the index stays inside the list.
constexpr int kArcSprites = scene::kArcSpriteCount;
/// The arc sprite's length in world units at scale 1 (effects/arc_*).
constexpr float kArcLength = 1.2f;
} // namespace

void Tesla::onOverlapBegin(Collider2D& other) {
    GameObject& part = other.gameObject();
    GameObject* root = part.parent();
    // Any direct child of a figure root counts, whatever its tag.
    Stick* stick = Stick::of(root);
    if (!stick) return;
    stick->minusHealth(hits::kTesla, false, part.position().xy());

    // The push ignores distance and has no vertical part: 40000 x 0.025 is a force of 1000, toward
    // +x for a part at x 3 with the coil at x 2.
    const Vec2 coil = gameObject().position().xy();
    const Vec2 at = part.position().xy();
    // Right of the coil goes right; straight above it goes left.
    if (auto* body = part.getComponent<Rigidbody2D>())
        body->addForce({(at.x - coil.x > 0 ? kThrow : -kThrow) * kTeslaPushScale, 0});

    Random& rnd = engine().random();
    for (int i = 0; i < 4; ++i)
        arc({coil.x + rnd.range(-1.5f, 1.5f), coil.y + 1 + rnd.range(-0.4f, 0.4f)});
    arc({at.x + rnd.range(-0.5f, 0.5f), at.y});
    bolt({coil.x, coil.y + 1}, at);

    if (auto* zap = gameObject().getComponent<AudioSource>()) zap->play();
}

void Tesla::arc(Vec2 at) {
    Display* d = Display::of(scene());
    if (!d || !d->strujaEffect || d->strujaEffectSprite.size() < kArcSprites) return;
    Random& rnd = engine().random();
    GameObject* clone = scene().instantiate(*d->strujaEffect, {at.x, at.y, 0}, rnd.range(0.0f, 360.0f));
    if (auto* r = clone->getComponent<SpriteRenderer>())
        r->sprite = d->strujaEffectSprite[size_t(rnd.range(0, kArcSprites))];
    clone->setActive(true);
    scene().destroy(clone, rnd.range(0.1f, 0.2f));
}

void Tesla::bolt(Vec2 from, Vec2 to) {
    Display* d = Display::of(scene());
    const Vec2 gap = to - from;
    const float length = gap.length();
    // A gap under 0.05 has no useful direction and would shrink the sprite to almost nothing.
    if (!d || !d->strujaEffect || d->strujaEffectSprite.size() < kArcSprites || length < 0.05f) return;
    Random& rnd = engine().random();
    const float angle = std::atan2(gap.y, gap.x) * 180.0f / 3.14159265f;
    GameObject* clone = scene().instantiate(*d->strujaEffect, {from.x, from.y, 0}, angle);
    if (auto* r = clone->getComponent<SpriteRenderer>())
        r->sprite = d->strujaEffectSprite[size_t(rnd.range(0, kArcSprites))];
    const Vec3 s = clone->localScale();
    // Only the length is stretched: a gap of 3 units gives an x scale of 3 / 1.2 = 2.5, and the
    // thickness stays the template's.
    clone->setLocalScale({length / kArcLength, s.y, 0});
    clone->setActive(true);
    scene().destroy(clone, rnd.range(0.1f, 0.2f));
}

void Tesla::validate(std::vector<std::string>& problems) const {
    bool zone = false;
    for (const Collider2D* c : gameObject().getComponents<Collider2D>())
        zone = zone || c->isTrigger;
    if (!zone) problems.push_back("needs a trigger collider on its object: the zone that shocks");
    if (!gameObject().getComponent<AudioSource>())
        problems.push_back("needs an AudioSource with the zap sound");
}

} // namespace stickbox

void stickbox::Tesla::reflect(sb::TypeBuilder<Tesla>&) {}
