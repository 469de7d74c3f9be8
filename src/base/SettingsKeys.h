#pragma once
// The keys of the stored settings that more than one game folder reads or writes, and the readers
// that check a stored value's range, so each rule is named once below every folder that uses it.
#include "base/Texts.h"
#include "platform/engine/TextTable.h"

namespace sb {
class Engine;
}

namespace stickbox {

/// The stored language: its place in assets/texts/languages.json (the engine reads it).
inline constexpr const char* kLanguageKey = sb::kLanguageKey;
/// Whether blood shows: 1 (the default) for on. The config's "blood" key still turns it off for a
/// whole run.
inline constexpr const char* kBloodKey = "settings.blood";
/// The menu's mode switch: 0 (the default) plays sound, 1 mutes the game.
inline constexpr const char* kModeKey = "mode";
/// The player's cash.
inline constexpr const char* kCashKey = "cash";
/// The armor skin the figure wears (an index into Display.skins, three sprites a skin).
inline constexpr const char* kArmorKey = "Armor";
/// The chosen background (an index into Display.BGs).
inline constexpr const char* kBackgroundKey = "BG";

/// Whether the health bar shows over a hurt figure: 1 (the default) for on.
inline constexpr const char* kHealthBarKey = "settings.healthBar";
/// Whether hits, shots and blasts vibrate the device: 1 (the default) for on.
inline constexpr const char* kHapticsKey = "settings.haptics";

/// Whether the stored settings show blood (the figure's bleeding asks).
bool bloodOn(sb::Engine& engine);
/// Whether the stored settings show the health bar.
bool healthBarOn(sb::Engine& engine);
/// Whether the stored settings let the game vibrate.
bool hapticsOn(sb::Engine& engine);

} // namespace stickbox
