#pragma once
// A detonation button: sets off the attack item its kind last recorded in Display (a small charge,
// a grenade, a C4 after a short fuse, or a smoke grenade that turns into a smoke cloud). A blast
// pushes every body in its radius straight away from the item and hurts each figure in it once.
#include "core/Display.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"
#include "platform/engine/Routine.h"

namespace stickbox {

/// What one explosive's blast does (radius in world units, damage to each figure, push force for one
/// step per collider, effect scale).
struct BlastKind {
    float radius;
    int damage;
    float force;
    float scale;
};

/// Blasts the scene around `centre` with `kind`: pushes every body with a collider in the radius,
/// hurts every living figure with a part in it, shows Display's explosion scaled. The caller plays
/// the sound and removes the item. Main thread, outside physics callbacks.
void blastAt(Display& d, sb::Vec2 centre, const BlastKind& kind);

class buttonGlobalGO : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<buttonGlobalGO>& t);
    /// The blast sounds: the charge and the grenade play the clip it holds; the C4 puts its own in.
    sb::Ref<sb::AudioSource> aSource;

    void OnClickKasikara();
    void OnClickGranata();
    void OnClickC4();
    void OnClickSmoke();
    void validate(std::vector<std::string>& problems) const override;

  private:
    /// The charge's and the grenade's click: blast the detonation's item, then hide its button.
    void explodeNow(Display::Detonation& detonation, const BlastKind& kind);
    /// Turns this button's image and button part off (false) or back on.
    void setLive(bool live);
    sb::Routine WaitAndExplodeC4();
    sb::Routine WaitAndTurnOff(sb::ObjectRef d);
};

} // namespace stickbox
