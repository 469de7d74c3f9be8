#pragma once
// What each hit takes off the figure's health: the design's one table of hits, beside
// Stick::minusHealth, so a number is changed here and nowhere else. Items whose damage is their own
// field (a bullet's minusHea, a knife's and a heavy object's minus) are not in it.
namespace stickbox::hits {

/// A quick tap on a body part (StickPress), with the punch sound.
inline constexpr int kPunch = 5;
/// The iron (Pegla) and the taser (Taser).
inline constexpr int kIron = 5;
inline constexpr int kTaser = 15;
/// The fan (Ventilator), and a wall (Wall) with the punch sound.
inline constexpr int kFan = 20;
inline constexpr int kWall = 2;
/// The tesla coil.
inline constexpr int kTesla = 10;
/// The toaster: the figure comes out this far below the health it went in with (punch sound).
inline constexpr int kToast = 40;
/// Fire and smoke: a random integer from kBurnLo to kBurnHi - 1.
inline constexpr int kBurnLo = 3;
inline constexpr int kBurnHi = 6;
/// The detonations, to each figure in reach.
inline constexpr int kKasikara = 10;
inline constexpr int kGranata = 20;
inline constexpr int kC4 = 40;

} // namespace stickbox::hits
