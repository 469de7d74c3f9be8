#pragma once
// The weapons tests' fixture: the play scene with the figure standing still, items cloned from
// their prefabs, and the pointer that holds them.
#include <algorithm>
#include <cmath>
#include <ostream>

#include "PlayFixture.h"
#include "manipulation/StickPress.h"
#include "platform/engine/Random.h"
#include "platform/engine/Registry.h"
#include "platform/engine/SceneLoader.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "weapons/Aim.h"
#include "weapons/Fire.h"
#include "weapons/GunShot.h"
#include "weapons/Molotov.h"
#include "weapons/Pegla.h"
#include "weapons/Smoke.h"
#include "weapons/Weapon.h"

using namespace stickbox;
using namespace stickbox::test;
using sb::Vec2;
using sb::Vec3;

namespace weapontest {

/// The play scene with the figure standing still, and items cloned from their prefabs.
struct Arena : PlayScene {
    Arena() {
        EXPECT_TRUE(start());
        // The inventory drawer slides away, leaving the whole world to the pointer.
        EXPECT_TRUE(game.click("Inventory/Toggle"));
        game.seconds(0.5f);
    }
    sb::GameObject* spawn(const std::string& prefab, Vec2 at) {
        std::vector<sb::AssetProblem> problems;
        sb::GameObject* t = game.engine().prefabs().get(prefab, problems);
        EXPECT_TRUE(t) << prefab;
        if (!t) return nullptr;
        sb::GameObject* o = game.scene().instantiate(*t, {at.x, at.y, 0});
        o->setActive(true);
        return o;
    }
    sb::GameObject* body() { return display()->stickBody.get(); }
    /// Presses the pointer on the item where it is now and keeps it down.
    void grab(sb::GameObject* item) {
        game.pointerDownWorld(item->position().xy());
        game.frames(1);
        EXPECT_TRUE(item->getComponent<StickPress>()->press) << item->name();
    }
    void holdAt(Vec2 world, int frames = 1) {
        game.pointerMoveWorld(world);
        game.frames(frames);
    }
    void release() {
        game.pointerUpWorld(game.input().pointerPosition());
        game.frames(1);
    }
    int shots(sb::GameObject* gun) { return gun->getComponent<sb::AudioSource>()->playCount(); }
};

inline float wrap(float deg) {
    float d = std::fmod(deg, 360.0f);
    return d < 0 ? d + 360 : d;
}

inline float angleGap(float a, float b) {
    float d = std::fabs(wrap(a) - wrap(b));
    return std::min(d, 360 - d);
}

/// Moves a held tool from its place into the figure part `partIndex` until the figure's health
/// first changes; the change (0 when none in a second).
inline int pressInto(Arena& a, sb::GameObject* tool, int partIndex, Vec2* partVelocity = nullptr) {
    a.grab(tool);
    Vec2 from = tool->position().xy();
    for (int f = 0; f < 60; ++f) {
        const int before = a.stick()->health;
        const Vec2 target = a.part(partIndex)->position().xy();
        a.holdAt(from + (target - from) * std::min(1.0f, (f + 1) / 20.0f));
        if (a.stick()->health != before) {
            // The hit comes after a step; its push acts in the next one.
            const int taken = before - a.stick()->health;
            a.game.frames(1);
            if (partVelocity) *partVelocity = a.part(partIndex)->getComponent<sb::Rigidbody2D>()->velocity();
            return taken;
        }
    }
    return 0;
}

} // namespace weapontest

using namespace weapontest;
