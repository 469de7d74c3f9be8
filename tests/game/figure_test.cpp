// The figure's health, damage, bruises, face and death, driven through the real play scene.
#include <cmath>
#include <cstdio>
#include <ostream>
#include <set>

#include "PlayFixture.h"
#include "figure/blood.h"
#include "platform/engine/Registry.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Animator.h"
#include "platform/render/UIText.h"

using namespace stickbox;
using namespace stickbox::test;

namespace {

constexpr int kBody = 1;

float ranaAlpha(sb::GameObject* part) {
    return part->child(0)->getComponent<sb::SpriteRenderer>()->color.a;
}

int countClones(PlayScene& p, const std::string& name) {
    return int(p.named(name).size());
}

} // namespace

TEST(StickTap, QuickTapPunchesWithEffectAndSounds) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    sb::Vec2 at = p.part(kBody)->position().xy();
    p.game.pointerDownWorld(at);
    p.game.frames(2);
    p.game.pointerUpWorld(at);
    p.game.frames(1);

    EXPECT_EQ(p.stick()->health, 95);
    auto effects = p.named("punch(Clone)");
    ASSERT_EQ(effects.size(), 1u);
    // At the press point, at a random size, and gone 0.05 s later.
    EXPECT_NEAR(effects[0]->position().x, at.x, 0.02f);
    EXPECT_NEAR(effects[0]->position().y, at.y, 0.02f);
    float s = effects[0]->localScale().x;
    EXPECT_GE(s, 0.5f);
    EXPECT_LE(s, 1.5f);
    EXPECT_TRUE(effects[0]->activeInHierarchy());

    // Voice 1 punched, voice 0 cried.
    std::set<std::string> punches{"punch1", "punch2", "punch3", "punch4"};
    std::set<std::string> cries{"cry1", "cry2", "cry3", "cry4"};
    ASSERT_EQ(p.voice(1)->playCount(), 1);
    EXPECT_TRUE(punches.count(p.voice(1)->lastPlayed()->name));
    ASSERT_EQ(p.voice(0)->playCount(), 1);
    EXPECT_TRUE(cries.count(p.voice(0)->lastPlayed()->name));

    p.game.seconds(0.1f);
    EXPECT_EQ(countClones(p, "punch(Clone)"), 0);
}

// The click window is the input events' own time, not frames: at 13 frames a second a quick tap
// whose down comes just before a frame and whose up just after the next one still punches (two
// frames, 0.15 s of game time, between them), and a slow press stays a drag at any rate.
TEST(StickTap, ATapIsQuickByItsEventsTimesAtAnyFrameRate) {
    struct Tap {
        float phase;     ///< where in its frame the down comes, 0..1
        double hold;     ///< seconds from down to up
        const char* how; ///< pointer or touch
        bool punches;
    };
    const Tap taps[] = {{0.1f, 0.08, "pointer", true},  {0.5f, 0.08, "pointer", true},
                        {0.98f, 0.08, "pointer", true}, {0.98f, 0.08, "touch", true},
                        {0.5f, 0.04, "touch", true},    {0.1f, 0.15, "pointer", false},
                        {0.98f, 0.15, "touch", false}};
    for (int fps : {60, 13}) {
        PlayScene p;
        ASSERT_TRUE(p.start());
        const float dt = 1.0f / float(fps);
        for (const Tap& tap : taps) {
            // The punch sound counts every punch (the health grows back between the taps).
            const int before = p.voice(1)->playCount();
            // Times of the scene's clock, two frames ahead and `phase` into the third.
            const double down = p.game.scene().time() + dt * (2 + tap.phase);
            char script[256];
            if (std::string(tap.how) == "touch")
                std::snprintf(
                    script, sizeof script,
                    "%.5f touch-begin 7 @Stick(Clone)/telo1\n%.5f touch-end 7 @Stick(Clone)/telo1\n", down,
                    down + tap.hold);
            else
                std::snprintf(script, sizeof script,
                              "%.5f pointer-down @Stick(Clone)/telo1\n%.5f pointer-up @Stick(Clone)/telo1\n",
                              down, down + tap.hold);
            ASSERT_TRUE(p.game.playScriptText(script));
            for (int i = 0; i < fps; ++i) // a second: the tap and the figure settling
                p.game.engine().runFrame(dt);
            EXPECT_TRUE(p.game.inputSystem().scriptDone()) << p.game.inputSystem().scriptError();
            EXPECT_EQ(p.voice(1)->playCount(), tap.punches ? before + 1 : before)
                << fps << " fps, " << tap.how << " down " << tap.phase << " into a frame, held " << tap.hold
                << " s";
        }
    }
}

