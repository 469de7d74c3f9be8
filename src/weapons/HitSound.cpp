/*
 * Turns the start of a contact into one sound, then mutes itself for `rest` seconds:
 * onContactBegin closes the canPlay gate and the routine it starts opens it again.
 */
#include "weapons/HitSound.h"

#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"

namespace stickbox {

using namespace sb;

void HitSound::onContactBegin(const Contact& c) {
    // Negated greater-than: a contact at exactly minSpeed, or with a NaN speed, stays silent.
    if (!canPlay || !clip || !(c.relativeVelocity.length() > minSpeed)) return;
    auto* source = gameObject().getComponent<AudioSource>();
    if (!source) return;
    source->setClip(clip);
    source->play();
    // Closed only after a play, so a contact that is too slow or finds no source costs no rest.
    canPlay = false;
    startRoutine(WaitAndCanPlay());
}

Routine HitSound::WaitAndCanPlay() {
    co_await wait(rest);
    canPlay = true;
}

void HitSound::validate(std::vector<std::string>& problems) const {
    if (!clip) problems.push_back("clip: not set (the sound of a hit)");
    if (!gameObject().getComponent<AudioSource>())
        problems.push_back("HitSound needs an AudioSource on its object to play through");
}

} // namespace stickbox

void stickbox::HitSound::reflect(sb::TypeBuilder<HitSound>& t) {
    t.field("clip", &HitSound::clip)
        .field("minSpeed", &HitSound::minSpeed)
        .field("rest", &HitSound::rest)
        .field("canPlay", &HitSound::canPlay);
}
