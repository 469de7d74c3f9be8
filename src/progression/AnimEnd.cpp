/*
 * Closes out a death on the gift panel by replacing the figure and paying the gift at most once
 * per showing. onEnable marks the gift as owed; the animation end, a pause, a quit and a scene
 * leave all call payGift, and whichever comes first clears the mark.
 */
#include "progression/AnimEnd.h"

#include "core/Display.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Settings.h"
#include "platform/render/Animator.h"

namespace stickbox {

using namespace sb;

void AnimEnd::AnimationEnd(std::string) {
    Display* d = Display::of(scene());
    if (!d) return;
    // The parts hang under the body's parent, so the whole root is destroyed. It is looked up
    // before spawnFigure, so the old figure is meant.
    if (GameObject* body = d->stickBody.get())
        if (GameObject* root = body->parent()) scene().destroy(root);
    d->spawnFigure();
    if (d->giftUI) d->giftUI->setActive(false);
    // Dressing comes after the spawn, since the armor is for the new figure.
    d->WearArmor(d->storedArmor());
    payGift();
}

void AnimEnd::onEnable() {
    giftOwed_ = true;
}

void AnimEnd::onApplicationPause(bool paused) {
    // A phone may end a backgrounded game without another word: pay now rather than never.
    if (paused) payGift();
}

void AnimEnd::onApplicationQuit() {
    payGift();
}

void AnimEnd::onSceneLeave() {
    payGift();
}

void AnimEnd::payGift() {
    if (!giftOwed_) return;
    Display* d = Display::of(scene());
    // Without a Display the gift stays owed, so a later call can still pay it.
    if (!d) return;
    giftOwed_ = false;
    d->addCash(d->plusGift);
}

void AnimEnd::validate(std::vector<std::string>& problems) const {
    // The end of the panel's closing animation is what calls AnimationEnd.
    if (!gameObject().getComponent<Animator>())
        problems.push_back("\"" + gameObject().name() +
                           "\" has no Animator whose \"end\" clip calls AnimationEnd");
}

} // namespace stickbox

void stickbox::AnimEnd::reflect(sb::TypeBuilder<AnimEnd>& t) {
    t.handler("AnimationEnd", &AnimEnd::AnimationEnd);
}
