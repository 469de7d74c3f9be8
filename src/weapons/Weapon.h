#pragma once
// A gun: while held it aims at the figure's body and fires at its kind's cadence, each shot
// briefly showing its shot object (child 0, which carries GunShot) and playing its sound.
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace stickbox {

class Weapon : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<Weapon>& t);
    /// Kind of gun, 1 to 6: picks the firing interval (see kFireIntervals).
    int gunIndex = 0;
    /// The gun may shoot now; cleared by a shot for a third of its interval.
    bool canShot = true;

    /// Seconds between a firing loop's start and its shot, by gunIndex 1 to 6.
    static constexpr float kFireIntervals[] = {0.85f, 0.4f, 1.0f, 0.9f, 0.3f, 0.6f};
    /// The interval of any other gunIndex.
    static constexpr float kDefaultInterval = 1.0f;
    /// How long each shot shows the shot object, seconds.
    static constexpr float kFlashSeconds = 0.05f;
    /// The child that is the shot object.
    static constexpr int kShotChild = 0;
    /// The firing interval of a kind of gun.
    static float intervalOf(int gunInd);

    /// Starts one more firing loop with the current gunIndex (a press on the gun does this).
    void CallShot();

    void update(float dt) override;
    void validate(std::vector<std::string>& problems) const override;

  private:
    sb::Routine WaitAndShot(int gunInd);
    sb::Routine WaitAndShotFalse(float waitTi);
    void setShotShown(bool shown);

    float rot_z = 0;
    sb::Vec3 diff;
};

} // namespace stickbox
