/*
 * Each reader turns an integer setting into a yes or no: a key with no stored value counts as 1,
 * and anything but 0 means on.
 */
#include "base/SettingsKeys.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Settings.h"

namespace stickbox {

bool bloodOn(sb::Engine& engine) {
    return engine.settings().getInt(kBloodKey, 1) != 0;
}

bool healthBarOn(sb::Engine& engine) {
    return engine.settings().getInt(kHealthBarKey, 1) != 0;
}

bool hapticsOn(sb::Engine& engine) {
    return engine.settings().getInt(kHapticsKey, 1) != 0;
}

} // namespace stickbox
