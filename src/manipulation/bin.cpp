#include "manipulation/bin.h"

#include "base/SceneIndices.h"
#include "core/Display.h"
#include "manipulation/StickPress.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Settings.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/SpriteRenderer.h"

namespace stickbox {

using namespace sb;

namespace {
/// Where a fresh figure is cloned after the old one went into the bin: above its usual place, so it
/// drops in.
constexpr Vec3 kRefillAt{0, 0.5f, 0};
} // namespace

void bin::onPointerEnter() {
    const Vec3 s = gameObject().localScale();
    gameObject().setLocalScale({s.x + 0.15f, s.y + 0.15f, 0});
    over = true;
    showLid();
}

void bin::onPointerExit() {
    const Vec3 s = gameObject().localScale();
    gameObject().setLocalScale({s.x - 0.15f, s.y - 0.15f, 0});
    over = false;
    showLid();
}

void bin::showLid() {
    auto* r = gameObject().getComponent<SpriteRenderer>();
    const SpritePtr& look = over ? lidOpen : lidShut;
    if (r && look) r->sprite = look;
}

void bin::update(float) {
    // A finger sliding over the bin while it holds something bins it (a mouse never does: it has no
    // touches).
    const Input& input = engine().input();
    if (input.touchCount() < 1 || input.touch(0).phase != TouchPhase::Moved || !over) return;
    Display* d = Display::of(scene());
    if (d && d->pressedInst) binHeld();
}

void bin::onOverlapBegin(Collider2D& other) {
    Display* d = Display::of(scene());
    if (d && d->pressedInst && &other.gameObject() == d->pressedInst.get()) binHeld();
}

void bin::binHeld() {
    Display* d = Display::of(scene());
    GameObject* held = d->pressedInst.get();
    // The figure goes as a whole: each part's StickPress takes its father, the root, along.
    GameObject* figure = d->stickBody ? d->stickBody->parent() : nullptr;
    const auto* press = held->getComponent<StickPress>();
    const bool takesFigure = figure && (held == figure || held->parent() == figure ||
                                        (press && press->destroyFather && press->father.get() == figure));
    // A spawned item can come back by undo; the figure cannot (a fresh one drops in instead).
    if (!takesFigure) d->globalList.removing(scene(), {held});
    scene().destroy(held);
    d->pressedInst = nullptr;
    d->otherButtonsOff();
    if (auto* sound = gameObject().getComponent<AudioSource>()) sound->play();
    // Without a figure there would be no death, no Next and no new figure: bring a fresh one.
    if (takesFigure) startRoutine(WaitAndNewFigure());
}

Routine bin::WaitAndNewFigure() {
    co_await wait(refillDelay);
    Display* d = Display::of(scene());
    // A figure that died before it was binned comes back through the gift panel's Next, with its
    // gift; and another may have taken its place meanwhile.
    if (!d || d->stickBody || !d->stickCopy || (d->giftUI && d->giftUI->activeInHierarchy())) co_return;
    GameObject* fresh = scene().instantiate(*d->stickCopy, kRefillAt);
    fresh->setActive(true);
    d->stickBody = fresh->child(scene::kBodyChild);
    d->WearArmor(d->storedArmor());
}

} // namespace stickbox

void stickbox::bin::reflect(sb::TypeBuilder<bin>& t) {
    t.field("over", &bin::over)
        .field("lidOpen", &bin::lidOpen)
        .field("lidShut", &bin::lidShut)
        .field("refillDelay", &bin::refillDelay);
}
