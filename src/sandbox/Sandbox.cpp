#include "sandbox/Sandbox.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Arena.h"
#include "core/CreateInstance.h"
#include "core/Display.h"
#include "core/WorldBounds.h"
#include "figure/Stick.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/StoredFile.h"
#include "platform/physics/PhysicsQueries.h"
#include "platform/physics/Rigidbody2D.h"
#include "sandbox/ItemSnapshot.h"
#include "sandbox/Undo.h"

namespace stickbox {

using namespace sb;

namespace {

/// How far inside the walls a loaded item's or body part's centre must lie, in world units.
constexpr float kArenaClearance = 0.6f;

/// The current figure's root while it lives (not dead, not on its way out), else nullptr.
GameObject* livingFigure(const Display& d) {
    Stick* stick = Stick::ofPart(d.stickBody.get());
    if (!stick || stick->gameObject().destroyPending() || !stick->alive()) return nullptr;
    return &stick->gameObject();
}

/// The templates a saved item may name: those of the inventory's slots, hidden pages included (as
/// ItemSnapshot::inventoryTemplate finds them), gathered once for a whole sandbox.
using Templates = std::unordered_map<std::string, const GameObject*>;
Templates inventoryTemplates(const Scene& scene) {
    Templates out;
    for (GameObject* o : scene.allObjects())
        for (CreateInstance* slot : o->getComponents<CreateInstance>())
            if (const GameObject* t = slot->realItem.get()) out.emplace(t->name(), t);
    return out;
}

/// The scene's world bounds, or nullptr when it has none.
const WorldBounds* worldOf(const Scene& scene) {
    for (GameObject* o : scene.allObjects())
        if (const WorldBounds* w = o->getComponent<WorldBounds>()) return w;
    return nullptr;
}
bool inside(const WorldBounds* w, Vec2 p) {
    return !w || (p.x >= w->min.x && p.x <= w->max.x && p.y >= w->min.y && p.y <= w->max.y);
}

bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

/// Where each saved item is built. Items saved on the very spot of an earlier one (a hand-made or
/// damaged file: play never leaves two items there) would take Box2D many frames of every body
/// against every other to push apart, so they are spread over the free places of a grid around
/// the spot, nearest first, in the same room (no ground in between) and inside the world; when
/// every place holds one, a second round begins, and so on, so a cluster of any size becomes small
/// piles that separate at once. Everything else is built where it was saved.
std::vector<Vec2> placesFor(Scene& scene, const std::vector<ObjectSnapshot>& items,
                            const WorldBounds* world) {
    constexpr float kSameSpot = 0.1f; // closer than any two bodies that rest against each other
    constexpr float kSpacing = 0.75f; // of the grid the items are spread over
    constexpr int kReach = 40;        // grid places each way from the spot
    auto cellOf = [](Vec2 p) {
        return (int64_t(std::floor(p.x / kSpacing)) << 32) ^
               (int64_t(std::floor(p.y / kSpacing)) & 0xffffffff);
    };
    // Where the items built where they were saved lie, by grid cell, to find the same spot and to
    // count what a place already holds.
    std::unordered_map<int64_t, std::vector<Vec2>> kept;
    std::unordered_map<int64_t, int> load;
    auto onSpot = [&](Vec2 p) {
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                auto it = kept.find(cellOf({p.x + float(dx) * kSpacing, p.y + float(dy) * kSpacing}));
                if (it == kept.end()) continue;
                for (Vec2 q : it->second)
                    if (std::fabs(q.x - p.x) < kSameSpot && std::fabs(q.y - p.y) < kSameSpot) return true;
            }
        return false;
    };
    std::vector<Vec2> out;
    out.reserve(items.size());
    std::vector<size_t> stacked;
    for (size_t i = 0; i < items.size(); ++i) {
        const Vec2 at = items[i].position.xy();
        out.push_back(at);
        if (onSpot(at)) {
            stacked.push_back(i);
            continue;
        }
        kept[cellOf(at)].push_back(at);
        ++load[cellOf(at)];
    }
    // Per spot: its places, nearest first, and how far the current round has come.
    struct Spread {
        std::vector<Vec2> places;
        size_t next = 0;
        int round = 1;
    };
    std::unordered_map<int64_t, Spread> spreads;
    for (size_t i : stacked) {
        const Vec2 spot = out[i];
        Spread& s = spreads[cellOf(spot)];
        if (s.places.empty()) {
            for (int dx = -kReach; dx <= kReach; ++dx)
                for (int dy = -kReach; dy <= kReach; ++dy) {
                    const Vec2 c{spot.x + float(dx) * kSpacing, spot.y + float(dy) * kSpacing};
                    Vec2 hit;
                    if (inside(world, c) && !insideGround(scene, c) && !firstGroundHit(scene, spot, c, hit))
                        s.places.push_back(c);
                }
            std::sort(s.places.begin(), s.places.end(), [&](Vec2 a, Vec2 b) {
                const float da = (a - spot).length(), db = (b - spot).length();
                return da != db ? da < db : a.y != b.y ? a.y < b.y : a.x < b.x;
            });
            if (s.places.empty()) s.places.push_back(spot);
        }
        // The nearest place that holds fewer than this round's count; past the last, a new round.
        for (size_t tries = 0; tries <= s.places.size(); ++tries) {
            if (s.next == s.places.size()) {
                s.next = 0;
                ++s.round;
            }
            const Vec2 c = s.places[s.next++];
            if (load[cellOf(c)] < s.round) {
                out[i] = c;
                ++load[cellOf(c)];
                break;
            }
        }
    }
    return out;
}

} // namespace