TEST(StickTap, LongPressIsADragNotAPunch) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    p.tapPart(kBody, 10); // held 1/6 s, past the 0.1 s click window
    EXPECT_EQ(p.stick()->health, 100);
    EXPECT_EQ(p.voice(1)->playCount(), 0);
    EXPECT_EQ(countClones(p, "punch(Clone)"), 0);
}

// A second quick tap, `gap` frames after the first one's release: inside the 0.2 s cool-down it only
// makes the punch sound; from its end on, it hurts again, also exactly 0.2 s (12 frames) after. (Gaps
// from 7 frames on: the first press's 0.1 s click timer has run out before the second press.)
struct GapCase {
    int gapFrames;
    int healthAfter;
};
std::ostream& operator<<(std::ostream& o, const GapCase& c) {
    return o << c.gapFrames << " frames";
}
class StickCoolDown : public ::testing::TestWithParam<GapCase> {};

TEST_P(StickCoolDown, SecondTap) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    p.tapPart(kBody);
    ASSERT_EQ(p.stick()->health, 95);
    p.game.frames(GetParam().gapFrames - 3); // a tap takes 3 frames to its release
    p.tapPart(kBody);
    EXPECT_EQ(p.stick()->health, GetParam().healthAfter);
    EXPECT_EQ(p.voice(1)->playCount(), 2) << "the punch sounds either way";
}

INSTANTIATE_TEST_SUITE_P(Gaps, StickCoolDown,
                         ::testing::Values(GapCase{7, 95}, GapCase{11, 95}, GapCase{12, 90}, GapCase{13, 90},
                                           GapCase{30, 90}),
                         [](const auto& info) {
                             return "gap" + std::to_string(info.param.gapFrames) + "frames";
                         });

// Each press starts its own 0.1 s click timer and none is cancelled: a second press less than 0.1 s
// after the first one has its window cut short by the first timer, so its quick release is no click
// at all. A press exactly 0.1 s (6 frames) after comes when the first timer has already run out.
TEST(StickTap, FirstClickTimerCutsTheNextPressShort) {
    for (int pressGap : {5, 6}) {
        SCOPED_TRACE(pressGap);
        PlayScene p;
        ASSERT_TRUE(p.start());
        p.tapPart(kBody); // pressed at frame P, released at P + 2
        p.game.frames(pressGap - 3);
        p.tapPart(kBody); // pressed at P + gap, released at P + gap + 2
        EXPECT_EQ(p.voice(1)->playCount(), pressGap == 5 ? 1 : 2);
        EXPECT_EQ(p.stick()->health, 95) << "the second click falls in the damage cool-down";
    }
}

// Bruise alpha is 2 × (100 − health) / 100, unclamped, on every part whose first child is "rana".
struct BruiseCase {
    int minus;
    int health;
    float alpha;
};
std::ostream& operator<<(std::ostream& o, const BruiseCase& c) {
    return o << "hit " << c.minus;
}
class StickBruises : public ::testing::TestWithParam<BruiseCase> {};

