#include "figure/Stick.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "base/Buzz.h"
#include "base/SceneIndices.h"
#include "core/Display.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/render/Animator.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/UIText.h"

namespace stickbox {

using namespace sb;

void Stick::start() {
    startRoutine(WaitAndHealthUp());
    startRoutine(Treptanje());
}

void Stick::minusHealth(int minus, bool punchSound) {
    hit(minus, punchSound, std::nullopt);
}

void Stick::minusHealth(int minus, bool punchSound, Vec2 point) {
    hit(minus, punchSound, point);
}

std::optional<Vec2> Stick::lastHitPoint() const {
    if (!hitPointKnown) return std::nullopt;
    return hitPoint;
}

void Stick::hit(int minus, bool punchSound, std::optional<Vec2> point) {
    // The punch is heard even when the hit does nothing.
    if (punchSound) PlaySoundPunch();
    if (!stay || !canMinus) return;
    // Only an accepted hit moves the point, so it always belongs to the last drop of health.
    hitPointKnown = point.has_value();
    if (point) hitPoint = *point;
    // Within the fields' ranges this cannot overflow; the clamp keeps it so for any caller.
    health = int(std::clamp<int64_t>(int64_t(health) - minus, kLowestHealth, -int64_t(kLowestHealth)));
    if (minus > 0) buzz(engine(), Buzz::Hit);
    CreateModrice();
    canMinus = false;
    startRoutine(CanMinusTrue());
    if (health < 1)
        stayOff();
    else
        PlaySoundDeath();
}

Routine Stick::CanMinusTrue() {
    co_await wait(0.2f);
    canMinus = true;
}

Routine Stick::WaitAndHealthUp() {
    co_await wait(1.0f);
    if (stay) {
        health = int(std::clamp<int64_t>(int64_t(health) + 5, kLowestHealth, kFullHealth));
        CreateModrice();
    }
    startRoutine(WaitAndHealthUp());
}

void Stick::CreateModrice() {
    GameObject& root = gameObject();
    for (int i = 0; i < root.childCount(); ++i) {
        GameObject* part = root.child(i);
        if (part->childCount() < 1 || part->child(0)->name() != scene::kBruiseName) continue;
        // Unclamped on purpose: past 1 it draws as fully opaque.
        float a = float(100 - health) / 100.0f * 2.0f;
        if (auto* r = part->child(0)->getComponent<SpriteRenderer>()) r->setColor({1, 1, 1, a});
    }
}

void Stick::setFace(int index) {
    Display* d = Display::of(scene());
    GameObject* head = gameObject().child(scene::kHeadChild);
    if (!d || !head || index >= int(d->noobHead.size())) return;
    if (auto* r = head->getComponent<SpriteRenderer>()) r->setSprite(d->noobHead[size_t(index)]);
}

Routine Stick::Treptanje() {
    if (death) {
        co_await wait(5.0f);
    } else if (ociZatvorene) {
        ociZatvorene = false;
        setFace(scene::kClosedFace);
        co_await wait(0.15f);
    } else {
        ociZatvorene = true;
        setFace(scene::kNormalFace);
        co_await wait(float(engine().random().range(2, 4)));
    }
    startRoutine(Treptanje());
}

void Stick::stayOff() {
    if (!stay) return;
    setFace(scene::kClosedFace);
    death = true;
    Display* d = Display::of(scene());
    if (d) {
        d->plusGift = engine().random().range(30, 60);
        if (GameObject* gift = d->giftUI.get()) {
            std::string text = "+" + std::to_string(d->plusGift);
            if (GameObject* amount = gift->child(scene::kGiftAmountChild)) {
                for (int i = 0; i < scene::kGiftAmountTexts; ++i)
                    if (GameObject* t = amount->child(i))
                        if (auto* ui = t->getComponent<UIText>()) ui->setText(text);
            }
            gift->setActive(true);
            if (auto* anim = gift->getComponent<Animator>()) anim->setTrigger("go");
        }
    }
    stay = false;
    health = 0;
}

void Stick::deleteJoints() {
    stayOff();
    for (auto& c : childrens) {
        if (!c) continue;
        if (auto* joint = c->gameObject().getComponent<HingeJoint2D>()) scene().destroy(joint);
    }
}

void Stick::PlaySoundPunch() {
    Display* d = Display::of(scene());
    auto sources = gameObject().getComponents<AudioSource>();
    if (!d || sources.size() < scene::kFigureVoices) return;
    int i = engine().random().range(scene::kPunchSoundsBegin, scene::kPunchSoundsEnd);
    if (i >= int(d->sounds.size())) return;
    sources[scene::kPunchVoice]->setClip(d->sounds[size_t(i)]);
    sources[scene::kPunchVoice]->play();
}

void Stick::PlaySoundDeath() {
    Display* d = Display::of(scene());
    auto sources = gameObject().getComponents<AudioSource>();
    if (!d || sources.empty()) return;
    int i = engine().random().range(scene::kCrySoundsBegin, scene::kCrySoundsEnd);
    if (i >= int(d->sounds.size())) return;
    sources[scene::kCryVoice]->setClip(d->sounds[size_t(i)]);
    sources[scene::kCryVoice]->play();
}

void Stick::validate(std::vector<std::string>& problems) const {
    const GameObject& root = gameObject();
    const GameObject* head = root.child(scene::kHeadChild);
    if (!head || !head->getComponent<SpriteRenderer>())
        problems.push_back("child 0 of \"" + root.name() +
                           "\" (the head) needs a SpriteRenderer for the faces");
    if (root.childCount() <= scene::kBodyChild)
        problems.push_back("\"" + root.name() + "\" has no child 1 (the body)");
    const size_t voices = root.getComponents<AudioSource>().size();
    if (voices < size_t(scene::kFigureVoices))
        problems.push_back("\"" + root.name() + "\" has " + std::to_string(voices) +
                           " AudioSources, expected at least 2 (0 cries, 1 punches)");
    for (int i = 0; i < root.childCount(); ++i) {
        const GameObject* part = root.child(i);
        const GameObject* first = part->childCount() > 0 ? part->child(0) : nullptr;
        if (first && first->name() == scene::kBruiseName && !first->getComponent<SpriteRenderer>())
            problems.push_back("bruise overlay \"" + part->name() + "/" + first->name() +
                               "\" has no SpriteRenderer");
    }
}

} // namespace stickbox

void stickbox::Stick::reflect(sb::TypeBuilder<Stick>& t) {
    t.field("childrens", &Stick::childrens)
        .field("health", &Stick::health)
        .range(kLowestHealth, kFullHealth)
        .field("death", &Stick::death)
        .field("stay", &Stick::stay)
        .field("canMinus", &Stick::canMinus)
        .field("ociZatvorene", &Stick::ociZatvorene)
        .field("punches", &Stick::punches)
        .range(0, INT_MAX)
        .field("hitPoint", &Stick::hitPoint)
        .field("hitPointKnown", &Stick::hitPointKnown)
        .handler("stayOff", &Stick::stayOff)
        .handler("deleteJoints", &Stick::deleteJoints)
        .handler("PlaySoundPunch", &Stick::PlaySoundPunch)
        .handler("PlaySoundDeath", &Stick::PlaySoundDeath)
        .handler("CreateModrice", &Stick::CreateModrice);
}
