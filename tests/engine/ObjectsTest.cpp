// Scene objects: hierarchy and transforms, lifecycle order, cloning, deferred destruction, handles.
#include "EngineFixture.h"
#include "platform/engine/Log.h"

using namespace sb;
using namespace sbtest;

namespace {
void expectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}
} // namespace

TEST_F(EngineTest, WorldTransformComposesParents) {
    ASSERT_TRUE(
        loadText(R"({"objects": [{"name": "p", "position": [1, 2, 0], "rotation": 90, "scale": [2, 2, 1],
        "children": [{"name": "c", "position": [1, 0, 0]}]}]})"));
    GameObject* c = scene().findByPath("p/c");
    ASSERT_NE(c, nullptr);
    expectNear(c->position(), {1, 4, 0});
    EXPECT_NEAR(c->eulerAngles().z, 90, 1e-4);
    c->setPosition({0, 0, 0});
    expectNear(c->position(), {0, 0, 0});
    expectNear(c->localPosition(), {-1, 0.5f, 0});
    EXPECT_EQ(c->parent()->child(0), c);
    EXPECT_EQ(c->parent()->child(1), nullptr);
}

TEST_F(EngineTest, LifecycleRunsInOrderAndFollowsActivation) {
    ASSERT_TRUE(loadText(R"({"objects": [{"name": "a", "components": [{"type": "Probe"}]},
        {"name": "b", "active": false, "components": [{"type": "Probe"}]}]})"));
    EXPECT_EQ(hookLog(), (std::vector<std::string>{"a.awake", "a.enable"}));
    frames(1);
    EXPECT_EQ(hookLog().back(), "a.start");
    GameObject* b = scene().findByPath("b", false);
    ASSERT_NE(b, nullptr);
    EXPECT_FALSE(b->activeInHierarchy());
    EXPECT_EQ(b->getComponent<Probe>()->updates, 0);
    hookLog().clear();
    b->setActive(true);
    EXPECT_EQ(hookLog(), (std::vector<std::string>{"b.awake", "b.enable"}));
    frames(2);
    EXPECT_EQ(b->getComponent<Probe>()->updates, 2); // started and stepped on its first frame
    b->setActive(false);
    b->setActive(true); // awake runs once only
    EXPECT_EQ(std::count(hookLog().begin(), hookLog().end(), "b.awake"), 1);
    EXPECT_EQ(hookLog().back(), "b.enable");
}

TEST_F(EngineTest, ParentDeactivationDisablesChildren) {
    ASSERT_TRUE(loadText(
        R"({"objects": [{"name": "p", "children": [{"name": "c", "components": [{"type": "Probe"}]}]}]})"));
    GameObject* p = scene().findByPath("p");
    GameObject* c = scene().findByPath("p/c");
    p->setActive(false);
    EXPECT_TRUE(c->activeSelf());
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_EQ(hookLog().back(), "c.disable");
    EXPECT_EQ(scene().findByPath("c"), nullptr); // look-ups skip inactive objects
    EXPECT_EQ(scene().findByPath("c", false), c);
}

