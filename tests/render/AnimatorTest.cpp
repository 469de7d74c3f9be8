// Animations: clips started by triggers, keyframes, events that fire once at their time and the end
// event once the last key is reached, and the loader's reports on bad clip data.
#include "platform/render/Animator.h"
#include "RenderFixture.h"
#include "platform/render/RectTransform.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/UIImage.h"

using namespace sb;
using namespace rendertest;

namespace {
// Builds the text the tests compare with the entries in `rec.calls`: a name, "@" and a scene frame
// number, so at("Mid", 16) gives "Mid@16". Comparing whole entries checks the frame an event fired
// on as well as its order.
std::string at(const char* what, uint64_t frame) {
    return std::string(what) + "@" + std::to_string(frame);
}
} // namespace

TEST_F(RenderTest, EventsFireOnceAtTheirTimeAndTheEndEventAtTheEnd) {
    ASSERT_TRUE(load("anim"));
    frame();
    auto* anim = get<Animator>("Panel");
    auto& rec = *get<Recorder>("Panel");
    GameObject* panel = find("Panel");
    GameObject* texts = find("Panel/Texts");
    // Read before the trigger with no frame run in between, so step k of the clip is scene frame
    // f0 + k.
    uint64_t f0 = engine->scene()->frame();
    anim->setTrigger("go");
    EXPECT_EQ(anim->currentClip(), "go");
    // Step 1 shows time 0, step k shows (k - 1) / 60 s: 0.25 s on step 16, 0.5 s on step 31.
    frame();
    EXPECT_NEAR(panel->localPosition().y, -2, 1e-4);
    EXPECT_NEAR(get<SpriteRenderer>("Panel")->color.a, 0, 1e-4);
    // Fifteen more frames make step 16, which shows 15 / 60 = 0.25 s. Comparing the whole call
    // list also proves that nothing fired earlier, and y is half way from -2 to 0.
    frames(15);
    EXPECT_EQ(rec.calls, (std::vector<std::string>{at("Mid", f0 + 16)}));
    EXPECT_NEAR(panel->localPosition().y, -1, 1e-3);
    EXPECT_NEAR(get<SpriteRenderer>("Panel")->color.a, 1, 1e-3);
    EXPECT_FALSE(texts->activeSelf());
    frames(9); // step 25: 0.4 s
    EXPECT_TRUE(texts->activeSelf());
    // Step 30 shows 29 / 60 = 0.483 s, one step short of the last key at 0.5 s. The end event must
    // not have fired yet, which pins it to step 31 exactly.
    frames(5); // step 30
    EXPECT_EQ(rec.count("AnimationEnd:end"), 0);
    EXPECT_TRUE(anim->isPlaying());
    frame(); // step 31
    EXPECT_EQ(rec.calls.back(), at("AnimationEnd:end", f0 + 31));
    // The end event sees the last key's values.
    EXPECT_NEAR(rec.positionAtEnd.y, 0, 1e-4);
    EXPECT_FALSE(anim->isPlaying());
    // A finished clip stays the current one, so only `isPlaying` tells a held end pose from a
    // running clip.
    EXPECT_EQ(anim->currentClip(), "go");
    // Another 1.5 s, three times the clip's length, would show an event that fires again while the
    // end pose is held.
    frames(90);
    EXPECT_EQ(rec.count("Mid"), 1);
    EXPECT_EQ(rec.count("AnimationEnd:end"), 1);
    EXPECT_NEAR(panel->localPosition().y, 0, 1e-4); // holds the end pose

    // Each play fires its events again, once.
    anim->setTrigger("go");
    // A play needs 31 steps, so 40 finish it. The recorder is never cleared, hence totals of 2.
    frames(40);
    EXPECT_EQ(rec.count("Mid"), 2);
    EXPECT_EQ(rec.count("AnimationEnd:end"), 2);
}

