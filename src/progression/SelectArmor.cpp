/*
 * Handles a tap on an armor button: if the flag stored under the object's own name allows it, the
 * skin number is stored and the scene's Display dresses the figure.
 */
#include "progression/SelectArmor.h"

#include "base/SettingsKeys.h"
#include "core/Display.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Settings.h"

namespace stickbox {

void SelectArmor::OnClickCreateItem() {
    sb::Settings& settings = engine().settings();
    // With nothing stored, freeItem decides, so 1 works without a purchase.
    if (settings.getInt(gameObject().name(), freeItem) != 1) return;
    settings.setInt(kArmorKey, skinNum);
    if (Display* d = Display::of(scene())) d->WearArmor(skinNum);
}

} // namespace stickbox

void stickbox::SelectArmor::reflect(sb::TypeBuilder<SelectArmor>& t) {
    t.field("freeItem", &SelectArmor::freeItem)
        .range(0, 1)
        .field("skinNum", &SelectArmor::skinNum)
        .range(0, 1000)
        .handler("OnClickCreateItem", &SelectArmor::OnClickCreateItem);
}