TEST_F(EngineTest, CloneCopiesFieldsAndRemapsInternalReferences) {
    ASSERT_TRUE(engine->loadScene(0));
    std::vector<AssetProblem> problems;
    GameObject* rig = engine->prefabs().get("Rig", problems);
    ASSERT_NE(rig, nullptr);
    GameObject* c = scene().instantiate(*rig, {5, -1.5f, 0});
    EXPECT_EQ(c->name(), "Rig(Clone)");
    EXPECT_EQ(c->tag(), "rig");
    expectNear(c->position(), {5, -1.5f, 0});
    auto* p = c->getComponent<Probe>();
    EXPECT_EQ(p->hp, 7);
    EXPECT_EQ(p->label, "root");
    // References inside the template now point at the clone's own parts...
    EXPECT_EQ(p->target.get(), c->child(0)->child(0));
    EXPECT_EQ(p->partner.get(), c->child(0)->getComponent<Probe>());
    ASSERT_EQ(p->list.size(), 3u);
    EXPECT_EQ(p->list[0].get(), c);
    EXPECT_EQ(p->list[1].get(), c->child(0));
    // ...and references outside it stay where they were.
    EXPECT_EQ(p->list[2].get(), engine->prefabs().get("Leaf", problems));
    ASSERT_EQ(p->onClick.size(), 1u);
    EXPECT_EQ(p->onClick[0].target.get(), c->child(0));
    ASSERT_TRUE(p->sprite);
    EXPECT_EQ(p->sprite->name, "dot");
    EXPECT_EQ(p->clip->name, "beep");
    // The template itself is untouched and never runs.
    EXPECT_EQ(rig->getComponent<Probe>()->target.get(), rig->child(0)->child(0));
    EXPECT_FALSE(rig->activeInHierarchy());
    EXPECT_TRUE(invokeHandler(p->onClick[0]));
    EXPECT_EQ(c->child(0)->getComponent<Probe>()->pokes, 1);
}

TEST_F(EngineTest, NestedPrefabOverridesApply) {
    ASSERT_TRUE(engine->loadScene(0));
    GameObject* inner = scene().findByPath("H/inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->getComponent<Probe>()->hp, 99);
    EXPECT_FALSE(inner->child(0)->activeSelf());
    auto* w = scene().findByPath("Watcher")->getComponent<Probe>();
    EXPECT_EQ(w->target.get(), inner->child(0)->child(0));
    EXPECT_EQ(w->partner.get(), inner->getComponent<Probe>());
    EXPECT_EQ(scene().gravity().y, -5);
    ASSERT_NE(scene().mainCamera(), nullptr);
    EXPECT_EQ(scene().mainCamera()->orthographicSize, 4);
}

TEST_F(EngineTest, DestructionIsDeferredAndHandlesReadAsNone) {
    ASSERT_TRUE(loadText(R"({"objects": [{"name": "p", "components": [{"type": "Probe"}],
        "children": [{"name": "c", "components": [{"type": "Probe"}]}]}, {"name": "q"}]})"));
    GameObject* p = scene().findByPath("p");
    ObjectRef pRef = p, cRef = p->child(0), qRef = scene().findByPath("q");
    Ref<Probe> probe = p->getComponent<Probe>();
    std::vector<ObjectRef> spawned{pRef, qRef, cRef};
    scene().destroy(p);
    EXPECT_TRUE(pRef); // still there until the end of the frame
    EXPECT_TRUE(p->destroyPending());
    frames(1);
    EXPECT_FALSE(pRef);
    EXPECT_FALSE(cRef);
    EXPECT_FALSE(probe);
    EXPECT_EQ(probe.get(), nullptr);
    EXPECT_TRUE(qRef);
    int alive = 0;
    for (auto& r : spawned)
        if (r) ++alive;
    EXPECT_EQ(alive, 1);
    EXPECT_NE(std::find(hookLog().begin(), hookLog().end(), "c.destroy"), hookLog().end());
    // A new object reusing the freed slot is not mistaken for the old one.
    scene().createObject("fresh");
    EXPECT_FALSE(pRef);
    EXPECT_FALSE(cRef);
}

TEST_F(EngineTest, DelayedDestructionWaitsItsTime) {
    ASSERT_TRUE(loadText(R"({"objects": [{"name": "p"}]})"));
    ObjectRef p = scene().findByPath("p");
    scene().destroy(p.get(), 0.05f); // three frames at 60 per second
    frames(2);
    EXPECT_TRUE(p);
    frames(1);
    EXPECT_FALSE(p);
}

namespace {
// Destroys another object from its own destruction hook, like a dragged part taking its owner along.
struct Chain : Component {
    ObjectRef other;
    void onDestroy() override {
        if (other) scene().destroy(other.get());
    }
};
} // namespace

