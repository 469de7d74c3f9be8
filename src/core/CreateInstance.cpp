/*
 * Spawns a slot's item on a tap: the unlock check, then the clone, then its entry in Display's
 * list.
 */
#include "core/CreateInstance.h"

#include "core/Display.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Settings.h"

namespace stickbox {

using namespace sb;

void CreateInstance::OnClickCreateItem() {
    // The object's name is the settings key, so renaming it loses the stored unlock; a stored 0
    // locks even when freeItem is 1.
    if (engine().settings().getInt(gameObject().name(), freeItem) != 1) return;
    Display* d = Display::of(scene());
    // Checked before cloning, so no item spawns without a Display to list it.
    if (!realItem || !d) return;
    // Always the world origin, wherever the camera looks.
    GameObject* item = scene().instantiate(*realItem, {0, 0, 0});
    item->setActive(true);
    d->globalList.add(scene(), *item);
}

} // namespace stickbox

void stickbox::CreateInstance::reflect(sb::TypeBuilder<CreateInstance>& t) {
    t.field("realItem", &CreateInstance::realItem)
        .field("freeItem", &CreateInstance::freeItem)
        .range(0, 1)
        .handler("OnClickCreateItem", &CreateInstance::OnClickCreateItem);
}
