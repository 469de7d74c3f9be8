// The toolbar's time buttons and keys in the real play scene: pause holds physics, scene time and
// timers and resumes them exactly, a step runs one frame, slow motion stretches a fall.
#include <filesystem>

#include "PlayFixture.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneLoader.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIImage.h"

using namespace stickbox;
using namespace stickbox::test;

namespace {

/// A bowling ball dropped from high above the ground, away from the figure.
sb::GameObject* dropBall(PlayScene& p) {
    std::vector<sb::AssetProblem> problems;
    sb::GameObject* t = p.game.engine().prefabs().get("BowlingBall", problems);
    EXPECT_TRUE(t) << "no BowlingBall prefab";
    return t ? p.game.scene().instantiate(*t, {-4, 8, 0}) : nullptr;
}

float height(sb::GameObject* o) {
    return o->getComponent<sb::Rigidbody2D>()->position().y;
}

const char* sprite(PlayScene& p, const std::string& path) {
    auto* img = p.game.find(path)->getComponent<sb::UIImage>();
    return img->sprite ? img->sprite->name.c_str() : "";
}

} // namespace

TEST(TimeControls, PauseHoldsPhysicsTimeAndTimersAndResumesExactly) {
    // The same drop twice; the second run is paused for 40 frames in the middle.
    PlayScene plain, paused;
    ASSERT_TRUE(plain.start());
    ASSERT_TRUE(paused.start());
    sb::GameObject* a = dropBall(plain);
    sb::GameObject* b = dropBall(paused);
    ASSERT_TRUE(a && b);
    // A timer: the ball goes 1 s after it was dropped.
    plain.game.scene().destroy(a, 1.0f);
    paused.game.scene().destroy(b, 1.0f);
    sb::ObjectRef bRef = b;

    plain.game.frames(10);
    paused.game.frames(10);
    ASSERT_TRUE(paused.game.click("TimeBar/Pause")); // a click takes two frames, both run
    plain.game.frames(2);
    EXPECT_TRUE(paused.game.engine().timeHeld());
    EXPECT_STREQ(sprite(paused, "TimeBar/Pause"), "ui/toolbar_play");
    EXPECT_TRUE(paused.game.find("TimeBar/Step")->getComponent<sb::UIButton>()->interactable);

    const float y = height(b);
    const double t = paused.game.scene().time();
    paused.game.frames(90); // longer than the timer has left
    EXPECT_EQ(height(b), y);
    EXPECT_EQ(paused.game.scene().time(), t);
    EXPECT_TRUE(bRef.get()) << "the timer must not run while paused";

    ASSERT_TRUE(paused.game.key("P")); // the key clicks the same button
    paused.game.frames(1);
    EXPECT_FALSE(paused.game.engine().timeHeld());
    EXPECT_STREQ(sprite(paused, "TimeBar/Pause"), "ui/toolbar_pause");
    EXPECT_FALSE(paused.game.find("TimeBar/Step")->getComponent<sb::UIButton>()->interactable);
    // The key's own frame was still held (keys are read in input); from here the runs keep step.
    plain.game.frames(20);
    paused.game.frames(20);
    EXPECT_EQ(height(a), height(b));
    EXPECT_EQ(plain.game.scene().time(), paused.game.scene().time());
    plain.game.seconds(1);
    paused.game.seconds(1);
    EXPECT_FALSE(bRef.get()) << "the timer runs on after the pause";
}

TEST(TimeControls, AStepWhilePausedRunsOneFrame) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    sb::GameObject* ball = dropBall(p);
    p.game.frames(5);
    ASSERT_TRUE(p.game.key("P"));
    p.game.frames(3);
    ASSERT_TRUE(p.game.engine().timeHeld());
    const float y = height(ball);
    const double t = p.game.scene().time();

    ASSERT_TRUE(p.game.key("."));
    p.game.frames(5);
    EXPECT_NEAR(p.game.scene().time() - t, 1.0 / 60.0, 1e-6);
    EXPECT_LT(height(ball), y) << "the step ran a physics step";
    const float afterOne = height(ball);
    ASSERT_TRUE(p.game.click("TimeBar/Step"));
    p.game.frames(3);
    EXPECT_NEAR(p.game.scene().time() - t, 2.0 / 60.0, 1e-6);
    EXPECT_LT(height(ball), afterOne);
    EXPECT_TRUE(p.game.engine().timeHeld());

    // Not paused, the step does nothing: no frame is skipped or doubled.
    ASSERT_TRUE(p.game.key("P"));
    p.game.frames(1);
    ASSERT_FALSE(p.game.engine().timeHeld());
    const double before = p.game.scene().time();
    ASSERT_TRUE(p.game.key("."));
    p.game.frames(1);
    EXPECT_NEAR(p.game.scene().time() - before, 1.0 / 60.0, 1e-6);
}