TEST_F(EngineTest, DestroyHookMayDestroyMore) {
    engine->registry().add<Chain>("Chain").field("other", &Chain::other);
    ASSERT_TRUE(loadText(R"({"objects": [{"name": "a", "components": [{"type": "Chain", "other": "b"}]},
        {"name": "b", "components": [{"type": "Chain", "other": "a"}]}]})"));
    ObjectRef a = scene().findByPath("a"), b = scene().findByPath("b");
    scene().destroy(a.get());
    frames(1);
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_EQ(scene().objectCount(), 0u);
}

TEST_F(EngineTest, DestroyingOneComponentKeepsTheObject) {
    ASSERT_TRUE(loadText(
        R"({"objects": [{"name": "a", "components": [{"type": "Probe"}, {"type": "Probe", "hp": 2}]}]})"));
    GameObject* a = scene().findByPath("a");
    Ref<Probe> first = a->getComponent<Probe>();
    scene().destroy(first.get());
    frames(1);
    EXPECT_FALSE(first);
    ASSERT_NE(a->getComponent<Probe>(), nullptr);
    EXPECT_EQ(a->getComponent<Probe>()->hp, 2);
}

TEST_F(EngineTest, SceneLoadReplacesTheCurrentScene) {
    ASSERT_TRUE(loadText(R"({"objects": [{"name": "old", "components": [{"type": "Probe"}]}]})"));
    ObjectRef old = scene().findByPath("old");
    engine->requestScene(0);
    frames(1);
    EXPECT_FALSE(old);
    EXPECT_EQ(scene().index(), 0);
    EXPECT_NE(scene().findByPath("Watcher"), nullptr);
    EXPECT_FALSE(engine->loadScene(5)); // out of range: the current scene stays
    EXPECT_NE(scene().findByPath("Watcher"), nullptr);
}

namespace {
// Adds a component to its own object from the hooks that run while that object is destroyed.
struct LateAdder : Component {
    std::vector<Component*>* added = nullptr;
    void addOne() {
        if (added) added->push_back(gameObject().addComponent<Probe>());
    }
    void onDisable() override { addOne(); }
    void onDestroy() override { addOne(); }
};
} // namespace

// A dying object takes no new components (they would be freed with it and stay in the update
// list); the refusal is logged, and later frames run over a clean list.
TEST_F(EngineTest, DestructionHooksCannotAddComponents) {
    engine->registry().add<LateAdder>("LateAdder");
    ASSERT_TRUE(
        loadText(R"({"objects": [{"name": "dying", "components": [{"type": "LateAdder"}, {"type": "Probe"}]},
        {"name": "other", "components": [{"type": "Probe"}]}]})"));
    GameObject* dying = scene().findByPath("dying");
    std::vector<Component*> added;
    dying->getComponent<LateAdder>()->added = &added;
    auto* other = scene().findByPath("other")->getComponent<Probe>();
    frames(1);
    LogCapture log(engine->log());
    scene().destroy(dying);
    EXPECT_EQ(dying->addComponent<Probe>(), nullptr); // refused from the request on
    frames(1);
    EXPECT_EQ(added, (std::vector<Component*>{nullptr, nullptr}));
    EXPECT_TRUE(log.contains("component not added: dying is being destroyed")) << log.text();
    int before = other->updates;
    frames(2);
    EXPECT_EQ(other->updates, before + 2);
    EXPECT_EQ(scene().objectCount(), 1u);
}

// A reference that points into a template (a stale field, a mix-up) does not let a scene tear a
// component out of the prefab library.
TEST_F(EngineTest, DestroyingAComponentOfATemplateDoesNothing) {
    ASSERT_TRUE(engine->loadScene(0));
    std::vector<AssetProblem> problems;
    GameObject* rig = engine->prefabs().get("Rig", problems);
    ASSERT_NE(rig, nullptr);
    Ref<Probe> part = rig->getComponent<Probe>();
    scene().destroy(part.get());
    frames(1);
    EXPECT_TRUE(part);
    EXPECT_EQ(rig->getComponent<Probe>(), part.get());
    GameObject* clone = scene().instantiate(*rig, {0, 0, 0});
    EXPECT_EQ(clone->getComponent<Probe>()->hp, 7);
}
