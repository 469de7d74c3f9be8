// The kill cam in the real play scene: the ring buffer holds the frames before a death, a replay shows
// them over held time and leaves the world exactly as it found it, and the gift cycle goes on as
// before.
#include <map>
#include <optional>

#include "PlayFixture.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneLoader.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Animator.h"
#include "platform/render/UIButton.h"
#include "sandbox/KillCam.h"

using namespace stickbox;
using namespace stickbox::test;

namespace {

struct Pose {
    sb::Vec2 position;
    float rotation;
    bool operator==(const Pose&) const = default;
};

/// What a body is when the replay leaves it: its object's pose and its body's pose and speeds.
struct BodyState {
    sb::Vec3 localPosition, localEuler;
    sb::Vec2 position, velocity;
    float rotation, spin;
    bool operator==(const BodyState&) const = default;
};

using World = std::map<std::string, BodyState>;

/// The play scene with the kill cam, and a record of the poses the test saw after each frame.
class KillCamScene : public PlayScene {
  public:
    using PlayScene::PlayScene;

    KillCam* cam() { return game.find("Canvas")->getComponent<KillCam>(); }
    sb::GameObject* replayButton() { return cam()->replayButton.get(); }

    /// The figure's parts with a body of their own.
    std::vector<sb::GameObject*> parts() {
        std::vector<sb::GameObject*> out;
        for (sb::GameObject* c : figure()->children())
            if (c->getComponent<sb::Rigidbody2D>()) out.push_back(c);
        return out;
    }

    /// One frame, then what every watched object looks like (absent: not active).
    void frame() {
        game.frames(1);
        for (auto& [ref, seen] : watched) {
            sb::GameObject* o = ref.get();
            if (o && o->activeInHierarchy())
                seen.push_back(Pose{o->localPosition().xy(), o->localEulerAngles().z});
            else
                seen.push_back(std::nullopt);
        }
    }
    void watch(sb::GameObject* o) {
        watched.push_back({o, std::vector<std::optional<Pose>>(frames, std::nullopt)});
    }
    void run(int n) {
        for (int i = 0; i < n; ++i) {
            frame();
            ++frames;
        }
    }

    /// Punches the body with real taps until the figure dies, recording every frame.
    void punchToDeath() {
        for (int i = 0; i < 60 * 30 && !stick()->death; ++i) {
            if (i % 12 == 0) game.pointerDownWorld(part(1)->position().xy());
            if (i % 12 == 2) game.pointerUpWorld(part(1)->position().xy());
            run(1);
        }
        ASSERT_TRUE(stick()->death);
        // A blow dealt in a per-frame step after the kill cam's own is seen on the next frame.
        if (cam()->recording) run(1);
        ASSERT_FALSE(cam()->recording);
    }

    /// Every moving body, by its path and its place among objects of that path (scene order).
    World world() {
        World w;
        std::map<std::string, int> seen;
        for (sb::GameObject* o : game.scene().allObjects())
            if (auto* rb = o->getComponent<sb::Rigidbody2D>(); rb && rb->bodyType() != sb::BodyType::Static) {
                const std::string path = o->path();
                w[path + "#" + std::to_string(seen[path]++)] =
                    BodyState{o->localPosition(), o->localEulerAngles(), rb->position(),
                              rb->velocity(),     rb->rotation(),        rb->angularVelocity()};
            }
        return w;
    }

    /// Frames until the running replay ends (it is already running), with a check on each.
    template <class F> int playOut(F&& each) {
        int n = 0;
        for (; cam()->replaying && n < 60 * 60; ++n) {
            each();
            game.frames(1);
        }
        return n;
    }

    /// After the death: the panel's "go" clip has played, Replay clicked, the replay's first frame.
    void startReplay() {
        game.seconds(0.5f);
        ASSERT_TRUE(replayButton()->activeInHierarchy());
        ASSERT_TRUE(game.click("GiftPanel/Replay"));
        ASSERT_FALSE(cam()->replaying) << "the click's own frame runs whole; the replay starts after it";
    }

