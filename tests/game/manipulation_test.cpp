// Dragging body parts with the pointer, and what a press selects.
#include <ostream>

#include "PlayFixture.h"
#include "manipulation/StickPress.h"
#include "platform/engine/Registry.h"
#include "platform/physics/Rigidbody2D.h"

using namespace stickbox;
using namespace stickbox::test;

TEST(StickDrag, PartFollowsThePointerAndFliesOnRelease) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    p.game.seconds(0.5f);
    sb::GameObject* body = p.part(1);
    // Grab off-centre: the part goes to the pointer, not keeping the grab offset.
    sb::Vec2 grab = body->position().xy() + sb::Vec2{0.06f, 0.2f};
    float startGap = (body->position().xy() - grab).length();
    p.game.pointerDownWorld(grab);
    p.game.frames(1);
    auto* press = body->getComponent<StickPress>();
    ASSERT_TRUE(press->press);
    EXPECT_EQ(p.display()->pressedInst.get(), body);
    p.game.frames(1);
    EXPECT_LT((body->position().xy() - grab).length(), startGap * 0.8f) << "moves from the press on";
    // Held still, it stays at the pointer (the figure hanging from it makes it sway a little).
    for (int i = 0; i < 20; ++i) {
        p.game.frames(1);
        EXPECT_LT((body->position().xy() - grab).length(), 0.1f) << "frame " << i;
    }

    // Drag up and to the right at 6 units/s: the body keeps within about a frame of the pointer
    // (the figure hanging from it pulls back a little), then let go while moving.
    sb::Vec2 at = grab;
    for (int i = 0; i < 30; ++i) {
        at = at + sb::Vec2{0.08f, 0.06f};
        p.game.pointerMoveWorld(at);
        p.game.frames(1);
        EXPECT_LT((body->position().xy() - at).length(), 0.2f) << "frame " << i;
    }
    EXPECT_EQ(p.stick()->health, 100) << "a drag is not a punch";
    p.game.pointerUpWorld(at);
    p.game.frames(1);
    EXPECT_FALSE(press->press);
    EXPECT_FALSE(p.display()->pressedInst);
    sb::Vec2 v = body->getComponent<sb::Rigidbody2D>()->velocity();
    EXPECT_GT(v.x, 2.0f) << "flies on after release";
    EXPECT_GT(v.y, 1.0f);
}

TEST(StickDrag, PressSelectsTheObjectAndHidesTheKasikaraButton) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    sb::GameObject* button = p.game.scene().createObject("kasikaraButton");
    p.display()->kasikara.button = button;
    p.game.pointerDownWorld(p.part(1)->position().xy());
    p.game.frames(1);
    EXPECT_EQ(p.display()->pressedInst.get(), p.part(1));
    EXPECT_FALSE(button->activeSelf());
    p.game.pointerUpWorld(p.part(1)->position().xy());
    p.game.frames(1);
}

// A press on an attack item shows its button and makes the item the one the button sets off. Every
// press first hides the kasikara button, so it stays shown only for a kasikara.
struct AttackItemCase {
    const char* name;
    Display::Detonation Display::*detonation;
};
std::ostream& operator<<(std::ostream& o, const AttackItemCase& c) {
    return o << c.name;
}
class AttackItemPress : public ::testing::TestWithParam<AttackItemCase> {};

TEST_P(AttackItemPress, ShowsItsButtonAndBecomesTheSelection) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    Display* d = p.display();
    sb::Scene& scene = p.game.scene();
    sb::GameObject* kasikaraButton = scene.createObject("kasikaraButton");
    d->kasikara.button = kasikaraButton;
    for (auto field : {&Display::granata, &Display::c4}) {
        sb::GameObject* b = scene.createObject("button");
        b->setActive(false);
        (d->*field).button = b;
    }
    // Shown before the press, except where the press itself must show it.
    kasikaraButton->setActive(GetParam().detonation != &Display::kasikara);
    // A draggable box cloned under the item's name, standing clear of the figure.
    sb::GameObject* item = scene.createObject(GetParam().name);
    item->setPosition({3, 0, 0});
    auto* body = item->addComponent<sb::Rigidbody2D>();
    // Built from the registry so the test uses the same collider type the scene files use.
    item->addComponent(*p.game.engine().registry().find("BoxCollider2D"));
    auto* press = item->addComponent<StickPress>();
    press->rig = body;
    sb::GameObject* clone = scene.instantiate(*item, {3, 0, 0});
    scene.destroy(item);
    p.game.frames(1);
    ASSERT_EQ(clone->name(), std::string(GetParam().name) + "(Clone)");

    p.game.tapWorld(clone->position().xy());
    EXPECT_TRUE((d->*GetParam().detonation).button->activeSelf());
    EXPECT_EQ((d->*GetParam().detonation).item.get(), clone);
    EXPECT_EQ(kasikaraButton->activeSelf(), GetParam().detonation == &Display::kasikara);
    EXPECT_EQ(p.stick()->health, 100) << "a click on an item is no punch";
}

INSTANTIATE_TEST_SUITE_P(Table, AttackItemPress,
                         ::testing::Values(AttackItemCase{"kasikara", &Display::kasikara},
                                           AttackItemCase{"granata", &Display::granata},
                                           AttackItemCase{"c4", &Display::c4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StickDrag, BinningAPartRemovesTheWholeFigure) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    sb::ObjectRef root = p.figure();
    p.game.scene().destroy(p.part(8)); // what the trash bin does with the held part
    p.game.frames(1);
    EXPECT_FALSE(root);
    EXPECT_EQ(p.named("Stick(Clone)").size(), 0u);
}
