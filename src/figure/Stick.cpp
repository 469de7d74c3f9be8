#include "figure/Stick.h"

#include <string>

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
    // The punch is heard even when the hit does nothing.
    if (punchSound) PlaySoundPunch();
    if (!stay || !canMinus) return;
    health -= minus;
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
        health += 5;
        if (health >= 100) health = 100;
        CreateModrice();
    }
    startRoutine(WaitAndHealthUp());
}

void Stick::CreateModrice() {
    GameObject& root = gameObject();
    for (int i = 0; i < root.childCount(); ++i) {
        GameObject* part = root.child(i);
        if (part->childCount() < 1 || part->child(0)->name() != "rana") continue;
        // Unclamped on purpose: past 1 it draws as fully opaque.
        float a = float(100 - health) / 100.0f * 2.0f;
        if (auto* r = part->child(0)->getComponent<SpriteRenderer>()) r->setColor({1, 1, 1, a});
    }
}

void Stick::setFace(int index) {
    Display* d = Display::of(scene());
    GameObject* head = gameObject().child(0);
    if (!d || !head || index >= int(d->noobHead.size())) return;
    if (auto* r = head->getComponent<SpriteRenderer>()) r->setSprite(d->noobHead[size_t(index)]);
}

Routine Stick::Treptanje() {
    if (death) {
        co_await wait(5.0f);
    } else if (ociZatvorene) {
        ociZatvorene = false;
        setFace(1);
        co_await wait(0.15f);
    } else {
        ociZatvorene = true;
        setFace(0);
        co_await wait(float(engine().random().range(2, 4)));
    }
    startRoutine(Treptanje());
}

void Stick::stayOff() {
    if (!stay) return;
    setFace(1);
    death = true;
    Display* d = Display::of(scene());
    if (d) {
        d->plusGift = engine().random().range(30, 60);
        if (GameObject* gift = d->giftUI.get()) {
            std::string text = "+" + std::to_string(d->plusGift);
            if (GameObject* amount = gift->child(3)) {
                for (int i = 0; i < 2; ++i)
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
    if (!d || sources.size() < 2) return;
    int i = engine().random().range(4, 8);
    if (i >= int(d->sounds.size())) return;
    sources[1]->setClip(d->sounds[size_t(i)]);
    sources[1]->play();
}

void Stick::PlaySoundDeath() {
    Display* d = Display::of(scene());
    auto sources = gameObject().getComponents<AudioSource>();
    if (!d || sources.empty()) return;
    int i = engine().random().range(0, 4);
    if (i >= int(d->sounds.size())) return;
    sources[0]->setClip(d->sounds[size_t(i)]);
    sources[0]->play();
}

} // namespace stickbox

void stickbox::Stick::reflect(sb::TypeBuilder<Stick>& t) {
    t.field("childrens", &Stick::childrens)
        .field("health", &Stick::health)
        .field("death", &Stick::death)
        .field("stay", &Stick::stay)
        .field("canMinus", &Stick::canMinus)
        .field("ociZatvorene", &Stick::ociZatvorene)
        .handler("stayOff", &Stick::stayOff)
        .handler("deleteJoints", &Stick::deleteJoints)
        .handler("PlaySoundPunch", &Stick::PlaySoundPunch)
        .handler("PlaySoundDeath", &Stick::PlaySoundDeath)
        .handler("CreateModrice", &Stick::CreateModrice);
}