TEST_P(StickBruises, AlphaFollowsHealth) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    // Only the first child counts: a "rana" behind the armor overlay of part 3 stays as it is.
    sb::GameObject* lateRana = p.game.scene().createObject("rana");
    lateRana->setParent(p.part(3));
    lateRana->addComponent<sb::SpriteRenderer>()->setColor({1, 1, 1, 0.3f});
    p.stick()->minusHealth(GetParam().minus, false);
    EXPECT_EQ(p.stick()->health, GetParam().health);
    sb::GameObject* root = p.figure();
    int withRana = 0;
    for (int i = 0; i < root->childCount(); ++i) {
        sb::GameObject* part = root->child(i);
        if (part->child(0)->name() != "rana") continue;
        ++withRana;
        EXPECT_FLOAT_EQ(ranaAlpha(part), GetParam().alpha) << part->name();
    }
    EXPECT_EQ(withRana, 8);
    // The two parts whose first child is armor show no bruise; their overlay keeps its colour.
    EXPECT_EQ(root->child(3)->child(0)->getComponent<sb::SpriteRenderer>()->color, (sb::Color{1, 1, 1, 1}));
    EXPECT_EQ(root->child(4)->child(0)->getComponent<sb::SpriteRenderer>()->color, (sb::Color{1, 1, 1, 1}));
    EXPECT_EQ(lateRana->getComponent<sb::SpriteRenderer>()->color, (sb::Color{1, 1, 1, 0.3f}));
}

INSTANTIATE_TEST_SUITE_P(Table, StickBruises,
                         ::testing::Values(BruiseCase{0, 100, 0.0f}, BruiseCase{50, 50, 1.0f},
                                           BruiseCase{75, 25, 1.5f}, BruiseCase{-10, 110, -0.2f},
                                           // A killing hit computes the bruises from the health
                                           // below zero before death sets it to 0.
                                           BruiseCase{107, 0, 2.14f}));

// One regeneration tick: +5, capped at 100, bruises recomputed.
struct RegenCase {
    int from;
    int to;
};
std::ostream& operator<<(std::ostream& o, const RegenCase& c) {
    return o << c.from << " to " << c.to;
}
class StickRegeneration : public ::testing::TestWithParam<RegenCase> {};

TEST_P(StickRegeneration, OneTick) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    Stick* s = p.stick();
    s->health = GetParam().from;
    // Mark a bruise so the tick shows even when health does not change.
    p.part(kBody)->child(0)->getComponent<sb::SpriteRenderer>()->setColor({1, 1, 1, 0.7f});
    int frames = 0;
    while (ranaAlpha(p.part(kBody)) == 0.7f && frames < 70) {
        p.game.frames(1);
        ++frames;
    }
    ASSERT_LT(frames, 70) << "no regeneration tick within a second";
    EXPECT_EQ(s->health, GetParam().to);
    EXPECT_FLOAT_EQ(ranaAlpha(p.part(kBody)), float(100 - GetParam().to) / 100.0f * 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Table, StickRegeneration,
                         ::testing::Values(RegenCase{94, 99}, RegenCase{95, 100}, RegenCase{96, 100},
                                           RegenCase{100, 100}, RegenCase{40, 45}));

TEST(StickRegeneration, TapsHealBackToTheCap) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    for (int i = 0; i < 4; ++i) {
        p.tapPart(kBody);
        p.game.seconds(0.25f);
    }
    EXPECT_LT(p.stick()->health, 100);
    EXPECT_GT(ranaAlpha(p.part(kBody)), 0.0f);
    p.game.seconds(6);
    EXPECT_EQ(p.stick()->health, 100);
    EXPECT_FLOAT_EQ(ranaAlpha(p.part(kBody)), 0.0f);
}

