#pragma once
// The figure's health on its root: every hit goes through minusHealth. Regeneration, hit sounds,
// bruises that darken as health falls, blinking, and death with the cash gift.
#include <optional>
#include <string>
#include <vector>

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
    /// Health, full at kFullHealth; below 1 the figure is dead.
    static constexpr int kFullHealth = 100;
    int health = kFullHealth;
    /// The range of health (and of what remembers it) in files: a figure dies at 0 and a hit takes
    /// at most kMostDamage, so health never falls far below.
    static constexpr int kLowestHealth = -1000000;
    /// The most a single hit may take, for the damage fields of weapons.
    static constexpr int kMostDamage = 1000;
    bool death = false;
    /// Alive and taking damage.
    bool stay = true;
    /// Blink state: true while the normal face shows.
    bool ociZatvorene = false;
    /// Quick taps that punched it, counted whether or not the hit got past the cool-down (the
    /// first-run tips read it).
    int punches = 0;

    void start() override;

    /// Applies a hit of `minus` points (negative heals); ignored when dead or within 0.2 s of the
    /// last accepted hit, except for the punch sound.
    void minusHealth(int minus, bool punchSound);
    /// The same hit from a caller that knows where it landed (world units): an accepted hit keeps
    /// the point for the blood spray.
    void minusHealth(int minus, bool punchSound, sb::Vec2 hitPoint);
    /// Where the last accepted hit landed, or none when its caller gave no point.
    std::optional<sb::Vec2> lastHitPoint() const;
    /// The figure dies (once): closed eyes, the gift drawn and shown.
    void stayOff();
    /// The figure dies and falls apart.
    void deleteJoints();
    /// A figure that had died before (its gift counted then) comes back as this fresh copy, dead:
    /// eyes shut, bruised all over, no hits and no second gift.
    void comeBackDead();
    /// A living figure comes back as this fresh copy `lost` points below the `healthBefore` it had,
    /// by one hit with the punch sound.
    void comeBackHurt(int healthBefore, int lost) { minusHealth(health - healthBefore + lost, true); }
    void PlaySoundPunch();
    void PlaySoundDeath();
    /// Sets every bruise overlay's alpha from health.
    void CreateModrice();
    void validate(std::vector<std::string>& problems) const override;

    /// Alive and taking hits: not dead, not on its way out of the toaster.
    bool alive() const { return stay && !death; }
    /// The figure whose root is `root` (its Stick), or nullptr when `root` is none or no figure.
    static Stick* of(const sb::GameObject* root);
    /// The figure that the body part `part` (a child of its root) belongs to, or nullptr.
    static Stick* ofPart(const sb::GameObject* part);
    /// The figure whose body (child scene::kBodyChild of its root) `part` is, or nullptr.
    static Stick* ofBody(const sb::GameObject* part);
    /// Checks a figure template that `field` of a component names: the head and body children, the
    /// Stick itself and the armor overlays (one problem each, `field` first).
    static void checkTemplate(const sb::GameObject& root, const std::string& field,
                              std::vector<std::string>& problems);

  private:
    sb::Routine CanMinusTrue();
    sb::Routine WaitAndHealthUp();
    sb::Routine Treptanje();
    // Each round of healing and of blinking ends by starting the next as a routine of its own.
    void nextHealing();
    void nextBlink();
    void setFace(int index);
    void hit(int minus, bool punchSound, std::optional<sb::Vec2> point);

    bool canMinus = true;
    sb::Vec2 hitPoint;
    bool hitPointKnown = false;
};

} // namespace stickbox
