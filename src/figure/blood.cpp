/*
 * Gathers the colliders of its object tree as droplets, gives each a random size and push, then
 * counts time and destroys the whole object. Counting waits for onEnable to set go.
 */
#include "figure/blood.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Rigidbody2D.h"

namespace stickbox {

using namespace sb;

void blood::onEnable() {
    go = true;
}

void blood::start() {
    // childrens is a reflected field, so a copy may arrive with entries already in it; clearing
    // them keeps a droplet from being listed and pushed twice.
    childrens.clear();
    for (Collider2D* c : gameObject().getComponentsInChildren<Collider2D>())
        childrens.push_back(c);
    Random& random = engine().random();
    for (auto& c : childrens) {
        GameObject& drop = c->gameObject();
        // One number serves both x and y, so droplets differ in size but keep their proportions.
        scale = random.range(0.2f, 0.5f);
        drop.setLocalScale({scale, scale, 0});
        float fx = random.range(-150.0f, 150.0f);
        float fy = random.range(-150.0f, 150.0f);
        if (auto* body = drop.getComponent<Rigidbody2D>()) body->addForce({fx, fy});
    }
}

void blood::validate(std::vector<std::string>& problems) const {
    // Every droplet is pushed when the spray first runs.
    for (Collider2D* c : gameObject().getComponentsInChildren<Collider2D>())
        if (!c->gameObject().getComponent<Rigidbody2D>())
            problems.push_back("droplet \"" + c->gameObject().path() +
                               "\" has a collider but no Rigidbody2D");
}

void blood::update(float dt) {
    if (!go) return;
    timer += dt;
    // The limit itself is not enough: with steps of 0.5 s the fourth update reaches 2.0 and the
    // spray stays, and the fifth, at 2.5, removes it.
    if (timer > 2) scene().destroy(&gameObject());
}

} // namespace stickbox

void stickbox::blood::reflect(sb::TypeBuilder<blood>& t) {
    t.field("timer", &blood::timer)
        .field("go", &blood::go)
        .field("childrens", &blood::childrens)
        .field("scale", &blood::scale);
}