TEST(StickDeath, KillingTapShowsTheGiftOnce) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    p.hitAndWait(95); // health 5
    ASSERT_EQ(p.stick()->health, 5);
    int criesBefore = p.voice(0)->playCount();
    p.tapPart(kBody);

    Stick* s = p.stick();
    Display* d = p.display();
    EXPECT_EQ(s->health, 0);
    EXPECT_FALSE(s->stay);
    EXPECT_TRUE(s->death);
    EXPECT_EQ(p.voice(0)->playCount(), criesBefore) << "the killing hit plays no cry";
    EXPECT_EQ(spriteOf(p.part(0)), d->noobHead[1].get()) << "closed eyes";
    EXPECT_GE(d->plusGift, 30);
    EXPECT_LE(d->plusGift, 59);
    ASSERT_TRUE(d->giftUI->activeInHierarchy());
    EXPECT_EQ(d->giftUI->getComponent<sb::Animator>()->currentClip(), "go");
    sb::GameObject* amount = d->giftUI->child(3);
    std::string text = "+" + std::to_string(d->plusGift);
    EXPECT_EQ(amount->child(0)->getComponent<sb::UIText>()->text, text);
    EXPECT_EQ(amount->child(1)->getComponent<sb::UIText>()->text, text);

    // Further hits after death: the punch sound only, no new gift.
    int gift = d->plusGift;
    int punches = p.voice(1)->playCount();
    s->minusHealth(10, true);
    s->stayOff();
    EXPECT_EQ(d->plusGift, gift);
    EXPECT_EQ(s->health, 0);
    EXPECT_EQ(p.voice(1)->playCount(), punches + 1);
}

struct LastHitCase {
    int health;
    int minus;
    bool dies;
};
std::ostream& operator<<(std::ostream& o, const LastHitCase& c) {
    return o << "hit " << c.minus << " at " << c.health;
}
class StickLastHit : public ::testing::TestWithParam<LastHitCase> {};

TEST_P(StickLastHit, KillsAtBelowOne) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    p.hitAndWait(100 - GetParam().health);
    int cries = p.voice(0)->playCount();
    p.stick()->minusHealth(GetParam().minus, false);
    EXPECT_EQ(p.stick()->death, GetParam().dies);
    EXPECT_EQ(p.stick()->health, GetParam().dies ? 0 : GetParam().health - GetParam().minus);
    EXPECT_EQ(p.voice(0)->playCount(), cries + (GetParam().dies ? 0 : 1));
}

INSTANTIATE_TEST_SUITE_P(Table, StickLastHit,
                         ::testing::Values(LastHitCase{5, 5, true}, LastHitCase{5, 4, false},
                                           LastHitCase{3, 10, true}, LastHitCase{2, 1, false}));

TEST(StickFace, BlinksWhileAliveAndStaysClosedAfterDeath) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    Display* d = p.display();
    sb::GameObject* head = p.part(0);
    EXPECT_EQ(spriteOf(head), d->noobHead[0].get());
    // Normal face for 2 or 3 s, then closed eyes for 0.15 s, then normal again.
    int framesOpen = 0;
    while (spriteOf(head) == d->noobHead[0].get() && framesOpen < 300) {
        p.game.frames(1);
        ++framesOpen;
    }
    EXPECT_GE(framesOpen, 119);
    EXPECT_LE(framesOpen, 182);
    int framesClosed = 0;
    while (spriteOf(head) == d->noobHead[1].get() && framesClosed < 60) {
        p.game.frames(1);
        ++framesClosed;
    }
    EXPECT_GE(framesClosed, 9);
    EXPECT_LE(framesClosed, 11);
    EXPECT_EQ(spriteOf(head), d->noobHead[0].get());

    p.stick()->stayOff();
    for (int i = 0; i < 8 * 60; ++i) {
        p.game.frames(1);
        ASSERT_EQ(spriteOf(head), d->noobHead[1].get()) << "frame " << i << " after death";
    }
}

TEST(StickDeath, DeleteJointsKillsAndTakesTheFigureApart) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    p.stick()->deleteJoints();
    p.game.frames(1);
    EXPECT_TRUE(p.stick()->death);
    EXPECT_TRUE(p.display()->giftUI->activeInHierarchy());
    for (int i = 0; i < p.figure()->childCount(); ++i)
        EXPECT_EQ(p.part(i)->getComponent<sb::HingeJoint2D>(), nullptr) << p.part(i)->name();
}

