// Shared sandbox links come from anyone: any fragment is refused with a reason or yields a text
// within the size limit, never a crash nor a long wait; what it yields is then read as a save file
// is; and the text a link carries comes back whole from the link made of it.
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/app/ShareLink.h"
#include "sandbox/SandboxFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string url =
        "https://stickbox.example/play/#sandbox=" + std::string(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<std::string> text = sb::readShareLink(url, error);
    if (!text) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (text->size() > sb::kShareLinkMaxText) std::abort();
    std::string again;
    std::optional<std::string> back =
        sb::readShareLink(sb::makeShareLink("https://x.example/", *text), again);
    if (!back || *back != *text) std::abort();
    std::string why;
    if (!stickbox::sandboxFromText(*text, why) && why.empty()) std::abort();
    return 0;
}
