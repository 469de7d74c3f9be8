// Promo documents come from the web: any bytes cut without crashing, and a document that is
// accepted gives each value exactly as the text between the first occurrences of its markers.
#include <cstdlib>
#include <string_view>

#include "menu/LoadPicture.h"

namespace {

struct Pair {
    std::string_view begin, end;
    std::string stickbox::PromoDocument::*value;
};
constexpr Pair kPairs[] = {
    {"POCETAK!!!", "KRAJ!!!", &stickbox::PromoDocument::urlPic1},
    {"POCETAK2!!!", "KRAJ2!!!", &stickbox::PromoDocument::imgPic1},
    {"POCETAK3!!!", "KRAJ3!!!", &stickbox::PromoDocument::urlPic2},
    {"POCETAK4!!!", "KRAJ4!!!", &stickbox::PromoDocument::imgPic2},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    stickbox::PromoDocument doc{"a", "b", "c", "d"};
    const bool accepted = stickbox::cutPromoDocument(text, doc);
    bool wellFormed = true;
    for (const Pair& p : kPairs) {
        size_t b = text.find(p.begin), e = text.find(p.end);
        if (b == std::string_view::npos || e == std::string_view::npos || e < b + p.begin.size()) {
            wellFormed = false;
            continue;
        }
        if (accepted && doc.*p.value != text.substr(b + p.begin.size(), e - b - p.begin.size())) std::abort();
    }
    if (accepted != wellFormed) std::abort();
    // A rejected document leaves the values as they were.
    if (!accepted && (doc.urlPic1 != "a" || doc.imgPic1 != "b" || doc.urlPic2 != "c" || doc.imgPic2 != "d"))
        std::abort();
    return 0;
}
