// Component look-up by type: a component's own class, the classes it derives from (registered or
// not), interfaces beside Component, and nothing else, the same on the first and every later
// look-up, on clones, and in a second engine.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/engine/GameObject.h"

namespace sbtest {
namespace {

using namespace sb;

struct Pokeable {
    virtual ~Pokeable() = default;
    virtual int poke() = 0;
};
struct Weapon : Component {}; // never registered: only its subclasses are
struct Knife : Weapon {};
struct Taser : Weapon, Pokeable {
    int poke() override { return 3; }
};
struct Fan : Component {};
struct Spare : Weapon {}; // registered in the first engine only: the other meets it unannounced

void registerLookups(Registry& r) {
    r.add<Knife>("Knife");
    r.add<Taser>("Taser");
    r.add<Fan>("Fan");
    r.add<Spare>("Spare");
}

// An object with Fan, Knife, Spare and Taser, in that order.
GameObject* armed(Scene& s) {
    GameObject* o = s.createObject("armed");
    o->addComponent<Fan>();
    o->addComponent<Knife>();
    o->addComponent<Spare>();
    o->addComponent<Taser>();
    return o;
}

// Which component (by index on the object, -1 none) each look-up finds, and all it finds.
void expectLookups(const GameObject& o) {
    const auto& cs = o.components();
    auto at = [&](const Component* c) -> int {
        for (size_t i = 0; i < cs.size(); ++i)
            if (cs[i] == c) return int(i);
        return -1;
    };
    struct Case {
        const char* type;
        int first;
        std::vector<int> all;
        std::pair<int, std::vector<int>> found;
    };
    auto found = [&](auto* first, const auto& all) {
        std::vector<int> idx;
        for (auto* c : all)
            idx.push_back(at(dynamic_cast<const Component*>(c)));
        return std::make_pair(first ? at(dynamic_cast<const Component*>(first)) : -1, idx);
    };
    // Twice over: the second round is answered from what the first learnt.
    for (int round = 0; round < 2; ++round) {
        const Case cases[] = {
            {"Component", 0, {0, 1, 2, 3}, found(o.getComponent<Component>(), o.getComponents<Component>())},
            {"Weapon", 1, {1, 2, 3}, found(o.getComponent<Weapon>(), o.getComponents<Weapon>())},
            {"Knife", 1, {1}, found(o.getComponent<Knife>(), o.getComponents<Knife>())},
            {"Spare", 2, {2}, found(o.getComponent<Spare>(), o.getComponents<Spare>())},
            {"Taser", 3, {3}, found(o.getComponent<Taser>(), o.getComponents<Taser>())},
            {"Pokeable", 3, {3}, found(o.getComponent<Pokeable>(), o.getComponents<Pokeable>())},
            {"Fan", 0, {0}, found(o.getComponent<Fan>(), o.getComponents<Fan>())},
            {"Probe", -1, {}, found(o.getComponent<Probe>(), o.getComponents<Probe>())},
        };
        for (const Case& c : cases) {
            EXPECT_EQ(c.found.first, c.first) << c.type << " round " << round;
            EXPECT_EQ(c.found.second, c.all) << c.type << " round " << round;
        }
    }
    ASSERT_NE(o.getComponent<Pokeable>(), nullptr);
    EXPECT_EQ(o.getComponent<Pokeable>()->poke(), 3);
}

TEST_F(EngineTest, LookupFindsOwnBaseAndInterfaceClassesOnly) {
    registerLookups(engine->registry());
    ASSERT_TRUE(loadText(R"({"objects": []})"));
    GameObject* o = armed(scene());
    expectLookups(*o);
    // A clone's components are found the same way.
    GameObject* copy = scene().instantiate(*o, {1, 0, 0});
    expectLookups(*copy);
    // Depth first through children, inactive ones included unless asked.
    copy->setParent(o);
    copy->setActive(false);
    EXPECT_EQ(o->getComponentsInChildren<Weapon>().size(), 6u);
    EXPECT_EQ(o->getComponentsInChildren<Weapon>(false).size(), 3u);
    EXPECT_EQ(o->getComponentsInChildren<Pokeable>()[1], copy->getComponent<Pokeable>());
}

TEST_F(EngineTest, LookupAnswersEachEngineFromItsOwnTypes) {
    // The second engine registers two of the classes under other names, in another order, and
    // meets the rest only when code adds them.
    registerLookups(engine->registry());
    ASSERT_TRUE(loadText(R"({"objects": []})"));
    sb::EngineOptions opts = engine->options();
    opts.settingsPath = ":memory:";
    Engine other(opts);
    other.registry().add<Fan>("Ventilator");
    other.registry().add<Taser>("Stun");
    ASSERT_TRUE(other.loadSceneFile(writeTemp("empty.json", R"({"objects": []})")));
    GameObject* a = armed(scene());
    GameObject* b = armed(*other.scene());
    expectLookups(*a);
    expectLookups(*b);
    EXPECT_EQ(b->getComponent<Taser>()->type().name, "Stun");
    EXPECT_EQ(a->getComponent<Taser>()->type().name, "Taser");
}

} // namespace
} // namespace sbtest
