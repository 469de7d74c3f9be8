/*
 * Finds the inventory template behind a spawned item and leaves the copying of state to
 * ObjectSnapshot. Both directions go through inventoryTemplate: capture looks up the name the item
 * was cloned from, restore looks up the stored prefab name, and each then calls its overload that
 * takes the template. Results come back as an empty optional or nullptr, with the reason in the
 * error string.
 */
#include "sandbox/ItemSnapshot.h"

#include "core/CreateInstance.h"
#include "core/Display.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"

namespace stickbox {

using namespace sb;

namespace {} // namespace

// Searches the whole scene on each call and returns the first match, so a caller with many items
// should look the template up once and pass it on.
const GameObject* ItemSnapshot::inventoryTemplate(const Scene& scene, const std::string& prefab) {
    // The pages are part of the play scene, hidden ones included.
    for (GameObject* o : scene.allObjects())
        for (CreateInstance* slot : o->getComponents<CreateInstance>())
            if (const GameObject* t = slot->realItem.get(); t && t->name() == prefab) return t;
    return nullptr;
}

std::optional<ItemSnapshot> ItemSnapshot::capture(const GameObject& item, std::string& error) {
    const std::string& name = item.name();
    const GameObject* templ = nullptr;
    if (const auto kind = templateNameOf(item); item.scene() && kind && !kind->empty())
        templ = inventoryTemplate(*item.scene(), std::string(*kind));
    if (!templ) {
        error = "\"" + name + "\" is not a clone of an inventory item";
        return std::nullopt;
    }
    return capture(item, *templ, error);
}

std::optional<ItemSnapshot> ItemSnapshot::capture(const GameObject& item, const GameObject& templ,
                                                  std::string& error) {
    std::optional<ObjectSnapshot> s = ObjectSnapshot::capture(item, templ, error);
    if (!s) return std::nullopt;
    ItemSnapshot out;
    // ItemSnapshot adds no fields of its own, so moving the base part across fills it completely.
    static_cast<ObjectSnapshot&>(out) = std::move(*s);
    return out;
}

GameObject* ItemSnapshot::restore(Scene& scene, std::string& error) const {
    const GameObject* templ = inventoryTemplate(scene, prefab);
    if (!templ) {
        error = "the inventory has no item \"" + prefab + "\"";
        return nullptr;
    }
    return restore(scene, *templ, error);
}

GameObject* ItemSnapshot::restore(Scene& scene, const GameObject& templ, std::string& error) const {
    GameObject* item = ObjectSnapshot::restore(scene, templ, error);
    if (!item) return nullptr;
    // The item joins the list only after the base restore succeeded; without a Display it is still
    // returned, but unlisted.
    if (Display* d = Display::of(scene)) d->globalList.restore(*item);
    return item;
}

std::optional<ItemSnapshot> ItemSnapshot::fromJson(const nlohmann::json& j, std::string& error) {
    std::optional<ObjectSnapshot> s = ObjectSnapshot::fromJson(j, error);
    if (!s) return std::nullopt;
    ItemSnapshot out;
    static_cast<ObjectSnapshot&>(out) = std::move(*s);
    return out;
}

} // namespace stickbox
