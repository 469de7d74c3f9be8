/*
 * Each frame finds the figure from Display's body part, sets how visible the bar is, then places
 * and colours it over the head. `alpha` carries the fade from one frame to the next, and `show` is
 * what writes it to both pictures.
 */
#include "core/HealthBar.h"

#include <algorithm>

#include "base/SettingsKeys.h"
#include "core/Display.h"
#include "figure/Stick.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Rigidbody2D.h"

namespace stickbox {

using namespace sb;

namespace {
constexpr Color kFull{0.3f, 0.86f, 0.29f, 1};
constexpr Color kHalf{1.0f, 0.82f, 0.25f, 1};
constexpr Color kLow{1.0f, 0.3f, 0.3f, 1};

Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}
} // namespace

void HealthBar::update(float dt) {
    Display* d = Display::of(scene());
    GameObject* body = d ? d->stickBody.get() : nullptr;
    GameObject* root = body ? body->parent() : nullptr;
    Stick* stick = root ? root->getComponent<Stick>() : nullptr;
    GameObject* head = root ? root->child(0) : nullptr;
    if (!stick || !head || !healthBarOn(engine())) {
        show(0);
        return;
    }
    // `stay` goes false at death, so a dead figure's bar fades although its health is below full.
    const bool hurt = stick->stay && stick->health < Stick::kFullHealth;
    // With fadeSeconds 0.5, a frame of 0.1 s takes 0.2 off alpha. The floor of 0.01 keeps a zero
    // fade time from dividing by zero.
    show(hurt ? 1 : std::max(0.0f, alpha - dt / std::max(fadeSeconds, 0.01f)));
    if (alpha <= 0) return;

    // Where the head will be after this frame's physics, so the bar does not trail a thrown figure.
    Vec2 at = head->position().xy();
    if (auto* rb = head->getComponent<Rigidbody2D>()) at = at + rb->velocity() * dt;
    const Vec3 s = gameObject().localScale();
    // The pivot is at the left end, so the bar starts half its scaled width left of the head: 0.6
    // for width 1.2 at scale 1.
    gameObject().setPosition({at.x - width * s.x * 0.5f, at.y + above, 0});

    const float share = std::clamp(float(stick->health) / float(Stick::kFullHealth), 0.0f, 1.0f);
    if (fill) {
        GameObject& f = fill->gameObject();
        f.setLocalScale({share, 1, 1});
        // A share of 0.75 gives the colour midway between kHalf and kFull. At 0.5 the lower branch
        // gives exactly kHalf, so the colour does not jump.
        Color c = share > 0.5f ? mix(kHalf, kFull, (share - 0.5f) * 2) : mix(kLow, kHalf, share * 2);
        // `mix` returns alpha 1, which would undo the fade.
        c.a = alpha;
        fill->setColor(c);
    }
}

void HealthBar::show(float a) {
    alpha = a;
    for (SpriteRenderer* r : {back.get(), fill.get()}) {
        if (!r) continue;
        r->setEnabled(a > 0);
        Color c = r->color;
        c.a = a;
        r->setColor(c);
    }
}

void HealthBar::validate(std::vector<std::string>& problems) const {
    if (!back || !fill) problems.push_back("back, fill: the health bar needs both of its pictures");
}

} // namespace stickbox

void stickbox::HealthBar::reflect(sb::TypeBuilder<HealthBar>& t) {
    t.field("back", &HealthBar::back)
        .field("fill", &HealthBar::fill)
        .field("width", &HealthBar::width)
        .field("above", &HealthBar::above)
        .field("fadeSeconds", &HealthBar::fadeSeconds)
        .field("alpha", &HealthBar::alpha);
}
