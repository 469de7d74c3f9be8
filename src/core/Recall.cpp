#include "core/Recall.h"

#include "core/Display.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Rigidbody2D.h"

namespace stickbox {

using namespace sb;

void Recall::OnClickRecall() {
    Display* d = Display::of(scene());
    GameObject* body = d ? d->stickBody.get() : nullptr;
    GameObject* root = body ? body->parent() : nullptr;
    const GameObject* pose = d ? d->stickCopy.get() : nullptr;
    if (!root || root->destroyPending()) return;

    root->setPosition(home);
    root->setEulerAngles({0, 0, 0});
    // The template holds the standing pose: each part goes back to its place in it. Parts the
    // template does not have (none today) are only brought to rest.
    for (int i = 0; i < root->childCount(); ++i) {
        GameObject* part = root->child(i);
        if (const GameObject* p = pose ? pose->child(i) : nullptr) {
            part->setLocalPosition(p->localPosition());
            part->setLocalEulerAngles(p->localEulerAngles());
        }
        if (auto* rb = part->getComponent<Rigidbody2D>()) {
            rb->setVelocity({0, 0});
            rb->setAngularVelocity(0);
        }
    }
}

} // namespace stickbox

void stickbox::Recall::reflect(sb::TypeBuilder<Recall>& t) {
    t.handler("OnClickRecall", &Recall::OnClickRecall);
}
