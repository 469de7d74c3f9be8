// Two engines in one process share nothing: each has its own component registry, its own object
// and component slots and its own log, so a test (or a tool) may run several side by side.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/engine/Log.h"

using namespace sb;
using namespace sbtest;

namespace {

EngineOptions optionsFor() {
    EngineOptions o;
    o.assetsDir = fixtureAssets();
    o.settingsPath = ":memory:";
    return o;
}

TEST(TwoEngines, EachHasItsOwnRegistryAndLog) {
    Engine a(optionsFor()), b(optionsFor());
    registerProbe(a.registry());
    registerCoreComponents(b.registry());
    EXPECT_NE(a.registry().find("Probe"), nullptr);
    EXPECT_EQ(b.registry().find("Probe"), nullptr);
    EXPECT_NE(b.registry().find("Camera"), nullptr);

    LogCapture logA(a.log()), logB(b.log());
    b.log().setLevel(LogLevel::Error);
    EXPECT_TRUE(a.loadScene(0));
    // B never heard of Probe: its load fails, and only its own log says why.
    EXPECT_FALSE(b.loadScene(0));
    EXPECT_TRUE(logB.contains("unknown component \"Probe\"")) << logB.text();
    EXPECT_EQ(logA.text(), "");
    // A's minimum level is still its own.
    a.log().info("a line of A");
    EXPECT_TRUE(logA.contains("info: a line of A"));
    EXPECT_FALSE(logB.contains("a line of A"));
}

TEST(TwoEngines, ObjectsAndHandlesStayInTheirEngine) {
    Engine a(optionsFor());
    auto b = std::make_unique<Engine>(optionsFor());
    registerProbe(a.registry());
    registerProbe(b->registry());
    ASSERT_TRUE(a.loadScene(0));
    ASSERT_TRUE(b->loadScene(0));

    GameObject* wa = a.scene()->find("Watcher");
    GameObject* wb = b->scene()->find("Watcher");
    ASSERT_TRUE(wa && wb);
    EXPECT_EQ(&wa->context(), &a.context());
    EXPECT_EQ(&wb->context(), &b->context());
    // References set by each load point into that engine's own scene.
    Probe* pa = wa->getComponent<Probe>();
    Probe* pb = wb->getComponent<Probe>();
    ASSERT_TRUE(pa->target && pb->target && pa->partner && pb->partner);
    EXPECT_EQ(pa->target->scene(), a.scene());
    EXPECT_EQ(pb->target->scene(), b->scene());
    EXPECT_EQ(&pa->partner->gameObject().context(), &a.context());

    // Making and destroying objects in B uses none of A's slots.
    const size_t objectSlotsOfA = a.context().objects.slots.size();
    const size_t componentSlotsOfA = a.context().components.slots.size();
    for (int i = 0; i < 50; ++i)
        b->scene()->createObject("extra")->addComponent<Probe>();
    ObjectRef ra = wa, rb = wb;
    b->scene()->destroy(wb);
    b->runFrame(1.0f / 60.0f);
    EXPECT_EQ(rb.get(), nullptr);
    EXPECT_EQ(ra.get(), wa);
    EXPECT_EQ(a.context().objects.slots.size(), objectSlotsOfA);
    EXPECT_EQ(a.context().components.slots.size(), componentSlotsOfA);

    // Once B is gone, A goes on: its handles, templates and clones all still work.
    b.reset();
    EXPECT_EQ(ra.get(), wa);
    EXPECT_EQ(pa->target->scene(), a.scene());
    std::vector<AssetProblem> problems;
    GameObject* rig = a.prefabs().get("Rig", problems);
    ASSERT_NE(rig, nullptr);
    GameObject* clone = a.scene()->instantiate(*rig, {1, 2, 0});
    EXPECT_EQ(ObjectRef(clone).get(), clone);
    a.runFrame(1.0f / 60.0f);
}

} // namespace
