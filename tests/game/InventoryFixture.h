#pragma once
// Helpers for the toolbar and shop tests: the inventory's pages, slots and lock overlays of the real
// play scene, and a stand-in item for slots whose own items come later.
#include "PlayFixture.h"
#include "core/CreateInstance.h"
#include "platform/engine/Registry.h"
#include "platform/render/UIButton.h"

namespace stickbox::test {

inline sb::GameObject* page(PlayScene& p, int n) {
    return p.game.scene().findByPath("Inventory/Page" + std::to_string(n), false);
}

/// Turns an empty frame of page 1 into a working slot that spawns `item`, as a page author does.
inline sb::GameObject* makeSlot(PlayScene& p, const std::string& name, sb::GameObject* item, int freeItem) {
    sb::GameObject* slot = p.game.scene().findByPath("Page1/" + name, false);
    if (!slot) return nullptr;
    slot->getComponent<sb::UIButton>()->interactable = true;
    // The slot's own gate is under test, not the shop's lock over it.
    if (sb::GameObject* lock = slot->findChild("Lock")) lock->setActive(false);
    auto* ci = slot->getComponent<CreateInstance>();
    ci->realItem = item;
    ci->freeItem = freeItem;
    return slot;
}

/// The punch flash template: a plain object to stand in for an item.
inline sb::GameObject* standInItem(PlayScene& p) {
    return p.display()->effects->child(7);
}

inline std::vector<sb::GameObject*> clonesOf(PlayScene& p, const std::string& name) {
    return p.named(name + "(Clone)");
}

} // namespace stickbox::test
