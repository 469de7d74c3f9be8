// Lifetime: an object ends itself a set time after it becomes active (the animation-end case is with
// the Animator, in the render tests).
#include "platform/engine/Lifetime.h"
#include "EngineFixture.h"

namespace {

using namespace sbtest;
using sb::AssetProblem;
using sb::GameObject;

// Flame lives 0.5 s from the scene's start; Spark is an inactive template of 0.25 s; Smoke (0.5 s)
// is switched off and on by the test; Cold's lifetime component is disabled.
const char* kScene = R"({"objects": [
  {"name": "Flame", "components": [{"type": "Lifetime", "seconds": 0.5}]},
  {"name": "Spark", "active": false, "components": [{"type": "Lifetime", "seconds": 0.25}]},
  {"name": "Smoke", "components": [{"type": "Lifetime", "seconds": 0.5}]},
  {"name": "Cold", "components": [{"type": "Lifetime", "seconds": 0.1, "enabled": false}]}
]})";

class LifetimeTest : public EngineTest {
  protected:
    /// Active or not, as long as it lives.
    GameObject* any(const char* name) { return scene().findByPath(name, false); }
};

TEST_F(LifetimeTest, EndsTheObjectOnTheFrameItsTimeIsUp) {
    ASSERT_TRUE(loadText(kScene));
    frames(29);
    ASSERT_NE(any("Flame"), nullptr);
    frames(1); // 30 frames of 1/60 s: 0.5 s
    EXPECT_EQ(any("Flame"), nullptr);
    EXPECT_NE(any("Cold"), nullptr) << "a disabled lifetime ends nothing";
}

TEST_F(LifetimeTest, CountsFromTheObjectBecomingActive) {
    ASSERT_TRUE(loadText(kScene));
    frames(20);
    GameObject* smoke = any("Smoke");
    smoke->setActive(false); // part-way through its time
    frames(40);
    GameObject* templ = any("Spark");
    ASSERT_NE(templ, nullptr) << "an inactive template never starts counting";
    ASSERT_NE(any("Smoke"), nullptr) << "nor does a switched-off object";

    GameObject* spark = scene().instantiate(*templ, {1, 2, 0});
    frames(5);
    spark->setActive(true);
    frames(14);
    ASSERT_NE(any("Spark(Clone)"), nullptr);
    frames(1);
    EXPECT_EQ(any("Spark(Clone)"), nullptr);
    EXPECT_NE(any("Spark"), nullptr);

    // Switched on again, it starts over.
    smoke->setActive(true);
    frames(29);
    ASSERT_NE(any("Smoke"), nullptr);
    frames(1);
    EXPECT_EQ(any("Smoke"), nullptr);
}

TEST_F(LifetimeTest, ThatEndsNothingIsReported) {
    std::string file = writeTemp("lifetimes.json", R"({"objects": [
      {"name": "Forever", "components": [{"type": "Lifetime"}]},
      {"name": "Backwards", "components": [{"type": "Lifetime", "seconds": -1}]},
      {"name": "Still", "components": [{"type": "Lifetime", "untilAnimationEnds": true}]}
    ]})");
    std::vector<AssetProblem> problems;
    EXPECT_FALSE(checkSceneFile(*engine, file, problems));
    std::string all;
    for (auto& p : problems)
        all += p.str() + "\n";
    for (const char* expected : {"Forever Lifetime: ends nothing: set seconds above 0 or untilAnimationEnds",
                                 "Backwards Lifetime: seconds must not be negative",
                                 "Still Lifetime: untilAnimationEnds needs an Animator on the same object"})
        EXPECT_NE(all.find(expected), std::string::npos) << expected << "\nin:\n" << all;
}

} // namespace