TEST(TimeControls, SlowMotionStretchesAFallAndCyclesBack) {
    // Frames for the dropped ball to fall 3 units, at each speed of the cycle.
    struct Case {
        int clicks;
        float scale;
        const char* sprite;
    };
    const Case cases[] = {{0, 1.0f, "ui/toolbar_slow_1x"},
                          {1, 0.5f, "ui/toolbar_slow_half"},
                          {2, 0.25f, "ui/toolbar_slow_quarter"},
                          {3, 1.0f, "ui/toolbar_slow_1x"}};
    int fullSpeed = 0;
    for (const Case& c : cases) {
        PlayScene p;
        ASSERT_TRUE(p.start());
        for (int i = 0; i < c.clicks; ++i)
            ASSERT_TRUE(p.game.click("TimeBar/SlowMotion"));
        EXPECT_EQ(p.game.engine().timeScale(), c.scale);
        EXPECT_STREQ(sprite(p, "TimeBar/SlowMotion"), c.sprite);
        sb::GameObject* ball = dropBall(p);
        const float start = height(ball);
        int frames = 0;
        while (height(ball) > start - 3 && frames < 2000) {
            p.game.frames(1);
            ++frames;
        }
        if (c.scale == 1) {
            fullSpeed = frames;
            continue;
        }
        // Physics keeps its fixed step: at 1/2 it steps every other frame, so within a frame.
        EXPECT_NEAR(frames, fullSpeed / c.scale, 1.0 / c.scale) << "scale " << c.scale;
    }
}

TEST(TimeControls, AScriptedSessionEndsInTheSameStateAndTheMenuStartsAfresh) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    ASSERT_TRUE(p.game.playScriptText("0.1 click @TimeBar/SlowMotion\n"
                                      "0.3 click @TimeBar/SlowMotion\n"
                                      "0.5 key P\n"
                                      "0.7 key .\n"));
    p.game.seconds(1.5f);
    EXPECT_TRUE(p.game.engine().timeHeld());
    EXPECT_EQ(p.game.engine().timeScale(), 0.25f);
    EXPECT_STREQ(sprite(p, "TimeBar/SlowMotion"), "ui/toolbar_slow_quarter");

    // Leaving the play scene leaves its time controls behind.
    ASSERT_TRUE(p.game.loadScene(0));
    p.game.frames(1);
    EXPECT_FALSE(p.game.engine().timeHeld());
    EXPECT_EQ(p.game.engine().timeScale(), 1.0f);
    // The menu has no time buttons: the keys do nothing there.
    ASSERT_TRUE(p.game.key("P"));
    p.game.frames(1);
    EXPECT_FALSE(p.game.engine().timeHeld());
}

TEST(TimeControls, ARecordingReplaysToTheSameHeldSlowState) {
    TempSettingsFile recordingName; // a unique temporary path; used for the recording, not settings
    const std::string file = recordingName.path() + ".txt";
    double recordedTime = 0;
    {
        PlayScene p;
        ASSERT_TRUE(p.start());
        std::string error;
        ASSERT_TRUE(p.game.inputSystem().startRecording(file, error)) << error;
        ASSERT_TRUE(p.game.playScriptText("0.2 click @TimeBar/SlowMotion\n"
                                          "0.6 key P\n"
                                          "0.8 key .\n"
                                          "0.9 key .\n"));
        p.game.seconds(1.2f);
        p.game.inputSystem().stopRecording();
        ASSERT_TRUE(p.game.engine().timeHeld());
        recordedTime = p.game.scene().time();
    }
    PlayScene replay;
    ASSERT_TRUE(replay.start());
    ASSERT_TRUE(replay.game.playScript(file));
    replay.game.seconds(1.2f);
    std::filesystem::remove(file);
    EXPECT_TRUE(replay.game.engine().timeHeld());
    EXPECT_EQ(replay.game.engine().timeScale(), 0.5f);
    EXPECT_NEAR(replay.game.scene().time(), recordedTime, 1e-9);
}
