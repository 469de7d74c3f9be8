#include "manipulation/StickPress.h"

#include <algorithm>
#include <climits>

#include "base/SceneIndices.h"
#include "core/Display.h"
#include "figure/Hits.h"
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

namespace {

/// A release this soon after its press is a tap (a punch on a body part), in seconds.
constexpr double kClickWindow = 0.1;
/// Rounding of event times: a release exactly at the window's end is no tap.
constexpr double kTimeSlack = 1e-4;

} // namespace

void StickPress::update(float) {
    Input& input = engine().input();
    Display* d = Display::of(scene());
    // A press that lands on a UI button belongs to the UI.
    if (input.pointerDown() && !input.pointerOverUi() && over &&
        !(d && d->giftUI && d->giftUI->activeInHierarchy()))
        onPress();

    if (input.pointerUp() && press) {
        if (d) d->pressedInst = nullptr;
        // A quick tap punches. Its window is measured by the events' own times, so slow frames lose
        // no tap: at 13 frames a second a tap's down and up may be two frames apart.
        if (click && input.pointerUpTime() + kTimeSlack < clickUntil && gameObject().compareTag("stick"))
            punch();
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
    // Each press starts its own window and none is cancelled: one that began shortly before this
    // press still ends this press's window when its 0.1 s are up.
    const double at = engine().input().pointerDownTime();
    std::erase_if(clickEnds, [at](double end) { return end <= at + kTimeSlack; });
    clickEnds.push_back(at + kClickWindow);
    clickUntil = *std::min_element(clickEnds.begin(), clickEnds.end());
    pressPos = engine().input().pointerPosition();
    Display* d = Display::of(scene());
    if (d) selectIn(*d);
    // Every press on a gun starts one more firing loop, a quick click too.
    if (gameObject().compareTag("gun"))
        if (auto* weapon = gameObject().getComponent<Weapon>()) weapon->CallShot();
}

namespace {

/// The attack items a press records, by the template they were cloned from: the detonation whose
/// button it shows and whose item it becomes.
struct AttackItem {
    const char* name;
    Display::Detonation Display::*detonation;
};
constexpr AttackItem kAttackItems[] = {
    {"kasikara", &Display::kasikara},
    {"granata", &Display::granata},
    {"c4", &Display::c4},
    {"smokeGranate", &Display::smoke},
};

} // namespace

void StickPress::selectIn(Display& d) {
    d.pressedInst = &gameObject();
    d.otherButtonsOff();
    const auto kind = templateNameOf(gameObject());
    for (const AttackItem& a : kAttackItems) {
        if (!kind || *kind != a.name) continue;
        // A smoke grenade that has smoked already offers no button.
        if (a.detonation == &Display::smoke) {
            const Smoke* smoke = gameObject().getComponent<Smoke>();
            if (!smoke || smoke->smoked) return;
        }
        Display::Detonation& detonation = d.*a.detonation;
        if (GameObject* button = detonation.button.get()) button->setActive(true);
        detonation.item = &gameObject();
        return;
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
        if (auto* stick = root->getComponent<Stick>()) {
            if (stick->punches < INT_MAX) ++stick->punches;
            stick->minusHealth(hits::kPunch, true, w);
        }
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
