/*
 * Compares the figure's health with what it was a frame ago and puts a copy of the spray at the
 * hit when it fell. Stick is only read, so the two meet through its health and last hit point.
 */
#include "figure/Bleeding.h"

#include "base/SceneIndices.h"
#include "base/SettingsKeys.h"
#include "figure/Stick.h"
#include "figure/blood.h"
#include "platform/engine/Config.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"

namespace stickbox {

using namespace sb;

void Bleeding::start() {
    // Starting from the real health keeps a figure that begins hurt from bleeding on its first
    // update.
    if (auto* stick = gameObject().getComponent<Stick>()) lastHealth = stick->health;
}

void Bleeding::update(float) {
    Stick* stick = gameObject().getComponent<Stick>();
    if (!stick) return;
    // Only a drop of health is a hit that got through; regeneration only ever raises it.
    if (stick->health < lastHealth && engine().config().blood() && bloodOn(engine())) {
        if (auto point = stick->lastHitPoint()) {
            bleedAt(*point);
        } else if (GameObject* body = gameObject().child(scene::kBodyChild)) {
            bleedAt(body->position().xy());
        }
    }
    // Kept up to date even with blood turned off, so turning it on does not spray for an old hit.
    lastHealth = stick->health;
}

void Bleeding::validate(std::vector<std::string>& problems) const {
    if (!gameObject().getComponent<Stick>())
        problems.push_back("\"" + gameObject().name() + "\" has no Stick whose health it watches");
    // An empty spray is accepted, and bleedAt then does nothing.
    if (spray && !spray->getComponent<blood>())
        problems.push_back("spray: \"" + spray->name() + "\" has no blood component");
}

void Bleeding::bleedAt(Vec2 point) {
    if (!spray) return;
    GameObject* s = scene().instantiate(*spray, {point.x, point.y, 0});
    // The template may be inactive; the copy is switched on here.
    s->setActive(true);
}

} // namespace stickbox

void stickbox::Bleeding::reflect(sb::TypeBuilder<Bleeding>& t) {
    t.field("spray", &Bleeding::spray)
        .field("lastHealth", &Bleeding::lastHealth)
        .range(Stick::kLowestHealth, Stick::kFullHealth);
}
