#pragma once
// The figure's health on its root: every hit goes through minusHealth. Regeneration, hit sounds,
// bruises that darken as health falls, blinking, and death with the cash gift.
#include <vector>

#include "game/GameComponents.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"
#include "platform/physics/Collider2D.h"

namespace stickbox {

class Stick : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<Stick>& t);
    /// The body parts' colliders, whose hinge joints deleteJoints removes.
    std::vector<sb::Ref<sb::Collider2D>> childrens;
    int health = 100;
    bool death = false;
    /// Alive and taking damage.
    bool stay = true;
    /// Blink state: true while the normal face shows.
    bool ociZatvorene = false;

    void start() override;

    /// Applies a hit of `minus` points (negative heals); ignored when dead or within 0.2 s of the
    /// last accepted hit, except for the punch sound.
    void minusHealth(int minus, bool punchSound);
    /// The figure dies (once): closed eyes, the gift drawn and shown.
    void stayOff();
    /// The figure dies and falls apart.
    void deleteJoints();
    void PlaySoundPunch();
    void PlaySoundDeath();
    /// Sets every bruise overlay's alpha from health.
    void CreateModrice();

  private:
    sb::Routine CanMinusTrue();
    sb::Routine WaitAndHealthUp();
    sb::Routine Treptanje();
    void setFace(int index);

    bool canMinus = true;
};

} // namespace stickbox
