// Dragging the figure by a limb as hard as a finger (or a mouse) can: the joints hold and the
// figure stays in the arena.
#include <cmath>
#include <functional>

#include "PlayFixture.h"
#include "manipulation/StickPress.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/HingeJoint2D.h"
#include "platform/physics/Rigidbody2D.h"

using namespace stickbox;
using namespace stickbox::test;
using sb::Vec2;

namespace {

constexpr float kPi = 3.14159265f;

float widestGap(sb::GameObject* figure, std::string* where) {
    float g = 0;
    for (sb::HingeJoint2D* j : figure->getComponentsInChildren<sb::HingeJoint2D>())
        if (j->gap() > g) {
            g = j->gap();
            *where = j->gameObject().name();
        }
    return g;
}

/// The inside of the arena: from the floor's top to the ceiling's bottom, between the walls.
struct Arena {
    float left, right, bottom, top;
    bool contains(Vec2 p, float margin) const {
        return p.x > left - margin && p.x < right + margin && p.y > bottom - margin && p.y < top + margin;
    }
};

float face(sb::Scene& scene, const char* name, int axis, float side) {
    sb::GameObject* o = scene.findByPath(name, false);
    auto* box = o ? o->getComponent<sb::BoxCollider2D>() : nullptr;
    if (!box) {
        ADD_FAILURE() << "no " << name << " with a BoxCollider2D in the play scene";
        return 0;
    }
    Vec2 c = o->position().xy() + box->offset;
    return axis == 0 ? c.x + side * box->size.x / 2 : c.y + side * box->size.y / 2;
}

Arena arenaOf(sb::Scene& scene) {
    return {face(scene, "WallL", 0, +1), face(scene, "WallR", 0, -1), face(scene, "Floor", 1, +1),
            face(scene, "Ceiling", 1, -1)};
}

struct Shake {
    const char* name;
    std::function<Vec2(int)> at; // pointer position at frame f of the shake, world units
};

// Circles and zigzags as fast as a finger goes across a phone (about 100 units/s at the default
// zoom), and a mouse thrown from corner to corner every frame, which no finger can do.
const Shake kShakes[] = {
    {"wide circles",
     [](int f) {
         float a = 2 * kPi * 5 * float(f) / 60;
         return Vec2{3 * std::cos(a), 3 * std::sin(a)};
     }},
    {"tight circles",
     [](int f) {
         float a = 2 * kPi * 8 * float(f) / 60;
         return Vec2{1.5f * std::cos(a), 1.5f * std::sin(a)};
     }},
    {"zigzag",
     [](int f) {
         float t = float(f) / 60;
         return Vec2{7 * std::sin(2 * kPi * 6 * t), 1.5f * std::sin(2 * kPi * 13 * t)};
     }},
    {"up and down",
     [](int f) {
         return Vec2{0, 4 * std::sin(2 * kPi * 7 * float(f) / 60)};
     }},
    {"corner jumps",
     [](int f) {
         return Vec2{f % 2 ? 8.0f : -8.0f, f % 3 ? 4.0f : -3.0f};
     }},
};

TEST(Limbs, HoldThroughTheWorstShakeAndTheFigureStaysInTheArena) {
    // A hand, the head, a foot and the body: the light ends are the ones a drag tore off.
    const int parts[] = {8, 0, 4, 1};
    for (const Shake& s : kShakes) {
        for (int part : parts) {
            SCOPED_TRACE(std::string(s.name) + ", part " + std::to_string(part));
            PlayScene play;
            ASSERT_TRUE(play.start());
            // The corner jumps pass through the trash bin, which would take the figure.
            if (sb::GameObject* bin = play.game.scene().find("Bin")) bin->setActive(false);
            play.game.seconds(1.0f);
            const Arena arena = arenaOf(play.game.scene());
            sb::GameObject* figure = play.figure();
            const Vec2 grab = play.part(part)->position().xy();
            play.game.pointerDownWorld(grab);
            play.game.frames(1);
            ASSERT_TRUE(play.part(part)->getComponent<StickPress>()->press);
            for (int i = 1; i <= 10; ++i) {
                play.game.pointerMoveWorld(grab + (s.at(0) - grab) * (float(i) / 10));
                play.game.frames(1);
            }
            float worst = 0;
            std::string where;
            auto check = [&](const char* phase, int f) {
                std::string j;
                float g = widestGap(figure, &j);
                if (g > worst) {
                    worst = g;
                    where = std::string(phase) + " frame " + std::to_string(f) + " at " + j;
                }
                // A limb landing fast may sink into the floor for a frame; it must never pass.
                for (int i = 0; i < 10; ++i)
                    ASSERT_TRUE(arena.contains(play.part(i)->position().xy(), 0.5f))
                        << phase << " frame " << f << ": " << play.part(i)->name() << " at "
                        << play.part(i)->position().x << ", " << play.part(i)->position().y;
            };
            for (int f = 0; f < 180; ++f) {
                play.game.pointerMoveWorld(s.at(f));
                play.game.frames(1);
                check("shaking", f);
            }
            // Let go mid-shake: it flies, lands, and must still be whole.
            play.game.pointerUpWorld(s.at(180));
            for (int f = 0; f < 240; ++f) {
                play.game.frames(1);
                check("flying", f);
            }
            EXPECT_LT(worst, 0.05f) << "widest joint gap, " << where;
            for (int i = 0; i < 10; ++i)
                EXPECT_TRUE(arena.contains(play.part(i)->position().xy(), 0))
                    << play.part(i)->name() << " at rest";
        }
    }
}

} // namespace