SandboxFile captureSandbox(Scene& scene) {
    SandboxFile file;
    file.game = gameVersion();
    Display* d = Display::of(scene);
    if (!d) return file;

    if (Camera* cam = scene.mainCamera()) {
        file.camera.position = cam->gameObject().position().xy();
        file.camera.size = cam->orthographicSize;
        file.camera.zoomTarget = d->orthSize;
    }

    const WorldBounds* world = worldOf(scene);
    if (GameObject* root = livingFigure(*d)) {
        SandboxFile::Figure figure;
        bool outside = false;
        figure.health = Stick::of(root)->health;
        for (int i = 0; i < root->childCount(); ++i) {
            GameObject* part = root->child(i);
            auto* rb = part->getComponent<Rigidbody2D>();
            if (!rb) continue;
            SavedPart p{i, part->position().xy(), part->eulerAngles().z, rb->velocity(),
                        rb->angularVelocity()};
            // A pose that is not finite would be refused at the next load and take the file with it.
            if (!finite(p.position) || !finite(p.velocity) || !std::isfinite(p.rotation) ||
                !std::isfinite(p.angularVelocity))
                continue;
            // A part flung out of the world this very frame: the figure is not saved, not the save lost.
            if (!inside(world, p.position)) outside = true;
            figure.parts.push_back(p);
        }
        if (!outside && figure.health >= 1 && figure.health <= Stick::kFullHealth)
            file.figure = std::move(figure);
    }

    const Templates templates = inventoryTemplates(scene);
    file.items.reserve(std::min(d->globalList.size(), size_t(kSandboxMaxItems)));
    // A save holds at most kSandboxMaxItems, so it always loads again: the newest are kept.
    size_t first = 0;
    if (d->globalList.size() > size_t(kSandboxMaxItems)) {
        first = d->globalList.size() - size_t(kSandboxMaxItems);
        if (Engine* e = scene.engine())
            e->log().warning("sandbox save: ", d->globalList.size(), " items, more than a save holds (",
                             kSandboxMaxItems, "); the oldest ", first, " are left out");
    }
    for (size_t n = first; n < d->globalList.size(); ++n) {
        const ObjectRef& ref = d->globalList[n];
        GameObject* item = ref.get();
        // One that left the world is on its way out (WorldBounds removes it at its next step).
        if (!item || item->destroyPending() || !inside(world, item->position().xy())) continue;
        std::string error;
        const auto kind = templateNameOf(*item);
        auto t = kind ? templates.find(std::string(*kind)) : templates.end();
        std::optional<ItemSnapshot> s;
        if (t != templates.end())
            s = ItemSnapshot::capture(*item, *t->second, error);
        else
            error = "not a clone of an inventory item";
        if (s)
            file.items.push_back(std::move(*s));
        else if (Engine* e = scene.engine())
            e->log().warning("sandbox save: item \"", item->name(), "\" left out: ", error);
    }
    return file;
}

