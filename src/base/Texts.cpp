/*
 * Hands the lookup straight to the engine; the returned view owns no characters.
 */
#include "base/Texts.h"

#include "platform/engine/Engine.h"

namespace stickbox {

std::string_view text(sb::Engine& engine, std::string_view key) {
    return engine.text(key);
}

} // namespace stickbox
