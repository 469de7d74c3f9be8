#pragma once
// The one place where the game's push factors meet our physics. Every push of a weapon, tool,
// impact object, machine, hazard or blast is its designed factor times one of these scales, applied as a
// force for one physics step; the figure (about 10 kg, a forearm 0.45 kg) would be flung off the arena by the
// factors at face value.

namespace stickbox {

/// Weapons and hand tools. Their factors (3000 for a shot,
/// 10000 for a cut, burn or shock) are forces for one step on a much heavier figure; ours weighs
/// about 10 kg (a forearm 0.45 kg, the body 2.4 kg), and at face value a cut would fling it off
/// the screen (a cut gives the whole jointed figure 18 units/s). A quarter makes a cut or a burn
/// throw the struck limb and the figure with it about a body length, and a shot jolt the body by
/// a unit or two a second. The impact objects scale their harder blows by a tenth (below).
inline constexpr float kWeaponPushScale = 0.25f;

/// Impact objects and machines. Their factors (17000,
/// 20000, 30000) are forces for a figure of a real body's weight; ours weighs about 10 kg in all
/// (a forearm 0.45 kg), and at face value one push flings it across the whole arena in a step.
/// A tenth lets a struck limb fly at 30 to 60 units/s while the figure stumbles a few units and
/// stays on screen. Every such push goes through pushAway or pushSideways (ImpactHit.h).
inline constexpr float kPushScale = 0.1f;

/// Blasts of the detonation buttons scale their push (5000 for the small charge, 6000 for the
/// grenade and the C4) by what it acts on:
/// - a figure's part takes a tenth of the factor as a force, as from the impact objects: the figure
///   (about 10 kg in all, limbs of 0.45 to 2.4 kg) is blown a few body lengths and stays inside
///   the arena;
/// - anything else (the items, from a 0.5 kg knife to the 24 kg safe) takes a force in proportion
///   to its own mass, kBlastItemPushPerKg x factor x mass, so that every item leaves with the same
///   speed: 12 units/s from a C4 or a grenade, 10 from the small charge, enough to throw a pile
///   clear of the blast. The figure's tenth as a force moved the safe at 0.4 units/s.
inline constexpr float kBlastPushScale = 0.1f;
inline constexpr float kBlastItemPushPerKg = 0.12f;

/// The toaster's fling of the copy. A tenth, so the copy flies a few units up, not into the ceiling.
inline constexpr float kToasterPushScale = 0.1f;

/// The tesla coil's sideways throw. A figure carried into the zone has all ten parts thrown at
/// once: a fortieth jolts a limb and sends the whole figure a few units, where a tenth flung it out
/// of sight.
inline constexpr float kTeslaPushScale = 0.025f;

} // namespace stickbox
