#include "manipulation/StickPress.h"

#include "core/Display.h"
#include "core/SceneIndices.h"
#include "figure/Stick.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Random.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "weapons/Smoke.h"
#include "weapons/Weapon.h"

namespace stickbox {

using namespace sb;

void StickPress::update(float) {
    Input& input = engine().input();
    Display* d = Display::of(scene());
    // A press that lands on a UI button belongs to the UI.
    if (input.pointerDown() && !input.pointerOverUi() && over &&
        !(d && d->giftUI && d->giftUI->activeInHierarchy()))
        onPress();

    if (input.pointerUp() && press) {
        if (d) d->pressedInst = nullptr;
        if (click && gameObject().compareTag("stick")) punch();
        click = false;
        press = false;
    } else if (press) {
        Camera* cam = scene().mainCamera();
        Vec2 p = input.pointerPosition();
        if (cam && rig) rig->dragTo(cam->screenToWorld({p.x, p.y, 100}).xy());
    }
}

void StickPress::onPress() {
    press = true;
    click = true;
    startRoutine(WaitAndCheckClick());
    pressPos = engine().input().pointerPosition();
    Display* d = Display::of(scene());
    if (d) selectIn(*d);
    // Every press on a gun starts one more firing loop, a quick click too.
    if (gameObject().compareTag("gun"))
        if (auto* weapon = gameObject().getComponent<Weapon>()) weapon->CallShot();
}

void StickPress::selectIn(Display& display) {
    Display* d = &display;
    d->pressedInst = &gameObject();
    d->otherButtonsOff();
    // Attack items show their detonation button and become the one it sets off.
    const std::string& name = gameObject().name();
    if (name == "kasikara(Clone)") {
        if (d->kasikaraButton) d->kasikaraButton->setActive(true);
        d->globalKasikara = &gameObject();
    } else if (name == "granata(Clone)") {
        if (d->granataButton) d->granataButton->setActive(true);
        d->globalGranata = &gameObject();
    } else if (name == "c4(Clone)") {
        if (d->c4Button) d->c4Button->setActive(true);
        d->globalC4 = &gameObject();
    } else if (name == "smokeGranate(Clone)") {
        // A grenade that has smoked already offers no button.
        const Smoke* smoke = gameObject().getComponent<Smoke>();
        if (smoke && !smoke->smoked) {
            if (d->smokeButton) d->smokeButton->setActive(true);
            d->globalSmoke = &gameObject();
        }
    }
}

void StickPress::punch() {
    Display* d = Display::of(scene());
    Camera* cam = scene().mainCamera();
    GameObject* effect = d && d->effects ? d->effects->child(scene::kPunchEffectChild) : nullptr;
    // The punch lands where the finger pressed, not where it let go.
    const Vec2 w = cam ? cam->screenToWorld({pressPos.x, pressPos.y, 0}).xy() : gameObject().position().xy();
    if (effect && cam) {
        GameObject* clone = scene().instantiate(*effect, {w.x, w.y, 0});
        float s = engine().random().range(0.5f, 1.5f);
        clone->setLocalScale({s, s, 0});
        clone->setActive(true);
        scene().destroy(clone, 0.05f);
    }
    if (GameObject* root = gameObject().parent())
        if (auto* stick = root->getComponent<Stick>()) stick->minusHealth(5, true, w);
}

Routine StickPress::WaitAndCheckClick() {
    co_await wait(0.1f);
    click = false;
}

void StickPress::validate(std::vector<std::string>& problems) const {
    if (!rig) problems.push_back("rig: not set (the body moved while the object is held)");
    // A click on a body part punches the figure that is the part's parent.
    if (gameObject().compareTag("stick")) {
        const GameObject* root = gameObject().parent();
        if (!root || !root->getComponent<Stick>())
            problems.push_back("\"" + gameObject().name() +
                               "\" is tagged \"stick\" but its parent has no Stick");
    }
}

void StickPress::onDestroy() {
    if (destroyFather && father) scene().destroy(father.get());
}

} // namespace stickbox

void stickbox::StickPress::reflect(sb::TypeBuilder<StickPress>& t) {
    t.field("press", &StickPress::press)
        .field("pressPos", &StickPress::pressPos)
        .field("rig", &StickPress::rig)
        .field("over", &StickPress::over)
        .field("father", &StickPress::father)
        .field("destroyFather", &StickPress::destroyFather)
        .field("click", &StickPress::click);
}
