// A pile that nobody touches comes to rest: 250 items of sixteen kinds tapped out of their slots
// as fast as a player taps (each at the world origin, inside the pile already there) lie still
// within 5 s of the last, asleep and none hanging in the air.
#include <box2d/box2d.h>

#include "PlayFixture.h"
#include "core/CreateInstance.h"
#include "platform/physics/Rigidbody2D.h"

using namespace stickbox;
using namespace stickbox::test;

namespace {

TEST(Piles, AnUntouchedPileOf250ComesToRestWithin5s) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    const char* kinds[] = {"Anvil", "Barbell",    "BowlingBall", "BrickWall", "CinderBlock", "Iron",
                           "Safe",  "SteelPlate", "Watermelon",  "Knife",     "Pistol",      "Revolver",
                           "Rifle", "Shotgun",    "Smg",         "Sniper"};
    for (int i = 0; i < 250; ++i) {
        CreateInstance* slot = slotOf(p, kinds[i % 16]);
        ASSERT_TRUE(slot);
        slot->OnClickCreateItem();
        p.game.frames(4); // fifteen taps a second
    }
    auto positions = [&] {
        std::vector<sb::Vec2> v;
        for (auto& r : p.display()->globalList)
            v.push_back(r ? r->position().xy() : sb::Vec2{});
        return v;
    };
    p.game.frames(4 * 60);
    const std::vector<sb::Vec2> at4 = positions();
    p.game.frames(60);
    const std::vector<sb::Vec2> at5 = positions();
    ASSERT_EQ(at5.size(), 250u);
    int moving = 0, awake = 0;
    for (size_t i = 0; i < at5.size(); ++i) {
        moving += (at5[i] - at4[i]).length() > 0.05f;
        awake += p.display()->globalList[i]->getComponent<sb::Rigidbody2D>()->existingBody()->IsAwake();
    }
    EXPECT_EQ(moving, 0) << "items that moved more than 0.05 units between 4 s and 5 s after the last spawn";
    EXPECT_EQ(awake, 0);
    // Asleep where it came to rest: each item lies on something (the floor or another item).
    for (auto& r : p.display()->globalList) {
        b2Body* b = r->getComponent<sb::Rigidbody2D>()->existingBody();
        bool touching = false;
        for (b2ContactEdge* e = b->GetContactList(); e && !touching; e = e->next)
            touching = e->contact->IsTouching() && !e->contact->GetFixtureA()->IsSensor() &&
                       !e->contact->GetFixtureB()->IsSensor();
        EXPECT_TRUE(touching) << r->name() << " at " << r->position().x << ", " << r->position().y;
    }
}

} // namespace
