#pragma once
// What flames and smoke clouds share: the hit of a trigger that hurts whatever figure part stays in
// it, at most once per half second.
#include "figure/Hits.h"
#include "platform/engine/Component.h"

namespace stickbox {

/// Seconds a flame or cloud waits after each hit attempt.
inline constexpr float kBurnRest = 0.5f;
/// Damage per hit: a random integer from kBurnMinusLo to kBurnMinusHi - 1.
inline constexpr int kBurnMinusLo = hits::kBurnLo;
inline constexpr int kBurnMinusHi = hits::kBurnHi;

/// A hit attempt on a collider that stays in `self`'s trigger: when `canAttack` is set and the
/// collider's object is tagged "stick" with a Stick on its parent, takes 3 to 5 off (no punch
/// sound) and returns true; the caller then clears canAttack and starts its rest, which runs even
/// when the figure's own cool-down swallowed the hit.
bool burnHit(sb::Component& self, sb::Collider2D& other, bool canAttack);

} // namespace stickbox
