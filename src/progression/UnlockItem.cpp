/*
 * Sells the button that a lock overlay covers. awake reads the price from the overlay's text and
 * hides the overlay if the unlock is already stored; OnClickUnlock later checks that price against
 * the cash, stores the purchase and hides the overlay. The settings key is the parent's name,
 * which the select buttons read as their own name, so renaming a button loses its stored unlock.
 */
#include "progression/UnlockItem.h"

#include "base/SettingsKeys.h"
#include "core/Display.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Settings.h"
#include "platform/render/UIText.h"

namespace stickbox {

using namespace sb;

namespace {
const UIText* priceText(const GameObject& overlay) {
    const GameObject* c = overlay.child(UnlockItem::priceChild);
    return c ? c->getComponent<UIText>() : nullptr;
}
} // namespace

std::optional<int> UnlockItem::parsePrice(const std::string& text) {
    if (text.empty() || text.size() > 9) return std::nullopt; // nine digits always fit an int
    int value = 0;
    for (char ch : text) {
        if (ch < '0' || ch > '9') return std::nullopt;
        // "42" gives 0 * 10 + 4 = 4, then 4 * 10 + 2 = 42.
        value = value * 10 + (ch - '0');
    }
    return value;
}

std::string UnlockItem::key() const {
    const GameObject* button = gameObject().parent();
    return button ? button->name() : std::string();
}

void UnlockItem::awake() {
    const UIText* t = priceText(gameObject());
    std::optional<int> p = t ? parsePrice(t->text) : std::nullopt;
    // -1 marks an unreadable price, which OnClickUnlock refuses; a price of 0 is valid and sells
    // even with no cash.
    price = p.value_or(-1);
    if (engine().settings().getInt(key(), 0) == 1) gameObject().setActive(false);
}

void UnlockItem::OnClickUnlock() {
    Display* d = Display::of(scene());
    if (!d || price < 0 || d->cash() < price) return;
    const int left = d->cash() - price;
    // Both or neither: a game killed mid-purchase never keeps the cash without the item, nor the
    // item without paying. A failed save leaves the lock in place and the cash untouched.
    if (!engine().settings().setInts({{kCashKey, left}, {key(), 1}})) return;
    // Reached only once the save has succeeded: with 500 cash and a price of 120, both the
    // settings and Display get 380.
    d->takeStoredCash(left);
    gameObject().setActive(false);
}

void UnlockItem::validate(std::vector<std::string>& problems) const {
    const UIText* t = priceText(gameObject());
    if (!t) {
        problems.push_back("child " + std::to_string(priceChild) +
                           " (the price): expected a UIText holding the price in decimal digits");
        return;
    }
    if (!parsePrice(t->text))
        problems.push_back("child " + std::to_string(priceChild) + " \"" +
                           gameObject().child(priceChild)->name() + "\" UIText/text: the price \"" + t->text +
                           "\" is not a whole number >= 0 in decimal digits");
}

} // namespace stickbox

void stickbox::UnlockItem::reflect(sb::TypeBuilder<UnlockItem>& t) {
    t.field("price", &UnlockItem::price)
        .range(-1, Display::kCashCap)
        .handler("OnClickUnlock", &UnlockItem::OnClickUnlock);
}
