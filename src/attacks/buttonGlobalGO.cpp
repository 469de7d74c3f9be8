#include "attacks/buttonGlobalGO.h"

#include "base/Buzz.h"
#include "base/SceneIndices.h"
#include "core/Display.h"
#include "figure/Hits.h"
#include "figure/Stick.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/physics/PhysicsQueries.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIImage.h"
#include "weapons/PushScale.h"

namespace stickbox {

using namespace sb;

namespace {
constexpr BlastKind kKasikara{5, hits::kKasikara, 5000, 2.5f};
constexpr BlastKind kGranata{6, hits::kGranata, 6000, 3};
constexpr BlastKind kC4{7, hits::kC4, 6000, 3};
constexpr float kC4Fuse = 0.63f;
constexpr float kTurnOffDelay = 0.5f;
} // namespace

void blastAt(Display& d, Vec2 centre, const BlastKind& kind) {
    Scene& scene = d.scene();
    for (Collider2D* c : overlapCircleAll(scene, centre, kind.radius)) {
        GameObject& o = c->gameObject();
        if (templateNameOf(o) == "blood") continue;
        // The body on the collider's own object: walls, ground and decorations have none.
        auto* body = o.getComponent<Rigidbody2D>();
        if (!body) continue;
        GameObject* root = o.parent();
        Stick* figure = Stick::of(root);
        if (figure && figure->stay) figure->minusHealth(kind.damage, false, o.position().xy());
        // The same push near the centre and at the rim; none for a body right at the centre. A
        // figure's part takes a force, anything else the same speed whatever it weighs (PushScale.h).
        const Vec3 gap = o.position() - Vec3{centre.x, centre.y, 0};
        if (gap.length() <= 0.00001f) continue;
        const float scale = figure ? kBlastPushScale : kBlastItemPushPerKg * body->getMass();
        const Vec3 push = gap.normalized() * (kind.force * scale);
        body->addForce(push.xy());
    }
    buzz(d.engine(), Buzz::Blast);
    if (d.explosion) {
        GameObject* boom = scene.instantiate(*d.explosion, {centre.x, centre.y, 0});
        boom->setLocalScale({kind.scale, kind.scale, 0});
        boom->setActive(true);
    }
}

// Switches the two parts and leaves the object active; a part that is missing is skipped.
void buttonGlobalGO::setLive(bool live) {
    if (auto* image = gameObject().getComponent<UIImage>()) image->setEnabled(live);
    if (auto* button = gameObject().getComponent<UIButton>()) button->setEnabled(live);
}

void buttonGlobalGO::explodeNow(Display::Detonation& detonation, const BlastKind& kind) {
    ObjectRef& slot = detonation.item;
    ObjectRef& button = detonation.button;
    Display* d = Display::of(scene());
    if (!d) return;
    GameObject* item = slot.get();
    // The item went (binned, cleared) while its button was still up: nothing to set off.
    if (!item) {
        if (button) button->setActive(false);
        return;
    }
    blastAt(*d, item->position().xy(), kind);
    if (aSource) aSource->play();
    scene().destroy(item);
    slot = nullptr;
    setLive(false);
    // The wait runs on the camera, which stays active: a press that hides this button meanwhile
    // must not leave it switched off for its next use.
    d->startRoutine(WaitAndTurnOff(button));
}

void buttonGlobalGO::OnClickKasikara() {
    if (Display* d = Display::of(scene())) explodeNow(d->kasikara, kKasikara);
}

void buttonGlobalGO::OnClickGranata() {
    if (Display* d = Display::of(scene())) explodeNow(d->granata, kGranata);
}

void buttonGlobalGO::OnClickC4() {
    Display* d = Display::of(scene());
    if (!d) return;
    if (!d->c4.item) {
        if (d->c4.button) d->c4.button->setActive(false);
        return;
    }
    setLive(false);
    if (aSource && d->sounds.size() > scene::kC4BeepSound) {
        aSource->setClip(d->sounds[scene::kC4BeepSound]);
        aSource->play();
    }
    d->startRoutine(WaitAndExplodeC4());
}

Routine buttonGlobalGO::WaitAndExplodeC4() {
    Ref<buttonGlobalGO> self = this;
    co_await wait(kC4Fuse);
    Display* d = self ? Display::of(scene()) : nullptr;
    if (!d) co_return;
    // The C4 pressed last when the fuse ends goes off, wherever it is now; if it is gone, nothing
    // does, and the button still hides.
    if (GameObject* item = d->c4.item.get()) {
        blastAt(*d, item->position().xy(), kC4);
        if (aSource && d->sounds.size() > scene::kBlastSound) {
            aSource->setClip(d->sounds[scene::kBlastSound]);
            aSource->play();
        }
        scene().destroy(item);
        d->c4.item = nullptr;
    }
    d->startRoutine(WaitAndTurnOff(d->c4.button));
}

// The button is taken by value, so the routine keeps its own reference across the wait. Button and
// component are tested separately afterwards, since either may be gone; the parts come back on
// after the hide, ready for the next showing.
Routine buttonGlobalGO::WaitAndTurnOff(ObjectRef button) {
    Ref<buttonGlobalGO> self = this;
    co_await wait(kTurnOffDelay);
    if (button) button->setActive(false);
    if (self) setLive(true);
}

void buttonGlobalGO::OnClickSmoke() {
    Display* d = Display::of(scene());
    if (!d) return;
    if (GameObject* item = d->smoke.item.get()) {
        if (d->smokeEffect) scene().instantiate(*d->smokeEffect, item->position())->setActive(true);
        scene().destroy(item);
        d->smoke.item = nullptr;
    }
    if (d->smoke.button) d->smoke.button->setActive(false);
}

void buttonGlobalGO::validate(std::vector<std::string>& problems) const {
    if (!aSource) problems.push_back("aSource: not set (the source that plays the blast sounds)");
    if (!gameObject().getComponent<UIButton>() || !gameObject().getComponent<UIImage>())
        problems.push_back("\"" + gameObject().name() +
                           "\" needs a UIImage and a UIButton that it switches off while it works");
}

} // namespace stickbox

// The quoted names are what scene files refer to, so renaming one means changing the scene data
// too.
void stickbox::buttonGlobalGO::reflect(sb::TypeBuilder<buttonGlobalGO>& t) {
    t.field("aSource", &buttonGlobalGO::aSource)
        .handler("OnClickKasikara", &buttonGlobalGO::OnClickKasikara)
        .handler("OnClickGranata", &buttonGlobalGO::OnClickGranata)
        .handler("OnClickC4", &buttonGlobalGO::OnClickC4)
        .handler("OnClickSmoke", &buttonGlobalGO::OnClickSmoke);
}
