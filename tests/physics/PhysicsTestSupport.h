#pragma once
// A headless engine with only the physics area, fixture scenes from tests/data/physics, and small
// components that record or act on physics events.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/CoreComponents.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneLoader.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/physics/PhysicsQueries.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace sbtest {

using namespace sb;

inline const std::string kAssets = std::string(STICKBOX_TEST_DATA) + "/physics/assets";

/// One physics event as a component saw it.
struct Seen {
    enum Kind { ContactBegin, OverlapBegin, OverlapStay } kind;
    std::string other;       // the other collider's object
    std::string otherObject; // Contact::otherObject (contacts only)
    bool otherHasBody = false;
    Contact contact; // contacts only; pointers not to be followed later
    uint64_t step = 0;
    bool sawPending = false;  // either object was pending destruction at delivery
    bool sawDisabled = false; // either collider was disabled at delivery
};

/// Records every physics event it is given.
class Probe : public Component {
  public:
    std::vector<Seen> seen;

    void onContactBegin(const Contact& c) override {
        Seen s = record(Seen::ContactBegin, *c.other);
        s.otherObject = c.otherObject ? c.otherObject->name() : "";
        s.otherHasBody = c.otherBody != nullptr;
        s.contact = c;
        s.sawDisabled = s.sawDisabled || !c.self->isActiveAndEnabled();
        seen.push_back(s);
    }
    void onOverlapBegin(Collider2D& other) override { seen.push_back(record(Seen::OverlapBegin, other)); }
    void onOverlapStay(Collider2D& other) override { seen.push_back(record(Seen::OverlapStay, other)); }

    std::vector<Seen> of(Seen::Kind k) const {
        std::vector<Seen> out;
        for (auto& s : seen)
            if (s.kind == k) out.push_back(s);
        return out;
    }
    std::vector<Seen> with(Seen::Kind k, const std::string& other) const {
        std::vector<Seen> out;
        for (auto& s : seen)
            if (s.kind == k && s.other == other) out.push_back(s);
        return out;
    }

  private:
    Seen record(Seen::Kind k, Collider2D& other) {
        Seen s;
        s.kind = k;
        s.other = other.gameObject().name();
        s.step = PhysicsWorld::of(scene())->stepCount();
        s.sawPending = gameObject().destroyPending() || other.gameObject().destroyPending();
        s.sawDisabled = !other.isActiveAndEnabled();
        return s;
    }
};

/// Destroys whatever it touches or whatever enters its trigger, when tagged `tag`.
class DestroyOther : public Component {
  public:
    std::string tag;
    void onContactBegin(const Contact& c) override {
        if (c.otherObject->tag() == tag) scene().destroy(c.otherObject);
    }
    void onOverlapBegin(Collider2D& other) override {
        if (other.gameObject().tag() == tag) scene().destroy(&other.gameObject());
    }
};

/// Switches its object's collider off on the first contact, as a breaking bottle does.
class DisableColliderOnContact : public Component {
  public:
    void onContactBegin(const Contact&) override {
        for (Collider2D* c : gameObject().getComponents<Collider2D>())
            c->setEnabled(false);
    }
};

/// Clones a template once, on its first contact.
class CloneOnContact : public Component {
  public:
    ObjectRef templ;
    Vec2 at;
    ObjectRef made;
    void onContactBegin(const Contact&) override {
        if (made || !templ) return;
        made = scene().instantiate(*templ, Vec3(at, 0));
    }
};

/// Mirrors its object on every contact it begins, as an iron turned to face what it hit: each flip
/// rebuilds the collider's fixtures while the contact goes on.
class MirrorOnContact : public Component {
  public:
    void onContactBegin(const Contact&) override {
        Vec3 s = gameObject().localScale();
        gameObject().setLocalScale({-s.x, s.y, s.z});
    }
};

/// Stand-in for the renderer's component: the point query reads only its sorting order.
class SpriteRenderer : public Component {
  public:
    int sortingOrder = 0;
};

inline void registerTestComponents(Registry& r) {
    registerCoreComponents(r);
    registerPhysicsComponents(r);
    r.add<Probe>("Probe");
    r.add<DestroyOther>("DestroyOther").field("tag", &DestroyOther::tag);
    r.add<DisableColliderOnContact>("DisableColliderOnContact");
    r.add<MirrorOnContact>("MirrorOnContact");
    r.add<CloneOnContact>("CloneOnContact")
        .field("templ", &CloneOnContact::templ)
        .field("at", &CloneOnContact::at);
    r.add<SpriteRenderer>("SpriteRenderer").field("sortingOrder", &SpriteRenderer::sortingOrder);
}

/// A headless engine with the physics area and one fixture scene loaded.
class PhysicsScene {
  public:
    explicit PhysicsScene(const std::string& sceneName) {
        EngineOptions o;
        o.assetsDir = kAssets;
        o.settingsPath = ":memory:";
        engine = std::make_unique<Engine>(o);
        registerTestComponents(engine->registry());
        engine->addSubsystem(std::make_unique<PhysicsSystem>());
        loaded = engine->loadSceneFile(kAssets + "/scenes/" + sceneName + ".json");
    }
    Scene& scene() const { return *engine->scene(); }
    PhysicsWorld& world() const { return *PhysicsWorld::of(scene()); }
    GameObject* find(const std::string& path) const { return scene().findByPath(path, false); }
    template <class T> T* get(const std::string& path) const {
        GameObject* o = find(path);
        return o ? o->getComponent<T>() : nullptr;
    }
    Rigidbody2D* body(const std::string& path) const { return get<Rigidbody2D>(path); }
    Probe* probe(const std::string& path) const { return get<Probe>(path); }
    void frames(int n, float dt = 1.0f / 60.0f) {
        for (int i = 0; i < n; ++i)
            engine->runFrame(dt);
    }
    GameObject* prefab(const std::string& name) const {
        std::vector<AssetProblem> problems;
        return engine->prefabs().get(name, problems);
    }

    std::unique_ptr<Engine> engine;
    bool loaded = false;
};

inline std::vector<std::string> names(const std::vector<Collider2D*>& cs) {
    std::vector<std::string> out;
    for (Collider2D* c : cs)
        out.push_back(c->gameObject().name());
    return out;
}

} // namespace sbtest
