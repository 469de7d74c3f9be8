/*
 * Builds the player's language list from the browser in the web build and from SDL elsewhere; the
 * preprocessor picks one of two bodies for the same function. Both copy the foreign strings into
 * std::string, free the source buffer and keep its order, and a null source gives an empty list.
 */
#include "platform/app/SystemLanguages.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdlib>
#else
#include <SDL.h>
#endif

namespace sb {

#ifdef __EMSCRIPTEN__
namespace {
// The browser's list, joined by commas; nothing under node, which has no navigator (SDL's own
// look-up would throw there).
// clang-format off
EM_JS(char*, browserLanguages, (), {
    if (typeof navigator === 'undefined') return 0;
    var list = navigator.languages && navigator.languages.length ? navigator.languages
             : navigator.language ? [navigator.language] : [];
    var s = list.join(',');
    var n = lengthBytesUTF8(s) + 1;
    var p = _malloc(n);
    stringToUTF8(s, p, n);
    return p;
});
// clang-format on
} // namespace

std::vector<std::string> systemLanguages() {
    std::vector<std::string> out;
    char* joined = browserLanguages();
    if (!joined) return out;
    std::string s = joined;
    std::free(joined);
    size_t begin = 0;
    // "de,en" has size 5: begin 0 finds the comma at 2 and adds "de", begin 3 finds none and adds
    // "en", then begin 6 ends the loop. An empty piece is skipped.
    while (begin <= s.size()) {
        size_t end = s.find(',', begin);
        if (end == std::string::npos) end = s.size();
        if (end > begin) out.push_back(s.substr(begin, end - begin));
        begin = end + 1;
    }
    return out;
}
#else
std::vector<std::string> systemLanguages() {
    std::vector<std::string> out;
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (!locales) return out;
    // The array has no count; an entry with a null language ends it. The country may be null,
    // which leaves the bare language.
    for (const SDL_Locale* l = locales; l->language; ++l)
        out.push_back(std::string(l->language) + (l->country ? std::string("-") + l->country : ""));
    SDL_free(locales);
    return out;
}
#endif

} // namespace sb