TEST_F(RenderTest, TriggerCutsOffThePlayingClip) {
    ASSERT_TRUE(load("anim"));
    frame();
    auto* anim = get<Animator>("Panel");
    auto& rec = *get<Recorder>("Panel");
    anim->setTrigger("go");
    // Ten steps reach only 9 / 60 = 0.15 s, before "Mid" at 0.25 s. If the second "go" did not
    // start over, the next ten would reach 19 / 60 = 0.317 s and "Mid" would fire.
    frames(10);
    anim->setTrigger("go"); // starts over: the first play's events never come
    frames(10);
    anim->setTrigger("close");
    // Setting a trigger runs no frame, so reading the number after it still makes the first step
    // of "close" f0 + 1.
    uint64_t f0 = engine->scene()->frame();
    frames(40);
    EXPECT_EQ(rec.count("Mid"), 0);
    EXPECT_EQ(rec.count("AnimationEnd:end"), 0);
    // "close" is the trigger of clip "end" (0.3 s, step 19); its "next" clip starts on the step after.
    EXPECT_EQ(rec.calls,
              (std::vector<std::string>{at("AnimationEnd:closed", f0 + 19), at("Note:rest", f0 + 20)}));
    EXPECT_EQ(anim->currentClip(), "rest");
    EXPECT_NEAR(find("Panel")->localScale().x, 0, 1e-4);
    // Scale keys carry only x and y, so z has to keep its value of 1 while x shrinks to 0.
    EXPECT_NEAR(find("Panel")->localScale().z, 1, 1e-4);
}

TEST_F(RenderTest, LoopingClipRepeatsItsEvents) {
    ASSERT_TRUE(load("anim"));
    frame();
    auto* anim = get<Animator>("Panel");
    auto& rec = *get<Recorder>("Panel");
    uint64_t f0 = engine->scene()->frame();
    anim->setTrigger("spin");
    frames(150);
    // The event sits at time 0 and the loop lasts 60 steps, so it fires on the first step and
    // again at each wrap: 1, 61 and 121.
    EXPECT_EQ(rec.calls, (std::vector<std::string>{at("Note:lap", f0 + 1), at("Note:lap", f0 + 61),
                                                   at("Note:lap", f0 + 121)}));
    EXPECT_TRUE(anim->isPlaying());
    // Step 150 shows 149 / 60 s. Taking off two whole laps leaves 29 / 60 of a turn, which is 174
    // degrees.
    EXPECT_NEAR(find("Panel")->localEulerAngles().z, 360.0f * 29 / 60, 0.05);
}

