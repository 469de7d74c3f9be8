// Heavy items, walls, the fan and the spinner in the real play scene: the real item prefabs strike a
// real figure part through Box2D contacts, and the figure's health, punch voice and the part's
// motion show what happened.
#include <cmath>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "manipulation/StickPress.h"
#include "platform/engine/Registry.h"
#include "platform/engine/SceneLoader.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/UIText.h"
#include "weapons/Heavy.h"
#include "weapons/HitSound.h"
#include "weapons/ImpactHit.h"
#include "weapons/Rotate.h"
#include "weapons/Ventilator.h"
#include "weapons/Wall.h"

namespace stickbox::test {
namespace {

using sb::GameObject;
using sb::Rigidbody2D;
using sb::Vec2;

constexpr int kForearm = 8; // rukaL2: a hand end, so only its own hinge holds it
constexpr float kStep = sb::PhysicsWorld::kStep;

/// What one strike did to the figure and the struck part.
struct Outcome {
    int healthLost = 0;
    int punchSounds = 0;
    bool contact = false; // the item and the part touched
    Vec2 push;            // the force the part got after the contact, from its change of velocity
};

/// Counts the solid contacts that begin on the object it is added to.
struct ContactProbe : sb::Component {
    int count = 0;
    void onContactBegin(const sb::Contact&) override { ++count; }
};

class ImpactTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(s.start());
        s.game.seconds(0.5f);
    }

    GameObject* spawn(const std::string& prefab, Vec2 at) {
        std::vector<sb::AssetProblem> problems;
        GameObject* t = s.game.engine().prefabs().get(prefab, problems);
        EXPECT_TRUE(problems.empty()) << prefab << ": " << (problems.empty() ? "" : problems[0].message);
        if (!t) return nullptr;
        GameObject* o = s.game.scene().instantiate(*t, {at.x, at.y, 0});
        s.game.frames(1); // bodies made
        return o;
    }

    /// The figure's forearm freed of its hinge and floating where the test puts it, away from the
    /// rest of the figure.
    GameObject* freePart(Vec2 at, const std::string& tag = "stick") {
        GameObject* part = s.part(kForearm);
        if (auto* hinge = part->getComponent<sb::HingeJoint2D>()) s.game.scene().destroy(hinge);
        s.game.frames(1);
        part->setTag(tag);
        part->setPosition({at.x, at.y, 0});
        part->setEulerAngles({0, 0, 0});
        floatStill(part);
        probe = part->addComponent<ContactProbe>();
        return part;
    }

    static Rigidbody2D* bodyOf(GameObject* o) { return o->getComponent<Rigidbody2D>(); }
    static void floatStill(GameObject* o) {
        bodyOf(o)->setGravityScale(0);
        bodyOf(o)->setVelocity({0, 0});
        bodyOf(o)->setAngularVelocity(0);
    }

    /// Runs frames, calling `drive` before each (it sets the velocities the contact will see), until
    /// a contact begins on the part (at most 40 frames). Then measures the force on the part over
    /// the next step from its change of momentum.
    template <class Drive> Outcome strike(GameObject* part, Drive drive) {
        Outcome out;
        const int health0 = s.stick()->health;
        const int punch0 = s.voice(1)->playCount();
        for (int i = 0; i < 40 && !out.contact; ++i) {
            drive();
            s.game.frames(1);
            out.contact = probe->count > 0;
        }
        out.healthLost = health0 - s.stick()->health;
        out.punchSounds = s.voice(1)->playCount() - punch0;
        if (out.contact) {
            // The push was added after the contact's step and acts over the next step alone.
            Rigidbody2D* body = bodyOf(part);
            const Vec2 v0 = body->velocity();
            s.game.frames(1);
            out.push = (body->velocity() - v0) * (body->getMass() / kStep);
        }
        return out;
    }

    PlayScene s;
    ContactProbe* probe = nullptr;
};

/// The push measured from the part's motion matches the expected force within `tolerance` of its
/// size (the blow itself and the part's turning add a little).
void expectPush(Vec2 got, Vec2 want, float tolerance = 0.12f) {
    const float size = want.length();
    EXPECT_NEAR(got.x, want.x, size * tolerance + 20) << "push x";
    EXPECT_NEAR(got.y, want.y, size * tolerance + 20) << "push y";
}

// ---- Heavy ----

struct SpinCase {
    float spin; // degrees/s of the heavy item
    bool hurts;
};

void PrintTo(const SpinCase& c, std::ostream* os) {
    *os << c.spin << " deg/s";
}

