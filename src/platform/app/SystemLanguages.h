#pragma once
// The languages the player's system asks for, most wanted first.
#include <string>
#include <vector>

namespace sb {

/// Language codes as "de-DE", "pt-BR" or "en": on the desktop SDL's preferred locales (from LANG
/// and LANGUAGE on Linux), in the web build the browser's navigator.languages. Empty when the
/// system says nothing (or only "C").
std::vector<std::string> systemLanguages();

} // namespace sb
