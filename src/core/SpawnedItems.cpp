#include "core/SpawnedItems.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"

namespace stickbox {

using namespace sb;

namespace {
/// The history found in the scene, kept while it lives: every spawn and removal asks for it.
struct HistoryOfScene : SceneExtension {
    ComponentRef component;
    ItemHistory* history = nullptr;
};
} // namespace

ItemHistory* ItemHistory::of(const Scene& scene) {
    auto* found = scene.extension<HistoryOfScene>();
    if (found && found->component.get()) return found->history;
    for (GameObject* o : scene.allObjects())
        for (Component* c : o->components())
            if (auto* h = dynamic_cast<ItemHistory*>(c)) {
                // What is kept is a look-up's result, not the scene's state, so a const scene may keep it.
                if (!found)
                    found = &const_cast<Scene&>(scene).setExtension(std::make_unique<HistoryOfScene>());
                found->component = ComponentRef(c);
                found->history = h;
                return h;
            }
    return nullptr;
}

void SpawnedItems::add(Scene& scene, GameObject& item) {
    list_.push_back(&item);
    if (ItemHistory* h = ItemHistory::of(scene)) h->recordSpawn(item);
}

void SpawnedItems::restore(GameObject& item) {
    list_.push_back(&item);
}

void SpawnedItems::returnTo(const GameObject& item, size_t place) {
    if (list_.empty() || list_.back().get() != &item) return;
    if (place + 1 < list_.size() && !list_[place]) {
        list_[place] = list_.back();
        list_.pop_back();
    }
}

void SpawnedItems::removing(Scene& scene, const std::vector<GameObject*>& items) {
    if (ItemHistory* h = ItemHistory::of(scene)) h->recordRemoval(items);
}

void SpawnedItems::removeAll(Scene& scene) {
    // Items the bin or their own behaviour already removed read as none and are skipped.
    if (ItemHistory* h = ItemHistory::of(scene)) {
        std::vector<GameObject*> items;
        for (ObjectRef& item : list_)
            if (GameObject* o = item.get()) items.push_back(o);
        h->recordRemoval(items); // one step: an undo brings them all back
    }
    for (ObjectRef& item : list_)
        if (GameObject* o = item.get()) scene.destroy(o);
    list_.clear();
}

void SpawnedItems::removeNow(Scene& scene, const std::vector<GameObject*>& items) {
    removing(scene, items);
    list_.erase(std::remove_if(list_.begin(), list_.end(),
                               [&](const ObjectRef& r) {
                                   return std::find(items.begin(), items.end(), r.get()) != items.end();
                               }),
                list_.end());
    for (GameObject* item : items) {
        item->setActive(false);
        scene.destroy(item);
    }
}

void SpawnedItems::drop(Scene& scene, GameObject& item) {
    list_.erase(std::remove(list_.begin(), list_.end(), &item), list_.end());
    item.setActive(false);
    scene.destroy(&item);
}

int SpawnedItems::removeOutside(Scene& scene, Vec2 min, Vec2 max) {
    // Compacted in place: only the entries of the items removed here go. Entries of items the bin
    // or their own behaviour removed stay as they were.
    size_t kept = 0;
    int count = 0;
    for (size_t i = 0; i < list_.size(); ++i) {
        GameObject* o = list_[i].get();
        if (o) {
            const Vec3 p = o->position();
            if (p.x < min.x || p.x > max.x || p.y < min.y || p.y > max.y) {
                scene.destroy(o);
                continue;
            }
            ++count;
        }
        if (kept != i) list_[kept] = list_[i];
        ++kept;
    }
    list_.resize(kept);
    return count;
}

std::vector<ObjectRef> SpawnedItems::release() {
    std::vector<ObjectRef> out = std::move(list_);
    list_.clear();
    return out;
}

} // namespace stickbox
