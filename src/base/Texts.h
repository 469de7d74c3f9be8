#pragma once
// The game's player-facing words, in the language of the run. They are data, one file per language
// in assets/texts/, read by each engine into its text table (sb::TextTable); English fills in for a
// text a language lacks, and a key no file has shows as itself, so it is seen rather than blank.
#include <string_view>

namespace sb {
class Engine;
}

namespace stickbox {

/// The text of `key` in the run's language (see sb::Engine::language for how it is picked).
std::string_view text(sb::Engine& engine, std::string_view key);

} // namespace stickbox