class HeavySpin : public ImpactTest, public ::testing::WithParamInterface<SpinCase> {};

// The ball drifts onto the part slowly, so almost all of what the part gets is the push.
TEST_P(HeavySpin, HurtsOnlyAboveTheSpinThresholdEitherWay) {
    const SpinCase c = GetParam();
    GameObject* part = freePart({3, 1});
    GameObject* ball = spawn("BowlingBall", {3 - 0.45f, 1});
    floatStill(ball);
    Outcome o = strike(part, [&] {
        bodyOf(ball)->setAngularVelocity(c.spin);
        bodyOf(ball)->setVelocity({0.8f, 0});
    });
    ASSERT_TRUE(o.contact);
    const int minus = ball->getComponent<Heavy>()->minus;
    EXPECT_EQ(o.healthLost, c.hurts ? minus : 0);
    EXPECT_EQ(o.punchSounds, c.hurts ? 1 : 0);
    if (c.hurts)
        expectPush(o.push, Vec2{Heavy::kPush * kPushScale, 0});
    else
        EXPECT_LT(o.push.length(), 0.05f * Heavy::kPush * kPushScale);
}

INSTANTIATE_TEST_SUITE_P(Thresholds, HeavySpin,
                         ::testing::Values(SpinCase{550, false}, SpinCase{-550, false}, SpinCase{0, false},
                                           SpinCase{551, true}, SpinCase{-551, true}, SpinCase{1500, true}));

struct TagCase {
    const char* tag;
    bool blunt; // heavy items and walls hurt it
    bool fan;   // the fan hurts it
};

const TagCase kTags[] = {
    {"telo1", true, false},     {"stick", true, true}, {"glava", true, false},
    {"Untagged", false, false}, {"gun", false, false},
};

void PrintTo(const TagCase& c, std::ostream* os) {
    *os << "tag \"" << c.tag << "\"";
}

class HeavyTag : public ImpactTest, public ::testing::WithParamInterface<TagCase> {};

TEST_P(HeavyTag, HurtsOnlyFigurePartTags) {
    const TagCase c = GetParam();
    GameObject* part = freePart({3, 1}, c.tag);
    GameObject* ball = spawn("BowlingBall", {3 - 0.45f, 1});
    floatStill(ball);
    Outcome o = strike(part, [&] {
        bodyOf(ball)->setAngularVelocity(900);
        bodyOf(ball)->setVelocity({0.8f, 0});
    });
    ASSERT_TRUE(o.contact);
    EXPECT_EQ(o.healthLost > 0, c.blunt);
    EXPECT_EQ(o.punchSounds, c.blunt ? 1 : 0);
    EXPECT_EQ(o.push.length() > 0.5f * Heavy::kPush * kPushScale, c.blunt);
}

INSTANTIATE_TEST_SUITE_P(Tags, HeavyTag, ::testing::ValuesIn(kTags));

// The push goes from the heavy item's centre to the part's, whatever the direction of the blow.
TEST_F(ImpactTest, HeavyPushPointsFromTheItemToThePart) {
    GameObject* part = freePart({3, 1});
    GameObject* ball = spawn("BowlingBall", {3 - 0.3f, 1 - 0.3f});
    floatStill(ball);
    Outcome o = strike(part, [&] {
        bodyOf(ball)->setAngularVelocity(-800);
        bodyOf(ball)->setVelocity({0.5f, 0.5f});
    });
    ASSERT_TRUE(o.contact);
    ASSERT_GT(o.healthLost, 0);
    // Direction as it was when the contact was delivered (the part has moved on since).
    EXPECT_GT(o.push.x, 0);
    EXPECT_GT(o.push.y, 0);
    EXPECT_NEAR(o.push.length(), Heavy::kPush * kPushScale, 0.12f * Heavy::kPush * kPushScale);
}

// ---- Wall ----

struct SpeedCase {
    Vec2 velocity; // of the part as it reaches the wall
    bool hurts;
};

void PrintTo(const SpeedCase& c, std::ostream* os) {
    *os << "v (" << c.velocity.x << ", " << c.velocity.y << ")";
}

class WallSpeed : public ImpactTest, public ::testing::WithParamInterface<SpeedCase> {};

