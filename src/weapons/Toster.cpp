#include "weapons/Toster.h"

#include "base/SceneIndices.h"
#include "core/Display.h"
#include "core/Holdable.h"
#include "figure/Hits.h"
#include "figure/Stick.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Settings.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "weapons/PushScale.h"

namespace stickbox {

using namespace sb;

namespace {
/// The fling of the copy, straight up, as a force for one step on the body.
constexpr float kFling = 50000;
constexpr float kToastSeconds = 2.0f;
/// The copy's root appears this far above the toaster. Our figure hangs 1.7 units below its root,
/// so at 1.5 its feet would start inside the toaster and kick it away; here they clear the slot.
constexpr float kPopHeight = 2.4f;
} // namespace

void Toster::onOverlapBegin(Collider2D& other) {
    // Only the very part the player holds goes in; parts dangling from it do not.
    GameObject& part = other.gameObject();
    const Holdable* hold = Holdable::of(part);
    if (!part.compareTag("stick") || !hold || !hold->held()) return;
    GameObject* root = part.parent();
    Stick* stick = root ? root->getComponent<Stick>() : nullptr;
    Display* d = Display::of(scene());
    if (!stick || !d) return;
    prevHlt = stick->health;
    prevDead = !stick->stay;
    root->setActive(false);
    // The hand is empty now: the bin must not take a part that is inside the toaster.
    if (d->pressedInst && d->pressedInst->parent() == root) d->pressedInst = nullptr;
    d->startRoutine(WaitAndDrop(this, root, gameObject().position(), prevHlt, prevDead));
}

Routine Toster::WaitAndDrop(Ref<Toster> self, ObjectRef old, Vec3 at, int prevHlt, bool prevDead) {
    co_await WaitSeconds{kToastSeconds};
    Toster* toaster = self.get();
    if (toaster) at = toaster->gameObject().position();
    // The figure inside was replaced meanwhile (Next after a death): nothing comes out.
    GameObject* gone = old.get();
    Display* d = gone && gone->scene() ? Display::of(*gone->scene()) : nullptr;
    if (!d || !d->stickCopy) co_return;
    Scene& scene = *gone->scene();
    const bool wasCurrent = d->stickBody && d->stickBody->parent() == gone;

    GameObject* copy = scene.instantiate(*d->stickCopy, {at.x, at.y + kPopHeight, 0});
    copy->setActive(true);
    GameObject* body = copy->child(scene::kBodyChild);
    if (wasCurrent || !d->stickBody) {
        d->stickBody = body;
        d->WearArmor(d->storedArmor());
    }
    // The old figure is never seen again: remove it, so nothing keeps pointing into it.
    scene.destroy(gone);

    if (auto* rb = body ? body->getComponent<Rigidbody2D>() : nullptr)
        rb->addForce({0, kFling * kToasterPushScale});
    if (auto* stick = copy->getComponent<Stick>()) {
        if (prevDead) {
            // Its death and gift were counted when it died: it comes out dead, and no gift again.
            stick->PlaySoundPunch();
            stick->comeBackDead();
        } else {
            stick->comeBackHurt(prevHlt, hits::kToast);
        }
    }
    if (!toaster) co_return;
    for (AudioSource* s : toaster->gameObject().getComponents<AudioSource>())
        s->play(); // the pop, then the spring
    if (toaster->popSprite)
        if (auto* r = toaster->gameObject().getComponent<SpriteRenderer>()) {
            r->sprite = toaster->popSprite;
            toaster->startRoutine(toaster->WaitAndShowIdle());
        }
}

Routine Toster::WaitAndShowIdle() {
    co_await wait(popSeconds);
    if (auto* r = gameObject().getComponent<SpriteRenderer>(); r && idleSprite) r->sprite = idleSprite;
}

void Toster::validate(std::vector<std::string>& problems) const {
    bool slot = false;
    for (const Collider2D* c : gameObject().getComponents<Collider2D>())
        slot = slot || c->isTrigger;
    if (!slot) problems.push_back("needs a trigger collider on its object: the slot");
    if (!gameObject().getComponent<AudioSource>())
        problems.push_back("needs an AudioSource with the pop sound");
}

} // namespace stickbox

void stickbox::Toster::reflect(sb::TypeBuilder<Toster>& t) {
    t.field("popSprite", &Toster::popSprite)
        .field("idleSprite", &Toster::idleSprite)
        .field("popSeconds", &Toster::popSeconds)
        .field("prevHlt", &Toster::prevHlt)
        .range(Stick::kLowestHealth, Stick::kFullHealth)
        .field("prevDead", &Toster::prevDead);
}