    int frames = 0;
    std::vector<std::pair<sb::ObjectRef, std::vector<std::optional<Pose>>>> watched;
};

std::optional<Pose> recorded(KillCam* cam, sb::GameObject* o, int frame) {
    Pose p;
    if (!cam->sampleAt(*o, frame, p.position, p.rotation)) return std::nullopt;
    return p;
}

sb::GameObject* spawn(KillCamScene& p, const char* prefab, sb::Vec2 at) {
    std::vector<sb::AssetProblem> problems;
    sb::GameObject* t = p.game.engine().prefabs().get(prefab, problems);
    EXPECT_TRUE(t) << prefab;
    sb::GameObject* o = p.game.scene().instantiate(*t, {at.x, at.y, 0});
    o->setActive(true);
    return o;
}

} // namespace

TEST(KillCam, HoldsTheFramesBeforeADeathAndReplaysThemOverHeldTime) {
    KillCamScene p;
    ASSERT_TRUE(p.start());
    for (sb::GameObject* part : p.parts())
        p.watch(part);
    p.punchToDeath();
    KillCam* cam = p.cam();
    const int held = cam->framesHeld;
    ASSERT_EQ(held, 180) << "the punches took longer than 3 s, so the ring is full";
    EXPECT_FALSE(cam->recording);

    // The buffer holds exactly the last 180 frames up to the killing blow.
    const int deathFrame = p.frames;
    for (auto& [ref, seen] : p.watched)
        for (int k = 0; k < held; ++k)
            ASSERT_EQ(recorded(cam, ref.get(), k), seen[size_t(deathFrame - held + k)])
                << ref->path() << " " << k;

    // Frozen: what happens after the death is not recorded.
    p.run(20);
    EXPECT_EQ(cam->framesHeld, held);
    for (auto& [ref, seen] : p.watched)
        ASSERT_EQ(recorded(cam, ref.get(), held - 1), seen[size_t(deathFrame - 1)]);

    p.startReplay();
    const World before = p.world();
    std::vector<sb::Vec2> bodies;
    for (auto& w : p.watched)
        bodies.push_back(w.first->getComponent<sb::Rigidbody2D>()->position());
    const double time = p.game.scene().time();
    const int gift = p.display()->plusGift;
    p.game.frames(1);
    ASSERT_TRUE(cam->replaying);
    EXPECT_TRUE(p.game.engine().timeHeld());
    EXPECT_TRUE(p.game.find("ReplayOverlay"));
    EXPECT_EQ(p.display()->giftUI->localScale().x, 0) << "the panel is out of the way";

    // Every recorded frame is shown, slowed to a quarter; at whole frames exactly the recorded pose.
    int checked = 0;
    const int n = p.playOut([&] {
        const float at = cam->playhead();
        const int k = int(at);
        if (float(k) != at) return;
        for (size_t i = 0; i < p.watched.size(); ++i) {
            sb::GameObject* o = p.watched[i].first.get();
            const auto want = p.watched[i].second[size_t(deathFrame - held + k)];
            if (want) {
                ASSERT_EQ((Pose{o->localPosition().xy(), o->localEulerAngles().z}), *want) << k;
            }
            // Only the picture moves: the body stays where the replay found it.
            ASSERT_EQ(o->getComponent<sb::Rigidbody2D>()->position(), bodies[i]) << k;
        }
        ++checked;
    });
    EXPECT_NEAR(n, (held - 1) / 0.25, 2);
    EXPECT_GE(checked, held - 2);
    EXPECT_EQ(p.game.scene().time(), time) << "no game time passed";

    // Put back exactly; time runs again; the gift is as it was, unpaid until Next.
    EXPECT_FALSE(cam->replaying);
    EXPECT_FALSE(p.game.engine().timeHeld());
    EXPECT_FALSE(p.game.find("ReplayOverlay"));
    EXPECT_EQ(p.world(), before);
    EXPECT_EQ(p.display()->giftUI->localScale().x, 1);
    EXPECT_EQ(p.display()->plusGift, gift);
    EXPECT_EQ(p.display()->cash(), 0);
    ASSERT_TRUE(p.game.click("GiftPanel/Next"));
    p.game.seconds(0.5f);
    EXPECT_EQ(p.display()->cash(), gift) << "paid once, by Next";
    EXPECT_TRUE(p.stick()->stay) << "a fresh figure";
    EXPECT_TRUE(cam->recording);
    EXPECT_FALSE(p.replayButton()->activeSelf());
}