// The part flies into a floating brick wall from the side its velocity comes from.
TEST_P(WallSpeed, HurtsOnlyAboveSixSidewaysOrEightUpOrDown) {
    const SpeedCase c = GetParam();
    const Vec2 wallAt{3, 1};
    // Sideways cases come from the left or right of the wall, the others from above or below it.
    const bool sideways = std::fabs(c.velocity.x) >= std::fabs(c.velocity.y) * 0.5f;
    Vec2 start = wallAt;
    if (sideways)
        start.x -= (c.velocity.x > 0 ? 1.f : -1.f) * 0.5f;
    else
        start.y -= (c.velocity.y > 0 ? 1.f : -1.f) * 1.45f;
    GameObject* wall = spawn("BrickWall", wallAt);
    floatStill(wall);
    GameObject* part = freePart(start);
    Outcome o = strike(part, [&] {
        bodyOf(part)->setVelocity(c.velocity);
        bodyOf(part)->setAngularVelocity(0);
        floatStill(wall);
    });
    ASSERT_TRUE(o.contact);
    EXPECT_EQ(o.healthLost, c.hurts ? Wall::kMinus : 0);
    EXPECT_EQ(o.punchSounds, c.hurts ? 1 : 0);
    if (c.hurts) {
        // Away from the wall's centre, at the full force.
        EXPECT_NEAR(o.push.length(), Wall::kPush * kPushScale, 0.15f * Wall::kPush * kPushScale);
        const Vec2 away = part->position().xy() - wallAt;
        EXPECT_GT(o.push.dot(away), 0);
    } else {
        EXPECT_LT(o.push.length(), 0.05f * Wall::kPush * kPushScale);
    }
}

INSTANTIATE_TEST_SUITE_P(Thresholds, WallSpeed,
                         ::testing::Values(SpeedCase{{6, -4}, false}, SpeedCase{{-6, 4}, false},
                                           SpeedCase{{2, -8}, false}, SpeedCase{{-2, 8}, false},
                                           SpeedCase{{6.5f, 0}, true}, SpeedCase{{-6.5f, 0}, true},
                                           SpeedCase{{0, -8.5f}, true}, SpeedCase{{0, 8.5f}, true},
                                           SpeedCase{{3, -8.5f}, true}));

class WallTag : public ImpactTest, public ::testing::WithParamInterface<TagCase> {};

TEST_P(WallTag, HurtsOnlyFigurePartTags) {
    const TagCase c = GetParam();
    GameObject* wall = spawn("SteelPlate", {3, 1});
    floatStill(wall);
    GameObject* part = freePart({2.5f, 1}, c.tag);
    Outcome o = strike(part, [&] {
        bodyOf(part)->setVelocity({9, 0});
        floatStill(wall);
    });
    ASSERT_TRUE(o.contact);
    EXPECT_EQ(o.healthLost, c.blunt ? Wall::kMinus : 0);
    EXPECT_EQ(o.punchSounds, c.blunt ? 1 : 0);
    EXPECT_EQ(o.push.x < -0.5f * Wall::kPush * kPushScale, c.blunt);
}

INSTANTIATE_TEST_SUITE_P(Tags, WallTag, ::testing::ValuesIn(kTags));

// A figure that cannot take the hit (dead, or cooling down) still makes the punch sound and its
// part is still thrown back.
class WallAfterMinus : public ImpactTest, public ::testing::WithParamInterface<bool> {};

TEST_P(WallAfterMinus, PushesAndSoundsWhateverTheFigureTook) {
    const bool dead = GetParam();
    GameObject* wall = spawn("BrickWall", {3, 1});
    floatStill(wall);
    GameObject* part = freePart({2.5f, 1});
    if (dead)
        s.stick()->stayOff();
    else
        s.stick()->minusHealth(1, false); // the 0.2 s cool-down runs through the strike
    Outcome o = strike(part, [&] {
        bodyOf(part)->setVelocity({9, 0});
        floatStill(wall);
    });
    ASSERT_TRUE(o.contact);
    EXPECT_EQ(o.healthLost, 0);
    EXPECT_EQ(o.punchSounds, 1);
    expectPush(o.push, Vec2{-Wall::kPush * kPushScale, 0}, 0.15f);
}

INSTANTIATE_TEST_SUITE_P(DeadOrCoolingDown, WallAfterMinus, ::testing::Bool());

TEST_F(ImpactTest, HeavyPushesWhateverTheFigureTook) {
    GameObject* part = freePart({3, 1});
    GameObject* ball = spawn("BowlingBall", {3 - 0.45f, 1});
    floatStill(ball);
    s.stick()->stayOff();
    Outcome o = strike(part, [&] {
        bodyOf(ball)->setAngularVelocity(700);
        bodyOf(ball)->setVelocity({0.8f, 0});
    });
    ASSERT_TRUE(o.contact);
    EXPECT_EQ(o.healthLost, 0);
    EXPECT_EQ(o.punchSounds, 1);
    expectPush(o.push, Vec2{Heavy::kPush * kPushScale, 0});
}