TEST_F(RenderTest, InactiveAnimatorsIgnoreTriggersAndStopOnDeactivation) {
    ASSERT_TRUE(load("anim"));
    frame();
    auto* anim = get<Animator>("Panel");
    auto& rec = *get<Recorder>("Panel");
    GameObject* panel = find("Panel");
    panel->setActive(false);
    anim->setTrigger("go");
    EXPECT_FALSE(anim->isPlaying());
    panel->setActive(true);
    anim->setTrigger("go");
    // This stops at 0.15 s, before either event is due, so an event recorded later would mean that
    // the clip went on.
    frames(10);
    panel->setActive(false); // as a gift panel hidden half way
    // The two stretches of 40 frames catch different mistakes: a clip that keeps running while
    // hidden would fire in the first, and one that was merely paused would resume and fire in the
    // second.
    frames(40);
    panel->setActive(true);
    frames(40);
    EXPECT_EQ(rec.count("Mid"), 0);
    EXPECT_EQ(rec.count("AnimationEnd:end"), 0);
    anim->setTrigger("nothing"); // logged, ignored
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(RenderTest, DefaultClipPlaysOnEnableAndMovesUiRects) {
    ASSERT_TRUE(load("anim"));
    auto* anim = get<Animator>("Canvas/Fader");
    // No frame has run yet: loading the scene enables the animator, and that alone selects the
    // default clip.
    EXPECT_EQ(anim->currentClip(), "slide");
    frames(31); // 0.5 s
    auto* rt = get<RectTransform>("Canvas/Fader");
    EXPECT_NEAR(rt->anchoredPosition.x, 50, 0.01);
    EXPECT_NEAR(get<UIImage>("Canvas/Fader")->color.a, 0.75f, 0.01);
    // Checks that the animated position reaches the computed screen rectangle, not just the field
    // the clip writes.
    EXPECT_NEAR(rt->screenRect().center().x, 690, 0.01);
    // Off and on again with no frame in between must still restart the default clip. The next step
    // then shows time 0 and x is back at 0 instead of moving on past 50.
    find("Canvas/Fader")->setActive(false);
    find("Canvas/Fader")->setActive(true);
    frame();
    EXPECT_NEAR(rt->anchoredPosition.x, 0, 0.01);
}

TEST_F(RenderTest, ClonedAnimatorsPlayOnTheirOwn) {
    ASSERT_TRUE(load("anim"));
    frame();
    GameObject* panel = find("Panel");
    GameObject* clone = engine->scene()->instantiate(*panel, {3, 0, 0});
    clone->getComponent<Animator>()->setTrigger("go");
    frames(31);
    EXPECT_EQ(clone->getComponent<Recorder>()->count("AnimationEnd:end"), 1);
    EXPECT_EQ(panel->getComponent<Recorder>()->count("AnimationEnd:end"), 0);
    // The clip's "Texts" path has to resolve below the clone. If it still led to the template's
    // child, the wrong object would be switched on.
    EXPECT_TRUE(clone->findChild("Texts")->activeSelf());
    EXPECT_FALSE(panel->findChild("Texts")->activeSelf());
}

TEST_F(RenderTest, BadClipsAreReportedByTheLoader) {
    // `clips` is the JSON spliced in as the Animator's "clips" value, and `expected` is a part of
    // the first problem's text, so the rest of the wording may change freely.
    struct Case {
        const char* what;
        const char* clips;
        const char* expected;
    };
    // Each entry holds one deliberate mistake, including the misspelt "positon"; correcting it
    // would empty the case.
    const Case cases[] = {
        {"not an object", R"([1, 2])", "clips: expected {NAME: {clip}"},
        {"unknown key", R"({"go": {"positon": [[0, 1, 1]]}})", "clips/go/positon: unknown key in a clip"},
        {"key with too few values", R"({"go": {"scale": [[0, 1]]}})",
         "clips/go/scale/0: expected [time, x, y]"},
        {"keys out of order", R"({"go": {"rotation": [[0.5, 0], [0.2, 90]]}})",
         "clips/go/rotation/1: key times must be"},
        {"active key not a boolean", R"({"go": {"active": {"Texts": [[0, 1]]}}})",
         "clips/go/active/Texts/0: expected [time, true or false]"},
        {"active path with no child", R"({"go": {"active": {"Txt": [[0, true]]}}})",
         "clips/go/active/Txt: no child at that path below \"Panel\""},
        {"event with a missing handler", R"({"go": {"events": [{"time": 0.2, "handler": "AnimEnd"}]}})",
         "clips/go: event \"AnimEnd\" at 0.2"},
        {"event without a time", R"({"go": {"events": [{"handler": "Mid"}]}})",
         "clips/go/events/0: expected {\"time\""},
        {"event argument not text", R"({"go": {"events": [{"time": 0, "handler": "Note", "arg": 3}]}})",
         "clips/go/events/0: expected"},
        {"length shorter than an event",
         R"({"go": {"length": 0.2, "events": [{"time": 0.5, "handler": "Mid"}]}})", "clips/go/length: 0.2"},
        {"next naming no clip", R"({"go": {"next": "idle"}})", "clips/go/next: no clip named \"idle\""},
        {"two clips for one trigger", R"({"a": {"trigger": "go"}, "b": {"trigger": "go"}})",
         "trigger \"go\" also starts"},
        {"looping without a length", R"({"go": {"loop": true}})", "a looping clip needs a length"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The Recorder supplies the handlers "Mid" and "Note", and the child gives "Texts"
        // something to resolve to, so that the mistake under test is the one reported first.
        std::string scene = std::string(R"({"objects": [{"name": "Panel", "components": [{"type": "Recorder"},
            {"type": "Animator", "clips": )") +
                            c.clips + R"(}], "children": [{"name": "Texts"}]}]})";
        std::vector<AssetProblem> problems;
        EXPECT_FALSE(checkSceneFile(*engine, writeTemp("bad-anim.json", scene), problems));
        // Has to stop the test on failure, since the lines below index `problems[0]`.
        ASSERT_FALSE(problems.empty());
        EXPECT_NE(problems[0].str().find(c.expected), std::string::npos) << problems[0].str();
        EXPECT_NE(problems[0].str().find("Panel Animator"), std::string::npos) << problems[0].str();
    }
    // The other checks that need the object: a fade with nothing to fade, an unknown default clip.
    std::vector<AssetProblem> problems;
    EXPECT_FALSE(checkSceneFile(*engine,
                                writeTemp("bad-anim.json", R"({"objects": [{"name": "P", "components": [
        {"type": "Animator", "defaultClip": "idle", "clips": {"go": {"alpha": [[0, 1]]}}}]}]})"),
                                problems));
    // Both mistakes must be reported in one pass, the clip's own before the default clip's, as the
    // indexes below rely on that order.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].str().find("no SpriteRenderer, UIImage or UIText to fade"), std::string::npos);
    EXPECT_NE(problems[1].str().find("defaultClip: no clip named \"idle\""), std::string::npos);
}

