#include "figure/Bleeding.h"

#include "figure/Stick.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Config.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/PhysicsQueries.h"

namespace stickbox {

using namespace sb;

void Bleeding::start() {
    if (auto* stick = gameObject().getComponent<Stick>()) lastHealth = stick->health;
}

void Bleeding::update(float) {
    Stick* stick = gameObject().getComponent<Stick>();
    if (!stick) return;
    Input& input = engine().input();
    Camera* cam = scene().mainCamera();
    if (input.pointerDown() && !input.pointerOverUi() && cam) {
        Vec2 p = input.pointerPosition();
        Vec2 w = cam->screenToWorld({p.x, p.y, 0}).xy();
        for (Collider2D* c : overlapPointAll(scene(), w))
            if (c->gameObject().parent() == &gameObject()) {
                pressPoint = w;
                pressTime = float(scene().time());
                break;
            }
    }
    // Only a drop of health is a hit that got through; regeneration only ever raises it.
    if (stick->health < lastHealth && engine().config().blood()) {
        if (float(scene().time()) - pressTime <= pressWindow) {
            bleedAt(pressPoint);
        } else if (GameObject* body = gameObject().child(1)) {
            bleedAt(body->position().xy());
        }
    }
    lastHealth = stick->health;
}

void Bleeding::bleedAt(Vec2 point) {
    if (!spray) return;
    GameObject* s = scene().instantiate(*spray, {point.x, point.y, 0});
    s->setActive(true);
}

} // namespace stickbox

void stickbox::Bleeding::reflect(sb::TypeBuilder<Bleeding>& t) {
    t.field("spray", &Bleeding::spray)
        .field("pressWindow", &Bleeding::pressWindow)
        .field("lastHealth", &Bleeding::lastHealth)
        .field("pressPoint", &Bleeding::pressPoint)
        .field("pressTime", &Bleeding::pressTime);
}
