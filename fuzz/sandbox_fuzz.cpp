// Sandbox files are read back from the player's storage, where anything may have happened to them:
// any bytes are refused or accepted without crashing, a refusal always says why, and what is
// accepted writes back to a text that reads as the same thing. What is accepted is then checked
// against the real play scene and, when it fits, built there and played for a frame, as Continue
// and Load do (a save's minusHea of INT_MIN was once found only there).
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "game/GameComponents.h"
#include "platform/app/TestGame.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SandboxFile.h"

namespace {
// One headless game for the whole run: a fresh engine per input would be all the fuzzer did.
sb::TestGame& playScene() {
    static std::unique_ptr<sb::TestGame> game = [] {
        sb::TestGameOptions o;
        o.assetsDir = STICKBOX_ASSETS_DIR;
        o.registerGame = &registerGameComponents;
        auto g = std::make_unique<sb::TestGame>(o);
        if (!g->loadScene(1)) std::abort();
        g->frames(1);
        return g;
    }();
    return *game;
}
} // namespace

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

    sb::TestGame& game = playScene();
    if (!stickbox::checkSandbox(game.scene(), *file, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (!stickbox::restoreSandbox(game.scene(), *file, error) && error.empty()) std::abort();
    game.frames(1);
    return 0;
}
