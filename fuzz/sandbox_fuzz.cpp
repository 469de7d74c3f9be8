// Sandbox files are read back from the player's storage, where anything may have happened to them:
// any bytes are refused or accepted without crashing, a refusal always says why, and what is
// accepted writes back to a text that reads as the same thing.
#include <cstdlib>
#include <string>
#include <string_view>

#include "sandbox/SandboxFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<stickbox::SandboxFile> file = stickbox::sandboxFromText(text, error);
    if (!file) {
        if (error.empty()) std::abort();
        return 0;
    }
    const std::string once = stickbox::sandboxToText(*file);
    std::string again;
    std::optional<stickbox::SandboxFile> back = stickbox::sandboxFromText(once, again);
    if (!back) std::abort();
    if (stickbox::sandboxToText(*back) != once) std::abort();
    return 0;
}