// ---- Ventilator ----

TEST_F(ImpactTest, FanBlowsWhateverTheFigureTook) {
    GameObject* fan = spawn("Fan", {3, 1});
    floatStill(fan);
    const Vec2 centre = fan->findChild("Blades")->position().xy();
    GameObject* part = freePart(centre + Vec2{-0.75f, 0});
    s.stick()->stayOff();
    Outcome o = strike(part, [&] {
        bodyOf(part)->setVelocity({3, 0});
        floatStill(fan);
    });
    ASSERT_TRUE(o.contact);
    EXPECT_EQ(o.healthLost, 0);
    expectPush(o.push, Vec2{-Ventilator::kPush * kPushScale, 0});
}

class FanTag : public ImpactTest, public ::testing::WithParamInterface<TagCase> {};

// Only "stick" parts count; the fan hurts without the punch sound (the figure cries instead).
TEST_P(FanTag, HurtsOnlyStickParts) {
    const TagCase c = GetParam();
    GameObject* fan = spawn("Fan", {3, 1});
    floatStill(fan);
    GameObject* blades = fan->findChild("Blades");
    GameObject* part = freePart({blades->position().x + 0.75f, blades->position().y}, c.tag);
    const int cries0 = s.voice(0)->playCount();
    Outcome o = strike(part, [&] {
        bodyOf(part)->setVelocity({-3, 0});
        floatStill(fan);
    });
    ASSERT_TRUE(o.contact);
    EXPECT_EQ(o.healthLost, c.fan ? Ventilator::kMinus : 0);
    EXPECT_EQ(o.punchSounds, 0);
    EXPECT_EQ(s.voice(0)->playCount() - cries0, c.fan ? 1 : 0);
    if (c.fan)
        expectPush(o.push, Vec2{Ventilator::kPush * kPushScale, 0});
    else
        EXPECT_LT(o.push.length(), 0.05f * Ventilator::kPush * kPushScale);
}

INSTANTIATE_TEST_SUITE_P(Tags, FanTag, ::testing::ValuesIn(kTags));

struct SideCase {
    Vec2 from; // where the part comes from, relative to the blades' centre
    Vec2 velocity;
    float pushX; // sign of the push
};

void PrintTo(const SideCase& c, std::ostream* os) {
    *os << "from (" << c.from.x << ", " << c.from.y << ")";
}

class FanSide : public ImpactTest, public ::testing::WithParamInterface<SideCase> {};

// Only the side of the fan's centre line matters, not the distance; dead centre goes to -x.
TEST_P(FanSide, BlowsAwayFromTheCentreLineAtOneForce) {
    const SideCase c = GetParam();
    GameObject* fan = spawn("Fan", {3, 1});
    floatStill(fan);
    const Vec2 centre = fan->findChild("Blades")->position().xy();
    GameObject* part = freePart(centre + c.from);
    Outcome o = strike(part, [&] {
        bodyOf(part)->setVelocity(c.velocity);
        bodyOf(part)->setAngularVelocity(0);
        floatStill(fan);
    });
    ASSERT_TRUE(o.contact);
    ASSERT_EQ(o.healthLost, Ventilator::kMinus);
    // The same force whatever the distance: no y part, full size.
    EXPECT_NEAR(o.push.x, c.pushX * Ventilator::kPush * kPushScale, 0.12f * Ventilator::kPush * kPushScale);
}

INSTANTIATE_TEST_SUITE_P(Sides, FanSide,
                         ::testing::Values(SideCase{{0.75f, 0}, {-3, 0}, +1},
                                           SideCase{{-0.75f, 0}, {3, 0}, -1},
                                           SideCase{{0.3f, 0.9f}, {0, -4}, +1},
                                           SideCase{{-0.3f, 0.9f}, {0, -4}, -1},
                                           SideCase{{0, 0.9f}, {0, -4}, -1}));

