#pragma once
// Shared by the input tests: a component that counts the pointer hooks it gets, and a headless game
// over the input fixture assets (tests/data/input/assets).
#include <gtest/gtest.h>

#include <string>

#include "platform/app/TestGame.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/input/InputSystem.h"

namespace sbtest {

struct HoverProbe : sb::Component {
    int enters = 0;
    int exits = 0;
    int pokes = 0;
    void onPointerEnter() override { ++enters; }
    void onPointerExit() override { ++exits; }
    void Poke() { ++pokes; }
};

inline void registerInputProbes(sb::Registry& r) {
    r.add<HoverProbe>("HoverProbe")
        .field("enters", &HoverProbe::enters)
        .field("exits", &HoverProbe::exits)
        .field("pokes", &HoverProbe::pokes)
        .handler("Poke", &HoverProbe::Poke);
}

inline std::string inputData() {
    return std::string(STICKBOX_TEST_DATA) + "/input";
}

/// Scene indices of tests/data/input/assets/scenes/index.json.
enum FixtureScene { FallingBox = 0, Hover = 1, Paths = 2 };

inline sb::TestGameOptions fixtureOptions(uint64_t seed = 3) {
    sb::TestGameOptions o;
    o.seed = seed;
    o.registerGame = &registerInputProbes;
    o.assetsDir = inputData() + "/assets";
    return o;
}

/// World to screen at the fixture camera (size 5, 1280x720 headless): 72 pixels per unit.
inline sb::Vec2 px(float wx, float wy) {
    return {640 + 72 * wx, 360 - 72 * wy};
}

inline HoverProbe* probe(sb::TestGame& g, const std::string& path, int index = 0) {
    sb::GameObject* o = g.find(path);
    if (!o) return nullptr;
    auto all = o->getComponents<HoverProbe>();
    return size_t(index) < all.size() ? all[size_t(index)] : nullptr;
}

} // namespace sbtest