TEST(StickFigure, StandsStillOnTheFloor) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    p.game.seconds(3);
    sb::GameObject* root = p.figure();
    float lowest = 1e9f;
    for (int i = 0; i < root->childCount(); ++i)
        lowest = std::min(lowest, root->child(i)->position().y);
    EXPECT_GT(lowest, -3.2f) << "every part above the floor";
    // At rest nothing jitters: positions hardly move over another second.
    std::vector<sb::Vec2> before;
    for (int i = 0; i < root->childCount(); ++i)
        before.push_back(root->child(i)->position().xy());
    p.game.seconds(1);
    for (int i = 0; i < root->childCount(); ++i)
        EXPECT_LT((root->child(i)->position().xy() - before[size_t(i)]).length(), 0.01f)
            << root->child(i)->name();
}

TEST(Blood, TapSpraysAtThePressPoint) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    sb::Vec2 at = p.part(kBody)->position().xy();
    p.tapPart(kBody);
    p.game.frames(2); // seen by the figure's bleeding on the next frame, started on the one after
    auto sprays = p.named("blood(Clone)");
    ASSERT_EQ(sprays.size(), 1u);
    EXPECT_NEAR(sprays[0]->position().x, at.x, 0.05f);
    EXPECT_NEAR(sprays[0]->position().y, at.y, 0.05f);
    // Every droplet drawn its own size from 0.2 to 0.5.
    auto* b = sprays[0]->getComponent<blood>();
    ASSERT_FALSE(b->childrens.empty());
    for (auto& c : b->childrens) {
        float s = c->gameObject().localScale().x;
        EXPECT_GE(s, 0.2f);
        EXPECT_LE(s, 0.5f);
    }
    // Gone on the first frame past 2 s.
    while (b->timer + 1.0f / 60 <= 2.0f)
        p.game.frames(1);
    ASSERT_EQ(countClones(p, "blood(Clone)"), 1);
    p.game.frames(2);
    EXPECT_EQ(countClones(p, "blood(Clone)"), 0);
}

// A spray collects the colliders of its own object too: a root with a collider is a droplet itself.
TEST(Blood, RootWithAColliderIsScaledAndPushedToo) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    sb::GameObject* spray = p.game.scene().createObject("spray");
    spray->setPosition({5, 5, 0});
    spray->addComponent(*p.game.engine().registry().find("CircleCollider2D"));
    auto* body = spray->addComponent<sb::Rigidbody2D>();
    body->setGravityScale(0); // so that any speed it has is the spray's push
    auto* b = spray->addComponent<blood>();
    p.game.frames(2); // started, then the push applied at the next step
    ASSERT_EQ(b->childrens.size(), 1u);
    EXPECT_EQ(&b->childrens[0]->gameObject(), spray);
    sb::Vec3 scale = spray->localScale();
    EXPECT_GE(scale.x, 0.2f);
    EXPECT_LE(scale.x, 0.5f);
    EXPECT_EQ(scale.y, scale.x);
    EXPECT_EQ(scale.z, 0);
    // Gravity would only ever pull it straight down; the push goes sideways too.
    EXPECT_GT(body->velocity().length(), 0.0f) << "pushed";
    EXPECT_NE(body->velocity().x, 0.0f) << "pushed sideways";
}

TEST(Blood, HitsFromElsewhereSprayFromTheBody) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    p.stick()->minusHealth(10, false);
    p.game.frames(2);
    auto sprays = p.named("blood(Clone)");
    ASSERT_EQ(sprays.size(), 1u);
    EXPECT_NEAR((sprays[0]->position().xy() - p.part(kBody)->position().xy()).length(), 0, 0.1f);
}

