#include "progression/AnimEnd.h"

#include "core/Display.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Settings.h"

namespace stickbox {

using namespace sb;

void AnimEnd::AnimationEnd(std::string) {
    Display* d = Display::of(scene());
    if (!d) return;
    if (GameObject* body = d->stickBody.get())
        if (GameObject* root = body->parent()) scene().destroy(root);
    if (d->stickCopy) {
        GameObject* figure = scene().instantiate(*d->stickCopy, {0, -1.5f, 0});
        figure->setActive(true);
        d->stickBody = figure->child(1);
    }
    if (d->giftUI) d->giftUI->setActive(false);
    Settings& settings = engine().settings();
    d->WearArmor(settings.getInt("Armor", 0));
    Display::cash += d->plusGift;
    settings.setInt("cash", Display::cash);
    if (d->cashText) d->cashText->setText(std::to_string(Display::cash));
}

} // namespace stickbox

void stickbox::AnimEnd::reflect(sb::TypeBuilder<AnimEnd>& t) {
    t.handler("AnimationEnd", &AnimEnd::AnimationEnd);
}
