// Circle and point queries: what they see and in which order.
#include "PhysicsTestSupport.h"

using namespace sbtest;

namespace {

TEST(OverlapCircleAll, FindsEnabledCollidersOfActiveObjectsTriggersIncludedInCreationOrder) {
    PhysicsScene s("queries");
    ASSERT_TRUE(s.loaded);
    s.frames(1);
    // Off is disabled, Asleep inactive, Far out of reach; Pill is found though its mask is 0; Rim
    // only just touches the circle.
    EXPECT_EQ(names(overlapCircleAll(s.scene(), {0, 0}, 2)),
              (std::vector<std::string>{"Ball", "Sensor", "Pill", "Rim"}));
    EXPECT_EQ(names(overlapCircleAll(s.scene(), {0, 0}, 1.85f)),
              (std::vector<std::string>{"Ball", "Sensor", "Pill"}));
    EXPECT_TRUE(overlapCircleAll(s.scene(), {5, 5}, 1).empty());

    // A capsule is several fixtures but one collider: it is listed once.
    EXPECT_EQ(names(overlapCircleAll(s.scene(), {-1.5f, 0}, 0.9f)), (std::vector<std::string>{"Pill"}));

    // What is switched on or off is seen at once, without a step.
    s.find("Asleep")->setActive(true);
    s.get<Collider2D>("Sensor")->setEnabled(false);
    EXPECT_EQ(names(overlapCircleAll(s.scene(), {0, 0}, 2)),
              (std::vector<std::string>{"Ball", "Asleep", "Pill", "Rim"}));
}

TEST(OverlapCircleAll, ClonesComeAfterTheSceneFilesColliders) {
    PhysicsScene s("queries");
    ASSERT_TRUE(s.loaded);
    GameObject* copy = s.scene().instantiate(*s.find("Ball"), {0.5f, 0, 0});
    EXPECT_EQ(names(overlapCircleAll(s.scene(), {0, 0}, 1)),
              (std::vector<std::string>{"Ball", "Sensor", "Ball(Clone)"}));
    s.scene().destroy(copy);
    s.frames(1);
    EXPECT_EQ(names(overlapCircleAll(s.scene(), {0, 0}, 1)), (std::vector<std::string>{"Ball", "Sensor"}));
}

// The order is each world's own: a second engine in the same process numbers its colliders as the
// first does, whatever the first has made meanwhile.
TEST(OverlapCircleAll, EachWorldKeepsItsOwnOrder) {
    PhysicsScene first("queries");
    ASSERT_TRUE(first.loaded);
    for (int i = 0; i < 3; ++i)
        first.scene().instantiate(*first.find("Ball"), {0.5f, 0, 0});
    PhysicsScene second("queries");
    ASSERT_TRUE(second.loaded);
    for (const char* name : {"Ball", "Sensor", "Asleep", "Pill", "Mirror"})
        EXPECT_EQ(second.get<Collider2D>(name)->serial(), first.get<Collider2D>(name)->serial()) << name;
    GameObject* copy = second.scene().instantiate(*second.find("Ball"), {0.5f, 0, 0});
    EXPECT_EQ(copy->getComponent<Collider2D>()->serial(),
              first.scene().find("Ball(Clone)")->getComponent<Collider2D>()->serial());
}

TEST(OverlapPointAll, TopmostFirstBySortingOrderThenLaterInSceneOrder) {
    PhysicsScene s("queries");
    ASSERT_TRUE(s.loaded);
    // Front, Holder and Inner share order 5: the later object wins, a child after its parent.
    // Hidden's renderer is disabled, so it ranks with Bare, below every sprite.
    EXPECT_EQ(names(overlapPointAll(s.scene(), {20, 0})),
              (std::vector<std::string>{"Inner", "Holder", "Front", "Back", "Hidden", "Bare"}));
    // Outside Inner's smaller box.
    EXPECT_EQ(names(overlapPointAll(s.scene(), {20.8f, 0.8f})),
              (std::vector<std::string>{"Holder", "Front", "Back", "Hidden", "Bare"}));
    EXPECT_TRUE(overlapPointAll(s.scene(), {50, 50}).empty());
}

TEST(OverlapPointAll, ANegativeScaleMirrorsTheColliderOffset) {
    PhysicsScene s("queries");
    ASSERT_TRUE(s.loaded);
    EXPECT_EQ(names(overlapPointAll(s.scene(), {29, 0})), (std::vector<std::string>{"Mirror"}));
    EXPECT_TRUE(overlapPointAll(s.scene(), {31, 0}).empty());
    // Turning the object back mirrors the fixture back.
    s.find("Mirror")->setLocalScale({1, 1, 1});
    EXPECT_EQ(names(overlapPointAll(s.scene(), {31, 0})), (std::vector<std::string>{"Mirror"}));
}

} // namespace
