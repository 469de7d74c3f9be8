#pragma once
// The game's few player-facing words in every language it speaks, in one table. A language is an
// index into it; English comes first and is what an unknown key or language falls back to.
#include <string_view>

namespace stickbox {

/// The languages in table order, each named in itself (what the settings screen shows).
inline constexpr const char* kLanguageNames[] = {"English", "Español"};
inline constexpr int kLanguageCount = 2;

/// The text for `key` in `language`; English when the language is out of range, the key itself
/// when the table has no such row (so a missing row shows up on screen, not as a blank).
std::string_view text(std::string_view key, int language);

} // namespace stickbox
