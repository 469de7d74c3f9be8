/*
 * Handles a tap on a background button: an unlocked one first stores its number, then has the
 * scene's Display show it, so the choice is kept even when there is no Display.
 */
#include "progression/SelectBG.h"

#include "base/SettingsKeys.h"
#include "core/Display.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Settings.h"

namespace stickbox {

void SelectBG::OnClickCreateItem() {
    sb::Settings& settings = engine().settings();
    // Any value but 1, stored or default, ends the tap here.
    if (settings.getInt(gameObject().name(), freeItem) != 1) return;
    settings.setInt(kBackgroundKey, skinNum);
    if (Display* d = Display::of(scene())) d->ChangeBG(skinNum);
}

} // namespace stickbox

void stickbox::SelectBG::reflect(sb::TypeBuilder<SelectBG>& t) {
    t.field("freeItem", &SelectBG::freeItem)
        .range(0, 1)
        .field("skinNum", &SelectBG::skinNum)
        .range(0, 1000)
        .handler("OnClickCreateItem", &SelectBG::OnClickCreateItem);
}