// 25 degrees every frame whatever the frame's length: 1500 degrees a second at 60 frames per
// second, 750 at 30.
TEST_F(ImpactTest, FanTurnsAFixedStepPerFrame) {
    GameObject* fan = spawn("Fan", {3, -2});
    GameObject* blades = fan->findChild("Blades");
    struct Rate {
        float dt;
        int frames;
    };
    for (Rate r : {Rate{1 / 60.f, 60}, Rate{1 / 30.f, 30}}) {
        SCOPED_TRACE(r.frames);
        float turned = 0;
        for (int i = 0; i < r.frames; ++i) {
            const float before = blades->localEulerAngles().z;
            s.game.engine().runFrame(r.dt);
            turned += std::remainder(blades->localEulerAngles().z - before, 360.0f);
        }
        EXPECT_NEAR(turned, 25.0f * float(r.frames), 0.01f);
    }
    EXPECT_EQ(blades->localEulerAngles().x, 0);
    EXPECT_EQ(blades->localEulerAngles().y, 0);
}

// ---- Rotate ----

// 100 degrees a second about y whatever the frame rate; x and z as at the start even when
// something else turns the object, and y never wrapped.
TEST_F(ImpactTest, RotateTurnsAboutTheVerticalAtASteadyRate) {
    GameObject* spinner = spawn("Spinner", {3, -1});
    GameObject* bar = spinner->findChild("Bar");
    ASSERT_NE(bar->getComponent<Rotate>(), nullptr);
    const float y0 = bar->localEulerAngles().y;
    for (int i = 0; i < 30; ++i)
        s.game.engine().runFrame(1 / 30.f);
    EXPECT_NEAR(bar->localEulerAngles().y - y0, 100, 0.05f);
    bar->setLocalEulerAngles({10, bar->localEulerAngles().y, 45});
    s.game.seconds(3);
    EXPECT_NEAR(bar->localEulerAngles().y - y0, 400, 0.2f);
    EXPECT_EQ(bar->localEulerAngles().x, 0);
    EXPECT_EQ(bar->localEulerAngles().z, 0);
}

// ---- The items ----

struct ItemCase {
    const char* prefab;
    const char* own; // the impact component it carries, on the root or on a child
};

const ItemCase kItems[] = {
    {"Anvil", "Heavy"},       {"BowlingBall", "Heavy"}, {"Barbell", "Heavy"},  {"Safe", "Heavy"},
    {"CinderBlock", "Heavy"}, {"Watermelon", "Heavy"},  {"BrickWall", "Wall"}, {"SteelPlate", "Wall"},
    {"Fan", "Ventilator"},    {"Spinner", "Rotate"},
};

bool carries(GameObject* o, const std::string& type) {
    for (sb::Component* c : o->components())
        if (c->type().name == type) return true;
    for (GameObject* ch : o->children())
        if (carries(ch, type)) return true;
    return false;
}

class Item : public ImpactTest, public ::testing::WithParamInterface<ItemCase> {};

// Each item loads clean, spawns as "<Name>(Clone)" with its part, falls, is heard where it lands
// and comes to rest on the floor where it fell.
TEST_P(Item, SpawnsFallsAndRestsOnTheFloor) {
    const ItemCase c = GetParam();
    GameObject* item = spawn(c.prefab, {4, 1.5f});
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->name(), std::string(c.prefab) + "(Clone)");
    EXPECT_TRUE(carries(item, c.own));
    Rigidbody2D* body = bodyOf(item);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->bodyType(), sb::BodyType::Dynamic);
    EXPECT_GT(body->getMass(), 1.0f);
    EXPECT_NE(item->getComponent<StickPress>(), nullptr);
    s.game.seconds(4);
    EXPECT_LT(body->velocity().length(), 0.05f);
    const float floorTop = -3.2f;
    EXPECT_GT(item->position().y, floorTop);
    EXPECT_LT(item->position().y, floorTop + 1.6f);
    EXPECT_NEAR(item->position().x, 4, 1.5f);
    auto* hit = item->getComponent<HitSound>();
    auto* voice = item->getComponent<sb::AudioSource>();
    ASSERT_TRUE(hit && voice);
    EXPECT_GE(voice->playCount(), 1);
    EXPECT_EQ(voice->lastPlayed(), hit->clip);
}

INSTANTIATE_TEST_SUITE_P(Prefabs, Item, ::testing::ValuesIn(kItems),
                         [](const auto& info) { return std::string(info.param.prefab); });

