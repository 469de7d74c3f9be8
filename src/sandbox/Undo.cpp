#include "sandbox/Undo.h"

#include <algorithm>
#include <climits>
#include <string_view>
#include <unordered_map>

#include "core/Display.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"

namespace stickbox {

using namespace sb;

namespace {
/// The Undo found in the scene, kept while it lives: every spawn and deletion asks for it.
struct UndoOfScene : SceneExtension {
    Ref<Undo> undo;
};
} // namespace

Undo* Undo::of(const Scene& scene) {
    auto* found = scene.extension<UndoOfScene>();
    if (found)
        if (Undo* u = found->undo.get()) return u;
    Undo* u = nullptr;
    for (GameObject* o : scene.allObjects())
        if ((u = o->getComponent<Undo>())) break;
    if (!u) return nullptr;
    // What is kept is a look-up's result, not the scene's state, so a const scene may keep it.
    if (!found) found = &const_cast<Scene&>(scene).setExtension(std::make_unique<UndoOfScene>());
    found->undo = u;
    return u;
}

std::unordered_map<const GameObject*, Undo::Cell> Undo::liveCells() const {
    std::unordered_map<const GameObject*, Cell> out;
    for (const Step& s : steps_) {
        if (s.spawned)
            if (GameObject* o = s.spawned->get()) out.emplace(o, s.spawned);
        for (const Removed& r : s.removed)
            if (GameObject* o = r.cell->get()) out.emplace(o, r.cell);
    }
    return out;
}

void Undo::push(Step step) {
    if (steps_.size() >= size_t(kMaxSteps)) steps_.erase(steps_.begin());
    steps_.push_back(std::move(step));
    showState();
}

void Undo::recordSpawn(GameObject& item) {
    Step s;
    // A new item: no step names it yet.
    s.spawned = std::make_shared<ObjectRef>(&item);
    push(std::move(s));
}

void Undo::recordRemoval(const std::vector<GameObject*>& items) {
    Display* d = Display::of(scene());
    if (!d) return;
    Step s;
    // A delete-all of many items has few kinds: each kind's template is looked up once.
    std::unordered_map<std::string, const GameObject*> templates;
    const std::unordered_map<const GameObject*, Cell> cells = liveCells();
    std::unordered_map<const GameObject*, size_t> listed;
    for (size_t i = 0; i < d->globalList.size(); ++i)
        if (GameObject* o = d->globalList[i].get()) listed.emplace(o, i);
    for (GameObject* item : items) {
        if (!item || item->destroyPending()) continue;
        auto at = listed.find(item);
        if (at == listed.end()) continue;
        std::string error;
        std::optional<ItemSnapshot> snap;
        if (const auto cloned = templateNameOf(*item)) {
            const std::string kind(*cloned);
            auto t = templates.find(kind);
            if (t == templates.end())
                t = templates.emplace(kind, ItemSnapshot::inventoryTemplate(scene(), kind)).first;
            if (t->second) snap = ItemSnapshot::capture(*item, *t->second, error);
        }
        if (!snap && error.empty()) snap = ItemSnapshot::capture(*item, error);
        if (!snap) {
            engine().log().warning("undo: " + error + "; its deletion cannot be undone");
            continue;
        }
        auto cell = cells.find(item);
        s.removed.push_back({std::move(*snap),
                             cell != cells.end() ? cell->second : std::make_shared<ObjectRef>(item),
                             at->second});
    }
    if (!s.removed.empty()) push(std::move(s));
}

void Undo::dropStaleTop() {
    auto stale = [](const Step& s) {
        const GameObject* item = s.spawned ? s.spawned->get() : nullptr;
        return s.spawned && (!item || item->destroyPending());
    };
    while (!steps_.empty() && stale(steps_.back()))
        steps_.pop_back();
}

void Undo::OnClickUndo() {
    dropStaleTop();
    Display* d = Display::of(scene());
    if (steps_.empty() || !d) {
        showState();
        return;
    }
    Step step = std::move(steps_.back());
    steps_.pop_back();
    if (step.spawned) {
        GameObject* item = step.spawned->get();
        // Out of sight at once, even while time is held and the end-of-frame removal waits.
        d->globalList.drop(scene(), *item);
        if (d->pressedInst == item) d->pressedInst = nullptr;
    } else {
        std::unordered_map<std::string, const GameObject*> templates;
        for (const Removed& r : step.removed) {
            std::string error;
            auto t = templates.find(r.snapshot.prefab);
            if (t == templates.end())
                t = templates
                        .emplace(r.snapshot.prefab,
                                 ItemSnapshot::inventoryTemplate(scene(), r.snapshot.prefab))
                        .first;
            GameObject* back = t->second ? r.snapshot.restore(scene(), *t->second, error) : nullptr;
            if (!t->second) error = "the inventory has no item \"" + r.snapshot.prefab + "\"";
            if (!back) {
                engine().log().warning("undo: " + error);
                continue;
            }
            // Back in the place it left, when that entry is still empty (the bin leaves one).
            d->globalList.returnTo(*back, r.listIndex);
            *r.cell = back;
        }
    }
    ++undone;
    dropStaleTop();
    showState();
}

void Undo::update(float) {
    // An item exploded or flung out of the world leaves its spawn step with nothing to undo.
    const size_t before = steps_.size();
    dropStaleTop();
    if (steps_.size() != before) showState();
}

void Undo::clear() {
    steps_.clear();
    showState();
}

void Undo::showState() {
    depth = int(steps_.size());
    if (UIButton* b = button.get()) b->interactable = depth > 0;
}

} // namespace stickbox

void stickbox::Undo::reflect(sb::TypeBuilder<Undo>& t) {
    t.field("button", &Undo::button)
        .field("depth", &Undo::depth)
        .range(0, INT_MAX)
        .field("undone", &Undo::undone)
        .range(0, INT_MAX)
        .handler("OnClickUndo", &Undo::OnClickUndo);
}