TEST(AnimationWithoutRenderer, EventsFireWithNoRendererAndNothingDrawn) {
    // Animation events pay gameplay results (the gift's cash): an engine with no render system at all
    // steps its animators and fires their events on the same frames as one that draws.
    auto settings = (tempDir() / "no-render.db").string();
    EngineOptions o;
    o.assetsDir = fixtureAssets();
    o.settingsPath = settings;
    {
        // The inner scope destroys the engine before its settings files are removed below.
        Engine engine(o);
        registerAll(engine.registry());
        engine.addSubsystem(std::make_unique<AnimationSystem>());
        ASSERT_TRUE(engine.loadSceneFile(fixtureScene("anim")));
        // Guards the premise of the test: if the setup brought in a render system, the counts
        // below would prove nothing.
        ASSERT_EQ(engine.subsystem<RenderSystem>(), nullptr);
        engine.runFrame(1.0f / 60.0f);
        GameObject* panel = engine.scene()->findByPath("Panel", false);
        panel->getComponent<Animator>()->setTrigger("go");
        for (int i = 0; i < 31; ++i)
            engine.runFrame(1.0f / 60.0f);
        auto& rec = *panel->getComponent<Recorder>();
        EXPECT_EQ(rec.count("Mid"), 1);
        EXPECT_EQ(rec.count("AnimationEnd:end"), 1);
    }
    // The settings database can leave side files next to it. `remove` just returns false for a
    // name that does not exist, so it does not matter which of them were made.
    for (const char* ext : {"", "-wal", "-shm", ".lock"})
        std::filesystem::remove(settings + ext);
}

TEST(AnimationWithoutRenderer, TwoEnginesShareNoClipSets) {
    // The parsed clips live with each scene: one engine's scene closing leaves the other's animating.
    EngineOptions o;
    o.assetsDir = fixtureAssets();
    o.settingsPath = (tempDir() / "clips-a.db").string();
    // Held by pointer so that this engine can be destroyed in the middle of the test while the
    // other lives on.
    auto a = std::make_unique<Engine>(o);
    o.settingsPath = (tempDir() / "clips-b.db").string();
    Engine b(o);
    for (Engine* e : {a.get(), &b}) {
        registerAll(e->registry());
        e->addSubsystem(std::make_unique<AnimationSystem>());
        ASSERT_TRUE(e->loadSceneFile(fixtureScene("anim")));
        e->runFrame(1.0f / 60.0f);
        e->scene()->findByPath("Panel", false)->getComponent<Animator>()->setTrigger("go");
    }
    // Both engines have "go" triggered but not yet stepped, so the second one must play the whole
    // clip after the first one's scene is gone.
    a.reset();
    GameObject* panel = b.scene()->findByPath("Panel", false);
    for (int i = 0; i < 31; ++i)
        b.runFrame(1.0f / 60.0f);
    EXPECT_EQ(panel->getComponent<Recorder>()->count("AnimationEnd:end"), 1);
}