// Pressing the fan's blades drags the whole fan, as pressing its stand does.
TEST_F(ImpactTest, FanIsDraggedByItsBlades) {
    GameObject* fan = spawn("Fan", {4, -2.4f});
    s.game.seconds(1);
    const Vec2 blades = fan->findChild("Blades")->position().xy();
    s.game.pointerDownWorld(blades);
    s.game.frames(2);
    for (int i = 1; i <= 20; ++i) {
        s.game.pointerMoveWorld(blades + Vec2{-0.1f * float(i), 0.05f * float(i)});
        s.game.frames(1);
    }
    s.game.pointerUpWorld(blades + Vec2{-2, 1});
    s.game.frames(1);
    EXPECT_LT(fan->position().x, 4 - 1.5f);
    // The motor hums from the moment the fan is out.
    auto* hum = fan->findChild("Blades")->getComponent<sb::AudioSource>();
    ASSERT_NE(hum, nullptr);
    EXPECT_TRUE(hum->loop);
    EXPECT_EQ(hum->playCount(), 1);
}

// ---- Pages 4 and 5 ----

struct PageSlot {
    const char* key; // the slot's name, its unlock key
    const char* prefab;
    int price; // 0: free
};

const PageSlot kPage4[] = {
    {"slotWatermelon", "Watermelon", 0},
    {"slotBowlingBall", "BowlingBall", 50},
    {"slotCinderBlock", "CinderBlock", 100},
    {"slotBarbell", "Barbell", 180},
    {"slotAnvil", "Anvil", 280},
    {"slotSafe", "Safe", 400},
    {"slotBrickWall", "BrickWall", 550},
    {"slotSteelPlate", "SteelPlate", 700},
};
const PageSlot kPage5[] = {{"slotFan", "Fan", 0}, {"slotSpinner", "Spinner", 150}};

/// Taps a slot of an inventory page through its tab, as a player does.
bool tapSlot(PlayScene& p, int page, const std::string& key) {
    return p.game.click("Tabs/Tab" + std::to_string(page)) &&
           p.game.click("Inventory/Page" + std::to_string(page) + "/" + key);
}

// Each slot shows its price (rising along the page from a free first slot); a tap on a locked slot
// lands on its lock and buys it, and from then on each tap spawns the item into globalList.
TEST(ImpactPages, SlotsSellAndSpawnTheirItems) {
    TempSettingsFile file;
    {
        sb::Settings stored(file.path());
        stored.setInt("cash", 5000);
    }
    PlayScene p(gameOptions(7, file.path()));
    ASSERT_TRUE(p.start());
    struct Page {
        int n;
        std::span<const PageSlot> slots;
    };
    int cash = 5000;
    for (Page pg : {Page{4, kPage4}, Page{5, kPage5}}) {
        int last = -1;
        for (const PageSlot& slot : pg.slots) {
            SCOPED_TRACE(slot.key);
            GameObject* o =
                p.game.scene().findByPath("Inventory/Page" + std::to_string(pg.n) + "/" + slot.key, false);
            ASSERT_NE(o, nullptr);
            GameObject* lock = o->findChild("Lock");
            ASSERT_EQ(lock != nullptr, slot.price > 0);
            EXPECT_GT(slot.price, last);
            last = slot.price;

            const size_t before = p.display()->globalList.size();
            if (lock) {
                EXPECT_EQ(lock->child(0)->getComponent<sb::UIText>()->text, std::to_string(slot.price));
                EXPECT_GE(slot.price, 50);
                EXPECT_LE(slot.price, 1000);
                ASSERT_TRUE(tapSlot(p, pg.n, slot.key));
                cash -= slot.price;
                EXPECT_EQ(p.display()->cash(), cash) << "bought";
                EXPECT_EQ(p.game.settings().getInt(slot.key, 0), 1);
                EXPECT_EQ(p.display()->globalList.size(), before) << "the tap bought, it spawned nothing";
            }
            for (int tap = 1; tap <= 2; ++tap) {
                ASSERT_TRUE(tapSlot(p, pg.n, slot.key));
                ASSERT_EQ(p.display()->globalList.size(), before + size_t(tap));
                GameObject* item = p.display()->globalList.back().get();
                ASSERT_NE(item, nullptr);
                EXPECT_EQ(item->name(), std::string(slot.prefab) + "(Clone)");
            }
        }
    }
    // The frames for the tesla coil and the toaster wait, doing nothing.
    const size_t before = p.display()->globalList.size();
    for (const char* key : {"slotTesla", "slotToaster"}) {
        p.game.settings().setInt(key, 1);
        ASSERT_TRUE(tapSlot(p, 5, key));
    }
    EXPECT_EQ(p.display()->globalList.size(), before);
}

} // namespace
} // namespace stickbox::test