TEST(KillCam, PlayGoesOnAsIfNoReplayHadRun) {
    // Two runs of the same seed and input; one watches the replay (and skips nothing).
    KillCamScene plain, replayed;
    ASSERT_TRUE(plain.start());
    ASSERT_TRUE(replayed.start());
    spawn(plain, "BowlingBall", {-3, 6});
    spawn(replayed, "BowlingBall", {-3, 6});
    plain.punchToDeath();
    replayed.punchToDeath();
    ASSERT_EQ(plain.frames, replayed.frames);
    plain.game.seconds(0.5f);
    plain.game.frames(2); // the frames of the click
    replayed.startReplay();
    ASSERT_EQ(plain.world().size(), replayed.world().size());
    replayed.game.frames(1);
    replayed.playOut([] {});
    // A ball still falling and a figure still settling: the same path, frame for frame.
    for (int i = 0; i < 90; ++i) {
        plain.game.frames(1);
        replayed.game.frames(1);
    }
    const World a = plain.world(), b = replayed.world();
    auto ib = b.begin();
    for (auto ia = a.begin(); ia != a.end(); ++ia, ++ib) {
        EXPECT_NEAR(ia->second.position.x, ib->second.position.x, 1e-4f) << ia->first;
        EXPECT_NEAR(ia->second.position.y, ib->second.position.y, 1e-4f) << ia->first;
        EXPECT_NEAR(ia->second.velocity.y, ib->second.velocity.y, 1e-3f) << ia->first;
        EXPECT_NEAR(ia->second.rotation, ib->second.rotation, 1e-3f) << ia->first;
    }
    EXPECT_EQ(plain.game.scene().time(), replayed.game.scene().time());
}

TEST(KillCam, AfterTenSecondsOnlyTheLastThreeAreHeld) {
    KillCamScene p;
    ASSERT_TRUE(p.start());
    sb::GameObject* ball = spawn(p, "BowlingBall", {3, 8});
    p.watch(ball);
    p.run(600);
    EXPECT_EQ(p.cam()->framesHeld, 180);
    EXPECT_TRUE(p.cam()->recording);
    p.stick()->minusHealth(100, false); // a blow between frames; the next frame is the last one kept
    p.run(1);
    ASSERT_FALSE(p.cam()->recording);
    const auto& seen = p.watched[0].second;
    for (int k = 0; k < 180; ++k)
        ASSERT_EQ(recorded(p.cam(), ball, k), seen[size_t(p.frames - 180 + k)]) << k;
}

TEST(KillCam, ObjectsThatCameLaterHideAndDestroyedOnesStayGone) {
    KillCamScene p;
    ASSERT_TRUE(p.start());
    sb::GameObject* doomed = spawn(p, "CinderBlock", {-2.5f, 2});
    p.run(100);
    sb::GameObject* late = spawn(p, "BowlingBall", {4, 6}); // 80 frames before the death
    p.run(40);
    sb::ObjectRef doomedRef = doomed;
    p.game.scene().destroy(doomed);
    p.run(40);
    p.stick()->minusHealth(100, false);
    p.run(1);
    ASSERT_FALSE(doomedRef);
    KillCam* cam = p.cam();
    ASSERT_EQ(cam->framesHeld, 180);
    EXPECT_FALSE(recorded(cam, late, 0)) << "not there 3 s before";
    EXPECT_TRUE(recorded(cam, late, 179));

    auto* ballRenderer = late->getComponentsInChildren<sb::SpriteRenderer>()[0];
    p.startReplay();
    const World before = p.world();
    p.game.frames(1);
    bool hidden = false, shown = false;
    p.playOut([&] {
        if (cam->playhead() < 90) hidden = hidden || !ballRenderer->enabled();
        if (cam->playhead() > 110) shown = shown || ballRenderer->enabled();
        if (cam->playhead() < 90) {
            EXPECT_FALSE(ballRenderer->enabled()) << cam->playhead();
        }
    });
    EXPECT_TRUE(hidden && shown);
    EXPECT_TRUE(ballRenderer->enabled());
    EXPECT_FALSE(doomedRef) << "not brought back";
    EXPECT_EQ(p.world(), before);
}