// The spray comes from where the hit landed when its caller says so, and from the body when it does
// not, however recently the finger pressed the figure: a press is not a hit.
TEST(Blood, SpraysAtTheHitsOwnPoint) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    sb::Vec2 body = p.part(kBody)->position().xy();
    sb::Vec2 head = p.part(0)->position().xy();

    // A hold on the head (no punch), then a hit from elsewhere while still holding.
    p.game.pointerDownWorld(head);
    p.game.frames(1);
    p.stick()->minusHealth(10, false);
    p.game.frames(2);
    auto sprays = p.named("blood(Clone)");
    ASSERT_EQ(sprays.size(), 1u);
    body = p.part(kBody)->position().xy();
    EXPECT_LT((sprays[0]->position().xy() - body).length(), 0.1f) << "from the body, not the press";
    p.game.pointerUpWorld(head);
    p.game.seconds(2.5f);
    ASSERT_EQ(countClones(p, "blood(Clone)"), 0);

    // A hit that says where it landed sprays there; one inside the cool-down moves nothing.
    const sb::Vec2 at{0.7f, 0.4f};
    p.stick()->minusHealth(10, false, at);
    p.stick()->minusHealth(10, false, sb::Vec2{-3, 3});
    p.game.frames(2);
    sprays = p.named("blood(Clone)");
    ASSERT_EQ(sprays.size(), 1u);
    EXPECT_NEAR(sprays[0]->position().x, at.x, 1e-4f);
    EXPECT_NEAR(sprays[0]->position().y, at.y, 1e-4f);
    ASSERT_TRUE(p.stick()->lastHitPoint().has_value());

    // The next hit without a point is from the body again.
    p.game.seconds(0.3f);
    p.stick()->minusHealth(10, false);
    EXPECT_FALSE(p.stick()->lastHitPoint().has_value());
    p.game.frames(2);
    sprays = p.named("blood(Clone)");
    ASSERT_EQ(sprays.size(), 2u);
    body = p.part(kBody)->position().xy();
    sb::GameObject* newest = sprays[0]->position().xy() == sb::Vec2{at.x, at.y} ? sprays[1] : sprays[0];
    EXPECT_LT((newest->position().xy() - body).length(), 0.1f);
}

TEST(Blood, SettingTurnsItOff) {
    PlayScene p(gameOptions(7, "", {"blood=false"}));
    ASSERT_TRUE(p.start());
    p.tapPart(kBody);
    p.game.frames(2);
    EXPECT_EQ(p.stick()->health, 95);
    EXPECT_EQ(countClones(p, "blood(Clone)"), 0);
}

TEST(Blood, OnlyHitsThatGetThroughBleed) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    p.stick()->minusHealth(20, false);
    p.stick()->minusHealth(20, false); // inside the cool-down: ignored
    p.game.frames(2);
    EXPECT_EQ(countClones(p, "blood(Clone)"), 1);
    // Regeneration ticks raise health and spray nothing; the first spray has gone by then.
    p.game.seconds(2.5f);
    EXPECT_GT(p.stick()->health, 80);
    EXPECT_EQ(countClones(p, "blood(Clone)"), 0);
}

// A fixed 0.3 degree step per frame, whatever the frame's duration: one second of frames turns 18
// degrees at 60 frames per second and 9 at 30.
struct SpinCase {
    int fps;
    float degreesPerSecond;
};
std::ostream& operator<<(std::ostream& o, const SpinCase& c) {
    return o << c.fps << " fps";
}
class SenkaRotSpeed : public ::testing::TestWithParam<SpinCase> {};

TEST_P(SenkaRotSpeed, TurnsAFixedStepPerFrame) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    sb::GameObject* senka = p.game.find("Senka");
    ASSERT_NE(senka, nullptr);
    float before = senka->eulerAngles().z;
    for (int i = 0; i < GetParam().fps; ++i)
        p.game.engine().runFrame(1.0f / float(GetParam().fps));
    float turned = std::remainder(senka->eulerAngles().z - before, 360.0f);
    EXPECT_NEAR(turned, -GetParam().degreesPerSecond, 0.01f);
    EXPECT_EQ(senka->eulerAngles().x, 0);
    EXPECT_EQ(senka->eulerAngles().y, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, SenkaRotSpeed, ::testing::Values(SpinCase{60, 18.0f}, SpinCase{30, 9.0f}));
