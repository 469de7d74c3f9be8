/*
 * Fires through a chain of routines: CallShot starts WaitAndShot, which waits the interval, shoots
 * if it may, hides the shot object and starts its own successor while the gun is held. Several
 * presses can leave several loops running; they share canShot, so a shot by one holds back the
 * others until WaitAndShotFalse sets it again.
 */
#include "weapons/Weapon.h"

#include "base/Buzz.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "weapons/Aim.h"
#include "weapons/GunShot.h"

namespace stickbox {

using namespace sb;

// Kinds count from 1: gunInd 2 reads entry 1, 0.4 s, while 0 or 7 falls outside the table and
// gives 1 s.
float Weapon::intervalOf(int gunInd) {
    const int i = gunInd - 1;
    return i >= 0 && i < int(std::size(kFireIntervals)) ? kFireIntervals[i] : kDefaultInterval;
}

void Weapon::CallShot() {
    startRoutine(WaitAndShot(gunIndex));
}

void Weapon::update(float) {
    aimAtFigure(*this, AimKind::Weapon, rot_z, diff);
}

void Weapon::setShotShown(bool shown) {
    if (GameObject* shot = gameObject().child(kShotChild)) shot->setActive(shown);
}

Routine Weapon::WaitAndShot(int gunInd) {
    const float waitTime = intervalOf(gunInd);
    co_await wait(waitTime);
    if (canShot && heldByPointer(gameObject())) {
        setShotShown(true);
        if (auto* audio = gameObject().getComponent<AudioSource>()) audio->play();
        buzz(engine(), Buzz::Shot);
        startRoutine(WaitAndShotFalse(waitTime));
        // For kind 1 the block lasts 0.85 / 3, about 0.28 s, so it is over well before this loop's
        // own next shot.
        canShot = false;
    }
    co_await wait(kFlashSeconds);
    // Hidden whichever loop showed it.
    setShotShown(false);
    // Reads gunIndex afresh, so a changed kind counts from the next pass; a gun let go ends the
    // loop here.
    if (heldByPointer(gameObject())) startRoutine(WaitAndShot(gunIndex));
}

Routine Weapon::WaitAndShotFalse(float waitTi) {
    co_await wait(waitTi / 3);
    canShot = true;
}

void Weapon::validate(std::vector<std::string>& problems) const {
    const GameObject& o = gameObject();
    if (!o.compareTag("gun"))
        problems.push_back("Weapon needs its object tagged \"gun\" (a press starts firing by the tag)");
    const GameObject* shot = o.child(kShotChild);
    if (!shot || !shot->getComponent<GunShot>())
        problems.push_back("child 0 of \"" + o.name() + "\" must be the shot object with GunShot");
    else if (shot->activeSelf())
        problems.push_back("child 0 of \"" + o.name() +
                           "\" (the shot object) must start inactive: it shows only at a shot");
    if (!o.getComponent<AudioSource>()) problems.push_back("Weapon needs an AudioSource with the shot sound");
}

} // namespace stickbox

void stickbox::Weapon::reflect(sb::TypeBuilder<Weapon>& t) {
    t.field("gunIndex", &Weapon::gunIndex)
        .range(0, 1000)
        .field("rot_z", &Weapon::rot_z)
        .field("diff", &Weapon::diff)
        .field("canShot", &Weapon::canShot)
        .handler("CallShot", &Weapon::CallShot);
}