TEST(KillCam, ObjectsPastTheCapacityAreLeftAsTheyAre) {
    KillCamScene p;
    ASSERT_TRUE(p.start());
    sb::LogCapture log(p.game.engine().log());
    KillCam* cam = p.cam();
    // Ten parts of the figure and two of the three balls.
    cam->resize(12, 60);
    EXPECT_EQ(cam->bytes, KillCam::bytesFor(12, 60));
    std::vector<sb::GameObject*> balls;
    for (int i = 0; i < 3; ++i)
        balls.push_back(spawn(p, "BowlingBall", {1.5f + float(i), 6}));
    p.run(80);
    EXPECT_EQ(cam->objectsRecorded, 12);
    EXPECT_EQ(cam->framesHeld, 60);
    const std::string line = "slots are taken";
    EXPECT_TRUE(log.contains(line)) << log.text();
    EXPECT_EQ(log.text().find(line), log.text().rfind(line)) << "said once";

    // A slot of a destroyed object goes to the next object that needs one.
    ASSERT_TRUE(recorded(cam, balls[0], 59));
    ASSERT_FALSE(recorded(cam, balls[2], 59));
    p.game.scene().destroy(balls[0]);
    balls.erase(balls.begin());
    p.run(2);
    EXPECT_EQ(cam->objectsRecorded, 12);
    EXPECT_TRUE(recorded(cam, balls[1], 59));
    EXPECT_FALSE(recorded(cam, balls[1], 57)) << "its samples count from the frame it came in";

    p.stick()->minusHealth(100, false);
    p.run(1);
    p.startReplay();
    const World before = p.world();
    p.game.frames(1);
    ASSERT_TRUE(cam->replaying);
    std::vector<sb::Vec3> where;
    for (sb::GameObject* b : balls)
        where.push_back(b->localPosition());
    p.playOut([&] {
        for (size_t i = 0; i < balls.size(); ++i)
            if (!recorded(cam, balls[i], 0) && !recorded(cam, balls[i], 59)) {
                ASSERT_EQ(balls[i]->localPosition(), where[i]);
            }
    });
    EXPECT_EQ(p.world(), before);
}

TEST(KillCam, PausedFramesAreNotRecorded) {
    KillCamScene p;
    ASSERT_TRUE(p.start());
    p.run(30);
    const int before = p.cam()->framesHeld;
    ASSERT_TRUE(p.game.click("TimeBar/Pause"));
    const int paused = p.cam()->framesHeld;
    EXPECT_LE(paused - before, 2) << "the click's frames (the second one already held)";
    p.run(100);
    EXPECT_EQ(p.cam()->framesHeld, paused);
    ASSERT_TRUE(p.game.key("."));
    p.run(3); // the key is read in one frame, the step is the next
    EXPECT_EQ(p.cam()->framesHeld, paused + 1) << "a step is a frame that runs";
    ASSERT_TRUE(p.game.key("P"));
    p.run(10);
    EXPECT_GT(p.cam()->framesHeld, paused + 5);
}

