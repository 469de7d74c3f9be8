// Lifetime with the Animator: an effect whose animation has played out ends itself.
#include "RenderFixture.h"
#include "platform/engine/Lifetime.h"

using namespace sb;
using namespace rendertest;

namespace {

// Boom plays one 0.5 s clip; Chain plays 0.25 s and then a "next" clip of 0.25 s; Fire loops and
// so ends only by its 1 s time.
const char* kEffects = R"({"objects": [
  {"name": "Boom", "components": [
    {"type": "Animator", "defaultClip": "burst",
     "clips": {"burst": {"scale": [[0, 0.2, 0.2], [0.5, 1, 1]]}}},
    {"type": "Lifetime", "untilAnimationEnds": true}]},
  {"name": "Chain", "components": [
    {"type": "Animator", "defaultClip": "a",
     "clips": {"a": {"next": "b", "rotation": [[0, 0], [0.25, 90]]}, "b": {"rotation": [[0, 90], [0.25, 0]]}}},
    {"type": "Lifetime", "untilAnimationEnds": true}]},
  {"name": "Fire", "components": [
    {"type": "Animator", "defaultClip": "flicker",
     "clips": {"flicker": {"loop": true, "length": 0.2, "scale": [[0, 1, 1], [0.1, 1.2, 1.2], [0.2, 1, 1]]}}},
    {"type": "Lifetime", "untilAnimationEnds": true, "seconds": 1}]}
]})";

TEST_F(RenderTest, LifetimeEndsTheObjectWhenItsAnimationHasPlayedOut) {
    ASSERT_TRUE(loadText(kEffects));
    Scene& s = *engine->scene();
    auto alive = [&](const char* name) { return s.findByPath(name, false) != nullptr; };
    // The first step shows time 0: a 0.5 s clip ends on step 31.
    frames(30);
    ASSERT_TRUE(alive("Boom"));
    EXPECT_NEAR(find("Boom")->localScale().x, 1 - 0.8f / 30, 1e-3);
    frame();
    EXPECT_FALSE(alive("Boom"));
    // The first clip of the chain ended on step 16, the next one on step 32: only then is it over.
    ASSERT_TRUE(alive("Chain"));
    frame();
    EXPECT_FALSE(alive("Chain"));
    // A looping clip never ends; its time does.
    frames(27);
    ASSERT_TRUE(alive("Fire"));
    frame(); // frame 60: 1 s
    EXPECT_FALSE(alive("Fire"));
}

} // namespace