bool checkSandbox(const Scene& scene, const SandboxFile& file, std::string& error, bool deep) {
    const Display* d = Display::of(scene);
    if (!d) {
        error = "this scene has no sandbox (no Display on its main camera)";
        return false;
    }
    const Templates templates = inventoryTemplates(scene);
    auto near = [](Vec2 v, float limit) { return std::fabs(v.x) <= limit && std::fabs(v.y) <= limit; };
    // Inside the world, when the scene says where it ends: the figure would be lost outside, and an
    // item would only be removed again.
    const WorldBounds* world = worldOf(scene);
    auto inWorld = [&](Vec2 p) { return inside(world, p); };
    for (size_t i = 0; i < file.items.size(); ++i) {
        const ObjectSnapshot& item = file.items[i];
        const std::string where = "/items/" + std::to_string(i);
        if (!templates.count(item.prefab)) {
            error = where + "/prefab: \"" + item.prefab + "\" is not an item of this game's inventory";
            return false;
        }
        if (!near(item.position.xy(), kSandboxMaxCoordinate) || !inWorld(item.position.xy())) {
            error = where + "/position: expected inside the world";
            return false;
        }
        if (std::string why;
            deep && scene.engine() && !item.fits(*scene.engine(), *templates.at(item.prefab), why)) {
            error = where + ": " + why;
            return false;
        }
        for (size_t b = 0; b < item.bodies.size(); ++b)
            if (!near(item.bodies[b].velocity, kSandboxMaxSpeed) ||
                std::fabs(item.bodies[b].angularVelocity) > kSandboxMaxSpeed) {
                error = where + "/bodies/" + std::to_string(b) + ": expected speeds below " +
                        std::to_string(int(kSandboxMaxSpeed));
                return false;
            }
    }
    // Where the player's own pan and zoom can take the camera (Display's limits, with the few
    // hundredths a last zoom step may overshoot): a camera anywhere else shows the player nothing.
    const Vec2 cam = file.camera.position;
    if (cam.x < -25.5f || cam.x > 25.5f || cam.y < -6.2f || cam.y > 18.2f) {
        error = "/camera/position: expected where the pan reaches (x -25 to 25, y -5.72 to 17.72)";
        return false;
    }
    if (file.camera.size < 2.5f || file.camera.size > 10.5f) {
        error = "/camera/size: expected a size the zoom reaches (3 to 10)";
        return false;
    }
    if (file.figure) {
        const GameObject* templ = d->stickCopy.get();
        if (!templ) {
            error = "/figure: this scene has no figure template";
            return false;
        }
        for (size_t i = 0; i < file.figure->parts.size(); ++i) {
            const int child = file.figure->parts[i].child;
            const GameObject* part = templ->child(child);
            if (!part || !part->getComponent<Rigidbody2D>()) {
                error = "/figure/parts/" + std::to_string(i) + "/child: the figure has no body part " +
                        std::to_string(child);
                return false;
            }
            if (!inWorld(file.figure->parts[i].position)) {
                error = "/figure/parts/" + std::to_string(i) + "/position: expected inside the world";
                return false;
            }
        }
    }
    return true;
}

bool restoreSandbox(Scene& scene, const SandboxFile& file, std::string& error) {
    // The cheap checks; each item's own state is checked as it is built, and a misfit undoes them all.
    if (!checkSandbox(scene, file, error, false)) return false;
    Display* d = Display::of(scene);

    // The saved items are built first and the old ones go only once all of them stand, so a
    // failure on the way leaves the sandbox as it was.
    std::vector<ObjectRef> old = d->globalList.release();
    d->globalList.reserve(file.items.size());
    const Templates templates = inventoryTemplates(scene);
    const std::vector<Vec2> places = placesFor(scene, file.items, worldOf(scene));
    for (size_t i = 0; i < file.items.size(); ++i) {
        std::string why;
        const ObjectSnapshot& saved = file.items[i];
        GameObject* item = nullptr;
        if (places[i] == saved.position.xy()) {
            item = saved.restore(scene, *templates.at(saved.prefab), why);
        } else {
            ObjectSnapshot moved = saved;
            moved.position = {places[i].x, places[i].y, saved.position.z};
            item = moved.restore(scene, *templates.at(saved.prefab), why);
        }
        if (item) d->globalList.restore(*item);
        if (!item) {
            for (const ObjectRef& built : d->globalList)
                if (GameObject* o = built.get()) scene.destroy(o);
            d->globalList.replace(std::move(old));
            error = "/items/" + std::to_string(i) + ": " + why;
            return false;
        }
    }
    for (ObjectRef& ref : old)
        if (GameObject* o = ref.get()) scene.destroy(o);

    // A sandbox saved on a wider screen had a wider arena: the walls move out to hold it (and the
    // camera fits the wider arena, since the saved view was another screen's).
    bool widened = false;
    if (Arena* arena = Arena::of(scene)) {
        std::vector<float> xs;
        for (const ObjectSnapshot& item : file.items)
            xs.push_back(item.position.x);
        if (file.figure)
            for (const SavedPart& p : file.figure->parts)
                xs.push_back(p.position.x);
        widened = arena->holdAll(xs, kArenaClearance);
    }
    if (Undo* undo = Undo::of(scene)) undo->clear();

    if (file.figure) {
        if (GameObject* root = livingFigure(*d)) {
            for (const SavedPart& p : file.figure->parts) {
                GameObject* part = root->child(p.child);
                auto* rb = part ? part->getComponent<Rigidbody2D>() : nullptr;
                if (!rb) continue; // checked against the template; a figure changed since keeps its pose
                const float z = part->position().z;
                part->setPosition({p.position.x, p.position.y, z});
                part->setEulerAngles({0, 0, p.rotation});
                rb->setVelocity(p.velocity);
                rb->setAngularVelocity(p.angularVelocity);
            }
            Stick* stick = Stick::of(root);
            stick->health = file.figure->health;
            stick->CreateModrice();
        }
    }

    if (Camera* cam = scene.mainCamera(); cam && !widened) {
        const float z = cam->gameObject().position().z;
        cam->gameObject().setPosition({file.camera.position.x, file.camera.position.y, z});
        cam->orthographicSize = file.camera.size;
        d->orthSize = file.camera.zoomTarget;
        d->zoomIn = d->zoomOut = false;
    }
    return true;
}

} // namespace stickbox