TEST(KillCam, TheButtonIsThereOnlyWithAFrozenReplay) {
    KillCamScene p;
    ASSERT_TRUE(p.start());
    EXPECT_FALSE(p.replayButton()->activeSelf());
    p.run(60);
    EXPECT_FALSE(p.game.click("GiftPanel/Replay")) << "no panel, no button";
    // A click on the handler itself (a script naming it) does nothing without a death.
    p.cam()->OnClickReplay();
    p.run(2);
    EXPECT_FALSE(p.cam()->replaying);
    EXPECT_FALSE(p.game.engine().timeHeld());

    p.stick()->minusHealth(100, false);
    p.run(1);
    EXPECT_TRUE(p.replayButton()->activeSelf());
    // Not while the panel is still coming in (the player may still be tapping the figure).
    ASSERT_TRUE(p.game.click("GiftPanel/Replay"));
    p.run(2);
    EXPECT_FALSE(p.cam()->replaying);
}

TEST(KillCam, ATapSkipsAndTheTimeKeysWaitTheReplayOut) {
    KillCamScene p;
    ASSERT_TRUE(p.start());
    p.run(200);
    p.stick()->minusHealth(100, false);
    p.run(1);
    p.startReplay();
    const World before = p.world();
    const double time = p.game.scene().time();
    p.game.frames(20);
    ASSERT_TRUE(p.cam()->replaying);
    // The pause and step keys (and every button but the skip) are inert meanwhile.
    ASSERT_TRUE(p.game.key("P"));
    ASSERT_TRUE(p.game.key("."));
    p.game.frames(3);
    EXPECT_TRUE(p.cam()->replaying);
    EXPECT_EQ(p.game.scene().time(), time);
    EXPECT_FALSE(p.game.find("TimeBar/Pause")->getComponent<sb::UIButton>()->interactable);

    ASSERT_TRUE(p.game.click("ReplayOverlay"));
    EXPECT_FALSE(p.cam()->replaying);
    EXPECT_FALSE(p.game.engine().timeHeld());
    EXPECT_TRUE(p.game.find("TimeBar/Pause")->getComponent<sb::UIButton>()->interactable);
    EXPECT_FALSE(p.game.find("TimeBar/Step")->getComponent<sb::UIButton>()->interactable)
        << "inert before the replay, inert after it";
    EXPECT_EQ(p.world(), before);

    // Paused before the replay, paused after it (by the key: the gift panel's veil covers the bar).
    ASSERT_TRUE(p.game.key("P"));
    ASSERT_TRUE(p.game.click("GiftPanel/Replay"));
    p.game.frames(10);
    ASSERT_TRUE(p.cam()->replaying);
    ASSERT_TRUE(p.game.click("ReplayOverlay"));
    EXPECT_FALSE(p.cam()->replaying);
    EXPECT_TRUE(p.game.engine().timeHeld());
}

TEST(KillCam, AReplayDuringTheNextFlowLeavesItWhole) {
    KillCamScene p;
    ASSERT_TRUE(p.start());
    p.run(200);
    p.stick()->minusHealth(100, false);
    p.run(1);
    const int gift = p.display()->plusGift;
    sb::ObjectRef dead = p.figure();
    p.game.seconds(0.5f);
    // Next, and Replay while the panel closes and the ad routine waits.
    ASSERT_TRUE(p.game.click("GiftPanel/Next"));
    ASSERT_TRUE(p.game.click("GiftPanel/Replay"));
    p.game.frames(1);
    ASSERT_TRUE(p.cam()->replaying);
    p.game.frames(100);
    EXPECT_TRUE(dead) << "the closing panel waits for the replay";
    EXPECT_EQ(p.display()->adPacing.nextPresses, 0);
    ASSERT_TRUE(p.game.click("ReplayOverlay"));
    p.game.seconds(1);
    EXPECT_FALSE(dead);
    EXPECT_TRUE(p.stick()->stay);
    EXPECT_EQ(p.display()->cash(), gift);
    EXPECT_EQ(p.display()->adPacing.nextPresses, 1);
    EXPECT_TRUE(p.cam()->recording);
    p.game.seconds(5);
    EXPECT_EQ(p.display()->cash(), gift) << "paid once";
}
