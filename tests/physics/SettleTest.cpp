// The settle rule: a resting pile falls asleep although some body in it always trembles, wakes
// when something acts on it, and never leaves anything hanging in the air.
#include "PhysicsTestSupport.h"

#include <box2d/box2d.h>

using namespace sbtest;

namespace {

constexpr int kDeep = 720; // twelve rows

/// A pit with a pile of boxes and balls (0.5 units) dropped into it, twelve rows deep.
struct Pile {
    PhysicsScene s{"pit"};
    std::vector<Rigidbody2D*> bodies;

    explicit Pile(int n, bool settleRule = true, int cols = 60) {
        if (!s.loaded) return;
        s.world().setSettleRule(settleRule);
        std::vector<std::unique_ptr<GameObject>> owned;
        std::vector<GameObject*> roots;
        for (int i = 0; i < n; ++i) {
            auto o = ObjectFactory::create(s.engine->context(), "item" + std::to_string(i));
            o->setLocalPosition(
                {-0.3f * float(cols - 1) + 0.6f * float(i % cols) + 0.04f * float((i * 7) % 5 - 2),
                 1 + 0.6f * float(i / cols), 0});
            bodies.push_back(o->addComponent<Rigidbody2D>());
            if (i % 2)
                o->addComponent<CircleCollider2D>()->radius = 0.25f;
            else
                o->addComponent<BoxCollider2D>()->size = {0.5f, 0.5f};
            roots.push_back(o.get());
            owned.push_back(std::move(o));
        }
        s.scene().adopt(std::move(owned), roots);
    }
    int awake() const {
        int n = 0;
        for (Rigidbody2D* rb : bodies)
            n += rb->existingBody()->IsAwake();
        return n;
    }
};

TEST(Settle, APileFallsAsleepThoughBox2DAloneKeepsItAwake) {
    Pile on(kDeep), off(kDeep, false);
    ASSERT_TRUE(on.s.loaded);
    on.s.frames(60 * 12);
    off.s.frames(60 * 12);
    EXPECT_EQ(on.awake(), 0);
    EXPECT_GT(off.awake(), 200) << "the pile no longer shows what the rule is for";
    // Asleep where it came to rest: nothing sank, nothing hangs.
    for (Rigidbody2D* rb : on.bodies)
        EXPECT_GT(rb->position().y, 0.2f) << rb->gameObject().name();
}

TEST(Settle, APushWakesThePileAndItSettlesAgain) {
    Pile p(kDeep);
    ASSERT_TRUE(p.s.loaded);
    p.s.frames(60 * 12);
    ASSERT_EQ(p.awake(), 0);
    // An item on top in the middle is kicked, as a blast would.
    Rigidbody2D* top = nullptr;
    for (Rigidbody2D* rb : p.bodies)
        if (std::fabs(rb->position().x) < 1 && (!top || rb->position().y > top->position().y)) top = rb;
    const Vec2 before = top->position();
    top->addForce({0, 150});
    p.s.frames(2);
    // It stays awake while it flies (a woken body counts afresh), and lands on the pile.
    for (int f = 0; f < 40; ++f) {
        p.s.frames(1);
        ASSERT_TRUE(top->existingBody()->IsAwake()) << "frame " << f;
    }
    EXPECT_GT(top->position().y, before.y + 2);
    p.s.frames(60 * 12);
    EXPECT_EQ(p.awake(), 0) << "and it all settles again";
}

TEST(Settle, TakingAwayWhatASleepingStackRestsOnLetsItFall) {
    PhysicsScene s("pit");
    ASSERT_TRUE(s.loaded);
    std::vector<std::unique_ptr<GameObject>> owned;
    std::vector<GameObject*> roots;
    std::vector<Rigidbody2D*> stack;
    for (int i = 0; i < 4; ++i) {
        auto o = ObjectFactory::create(s.engine->context(), "box" + std::to_string(i));
        o->setLocalPosition({0, 0.25f + 0.5f * float(i), 0});
        stack.push_back(o->addComponent<Rigidbody2D>());
        o->addComponent<BoxCollider2D>()->size = {0.5f, 0.5f};
        roots.push_back(o.get());
        owned.push_back(std::move(o));
    }
    s.scene().adopt(std::move(owned), roots);
    s.frames(60 * 4);
    for (Rigidbody2D* rb : stack)
        ASSERT_FALSE(rb->existingBody()->IsAwake());
    const float y = stack[3]->position().y;
    // The bottom box goes, as the trash bin takes an item.
    s.scene().destroy(&stack[0]->gameObject());
    s.frames(30);
    EXPECT_NEAR(stack[3]->position().y, y - 0.5f, 0.05f) << "the top box hangs where it slept";
}

TEST(Settle, AHeldBodyAnswersTheFingerAfterBeingHeldStill) {
    Pile p(36);
    ASSERT_TRUE(p.s.loaded);
    p.s.frames(60 * 6);
    ASSERT_EQ(p.awake(), 0);
    // Pressed where it lies and held still: a press wakes it, stillness may let it sleep again.
    Rigidbody2D* held = p.bodies[0];
    const Vec2 at = held->position();
    held->dragTo(at);
    p.s.frames(1);
    EXPECT_TRUE(held->existingBody()->IsAwake());
    for (int f = 0; f < 60 * 3; ++f) {
        held->dragTo(at);
        p.s.frames(1);
    }
    EXPECT_TRUE(held->dragged());
    // The finger moves: it follows at once.
    for (int f = 1; f <= 10; ++f) {
        held->dragTo(at + Vec2{0, 0.2f * float(f)});
        p.s.frames(1);
    }
    EXPECT_NEAR(held->position().y, at.y + 2, 0.3f);
}

} // namespace
