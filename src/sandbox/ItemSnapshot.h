#pragma once
// One spawned item as it is now, so it can come back after it was deleted (undo) or be written to a
// save file: the inventory template it was cloned from, its pose, its bodies' velocities and the
// state of its components (see sb::ObjectSnapshot for what is kept and how it is written).
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "platform/app/ObjectSnapshot.h"

namespace sb {
class GameObject;
class Scene;
} // namespace sb

namespace stickbox {

class ItemSnapshot : public sb::ObjectSnapshot {
  public:
    /// The inventory template named `prefab` (the realItem of a slot of the scene's inventory), or
    /// nullptr. Only these templates are ever brought back, whatever a file names.
    static const sb::GameObject* inventoryTemplate(const sb::Scene& scene, const std::string& prefab);

    /// Captures an item of the scene (a root of Display::globalList); its template is found by its
    /// clone name ("Pistol(Clone)" came from "Pistol"). nullopt with `error` when it is not a clone
    /// of an inventory template.
    static std::optional<ItemSnapshot> capture(const sb::GameObject& item, std::string& error);
    /// Captures an item cloned from `templ`.
    static std::optional<ItemSnapshot> capture(const sb::GameObject& item, const sb::GameObject& templ,
                                               std::string& error);

    /// Brings the item back into `scene`: clones its template with the captured state, activates it
    /// and appends it to Display::globalList. nullptr with `error` when the template is gone from the
    /// inventory or the state does not fit it (nothing is added then).
    sb::GameObject* restore(sb::Scene& scene, std::string& error) const;
    /// The same with its template already found (inventoryTemplate), for many items at once.
    sb::GameObject* restore(sb::Scene& scene, const sb::GameObject& templ, std::string& error) const;

    // toJson() is sb::ObjectSnapshot's.
    /// Reads what toJson wrote; nullopt with `error` naming the field and what was expected.
    static std::optional<ItemSnapshot> fromJson(const nlohmann::json& j, std::string& error);
};

} // namespace stickbox
