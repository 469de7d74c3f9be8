// Input scripts: any text parses without crashing, and every position it lets through is finite and
// within the screen's or the world's scale.
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/input/InputScript.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> errors;
    sb::InputScript s = sb::InputScript::parse(std::string_view(reinterpret_cast<const char*>(data), size),
                                               "fuzz.txt", errors);
    for (const sb::ScriptEvent& e : s.events) {
        if (!std::isfinite(e.time) || e.time < 0) std::abort();
        if (e.at.kind != sb::ScriptPosition::Kind::Object &&
            !(std::fabs(e.at.value.x) <= 1e5f && std::fabs(e.at.value.y) <= 1e5f))
            std::abort();
    }
    return 0;
}
