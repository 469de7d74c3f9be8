/*
 * Holds the figure's health and what follows from it: bruises, faces, sounds and death. Both forms
 * of minusHealth lead to `hit`, which lowers the health, then ends in a cry or in stayOff. Beside
 * that, two routines heal and blink, each starting its successor as it ends. `stay` is true while
 * the figure lives and gates hits and healing; `canMinus` spaces the hits out.
 */
#include "figure/Stick.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>

#include "base/Buzz.h"
#include "base/SceneIndices.h"
#include "figure/FigureStage.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/render/SpriteRenderer.h"

namespace stickbox {

using namespace sb;

// Begins both chains; from here each step starts the next one itself.
void Stick::start() {
    nextHealing();
    nextBlink();
}

void Stick::nextHealing() {
    startRoutine(WaitAndHealthUp());
}

void Stick::nextBlink() {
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
    // A dead figure, or one hit less than 0.2 s ago, takes no damage.
    if (!stay || !canMinus) return;
    // Only an accepted hit moves the point, so it always belongs to the last drop of health.
    hitPointKnown = point.has_value();
    if (point) hitPoint = *point;
    // Within the fields' ranges this cannot overflow; the clamp keeps it so for any caller.
    health = int(std::clamp<int64_t>(int64_t(health) - minus, kLowestHealth, -int64_t(kLowestHealth)));
    // A zero or negative `minus` gives no buzz, though the bruises, the pause and the sound below
    // still follow.
    if (minus > 0) buzz(engine(), Buzz::Hit);
    CreateModrice();
    // Closed before the routine starts, so a second hit in the same frame is already refused.
    canMinus = false;
    startRoutine(CanMinusTrue());
    // With 30 health a hit of 40 leaves -10 here, and stayOff then sets it to 0.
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
    // Checked after the wait, so a figure that died during that second is not healed back. The
    // chain itself goes on.
    if (stay) {
        health = int(std::clamp<int64_t>(int64_t(health) + 5, kLowestHealth, kFullHealth));
        CreateModrice();
    }
    nextHealing();
}

void Stick::CreateModrice() {
    GameObject& root = gameObject();
    for (int i = 0; i < root.childCount(); ++i) {
        GameObject* part = root.child(i);
        // A bruise is recognised only as a part's first child and by its name; other parts are
        // passed over.
        if (part->childCount() < 1 || part->child(0)->name() != scene::kBruiseName) continue;
        // Unclamped on purpose: past 1 it draws as fully opaque.
        float a = float(kFullHealth - health) / float(kFullHealth) * 2.0f;
        // Alpha reaches 1 once half the health is lost; a quarter lost gives 0.5, full health 0.
        if (auto* r = part->child(0)->getComponent<SpriteRenderer>()) r->setColor({1, 1, 1, a});
    }
}

// Without a stage, a head or a face at that index, the head keeps the picture it has.
void Stick::setFace(int index) {
    FigureStage* stage = FigureStage::of(scene());
    GameObject* head = gameObject().child(scene::kHeadChild);
    if (!stage || !head || index >= int(stage->faces().size())) return;
    if (auto* r = head->getComponent<SpriteRenderer>()) r->setSprite(stage->faces()[size_t(index)]);
}

// One step of the blink. `ociZatvorene` is true while the normal face shows, so it tells the next
// step to close the eyes: closed for 0.15 s, then open for a random few seconds.
Routine Stick::Treptanje() {
    // No face is set here, so the closed one from stayOff remains.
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
    nextBlink();
}

void Stick::stayOff() {
    // Makes death happen once: a later call, such as deleteJoints on a dead figure, does not
    // report it to the stage again.
    if (!stay) return;
    setFace(scene::kClosedFace);
    death = true;
    if (FigureStage* stage = FigureStage::of(scene())) stage->figureDied();
    stay = false;
    health = 0;
}

// Sets the same end state as stayOff but does not tell the stage, so no second gift is drawn. No
// hit has drawn the bruises here, hence the call at the end.
void Stick::comeBackDead() {
    setFace(scene::kClosedFace);
    stay = false;
    death = true;
    health = 0;
    CreateModrice();
}

// Kills the figure first, then takes the hinges off its listed parts, so a figure that comes apart
// is always dead. Empty entries are skipped.
void Stick::deleteJoints() {
    stayOff();
    for (auto& c : childrens) {
        if (!c) continue;
        if (auto* joint = c->gameObject().getComponent<HingeJoint2D>()) scene().destroy(joint);
    }
}

void Stick::PlaySoundPunch() {
    FigureStage* stage = FigureStage::of(scene());
    auto sources = gameObject().getComponents<AudioSource>();
    // Too few audio sources means silence, which also keeps the index kPunchVoice below in range.
    if (!stage || sources.size() < scene::kFigureVoices) return;
    int i = engine().random().range(scene::kPunchSoundsBegin, scene::kPunchSoundsEnd);
    if (i >= int(stage->clips().size())) return;
    // Punches and cries have their own sources, so a cry in the same hit does not replace the
    // punch's clip.
    sources[scene::kPunchVoice]->setClip(stage->clips()[size_t(i)]);
    sources[scene::kPunchVoice]->play();
}

// Played by `hit` when the figure survives; the deadly hit goes to stayOff instead.
void Stick::PlaySoundDeath() {
    FigureStage* stage = FigureStage::of(scene());
    auto sources = gameObject().getComponents<AudioSource>();
    if (!stage || sources.empty()) return;
    int i = engine().random().range(scene::kCrySoundsBegin, scene::kCrySoundsEnd);
    if (i >= int(stage->clips().size())) return;
    sources[scene::kCryVoice]->setClip(stage->clips()[size_t(i)]);
    sources[scene::kCryVoice]->play();
}

Stick* Stick::of(const GameObject* root) {
    return root ? root->getComponent<Stick>() : nullptr;
}

// Expects a direct child of the figure's root; an overlay, one level deeper, would look for Stick
// on its part.
Stick* Stick::ofPart(const GameObject* part) {
    return part ? of(part->parent()) : nullptr;
}

// Answers for the body alone: given the head or a limb it returns nullptr, so a caller touching
// several parts gets the figure once.
Stick* Stick::ofBody(const GameObject* part) {
    Stick* stick = ofPart(part);
    return stick && stick->gameObject().child(scene::kBodyChild) == part ? stick : nullptr;
}

// Adds each problem and goes on, so one pass reports them all. The armor check follows the same
// part and overlay indices that kArmorPlaces lists.
void Stick::checkTemplate(const GameObject& root, const std::string& field,
                          std::vector<std::string>& problems) {
    const std::string named = field + ": \"" + root.name() + "\"";
    if (root.childCount() < scene::kFigureChildren)
        problems.push_back(named + " has " + std::to_string(root.childCount()) +
                           " children, expected at least 2 (0 the head, 1 the body)");
    if (!of(&root)) problems.push_back(named + " has no Stick component");
    for (const scene::ArmorPlace& place : scene::kArmorPlaces) {
        const GameObject* part = root.child(place.part);
        const GameObject* overlay = part ? part->child(place.overlay) : nullptr;
        if (!overlay || !overlay->getComponent<SpriteRenderer>())
            problems.push_back(named + " has no armor overlay with a SpriteRenderer at child " +
                               std::to_string(place.part) + "/" + std::to_string(place.overlay));
    }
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
        // CreateModrice skips a bruise without a SpriteRenderer silently, so it is reported here.
        if (first && first->name() == scene::kBruiseName && !first->getComponent<SpriteRenderer>())
            problems.push_back("bruise overlay \"" + part->name() + "/" + first->name() +
                               "\" has no SpriteRenderer");
    }
}

} // namespace stickbox

// Scene files know these fields and handlers by the quoted names, so renaming one means changing
// the files too. The range on health is what `hit` counts on for its arithmetic.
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
