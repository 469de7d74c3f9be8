// Nothing thrown as hard as anything can move gets through the floor, the walls, the ceiling or the
// figure: the figure and every kind of item, a thousand throws into every boundary.
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "PlayFixture.h"
#include "platform/engine/SceneLoader.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"

using namespace stickbox;
using namespace stickbox::test;
using sb::Vec2;

namespace {

constexpr float kPi = 3.14159265f;
// Box2D moves nothing farther than this in a step, whatever pushed it; a flick of the finger, a
// blast or a tesla coil all end here.
constexpr float kTopSpeed = sb::PhysicsWorld::kMaxTravelPerStep * 60.0f;

struct Arena {
    float left, right, bottom, top;
    float thickness; // of the thinnest boundary
    bool contains(Vec2 p, float margin) const {
        return p.x > left - margin && p.x < right + margin && p.y > bottom - margin && p.y < top + margin;
    }
};

sb::BoxCollider2D* boundary(sb::Scene& scene, const char* name) {
    sb::GameObject* o = scene.findByPath(name, false);
    return o ? o->getComponent<sb::BoxCollider2D>() : nullptr;
}

Vec2 centreOf(sb::BoxCollider2D* box) {
    return box->gameObject().position().xy() + box->offset;
}

Arena arenaOf(sb::Scene& scene) {
    auto* l = boundary(scene, "WallL");
    auto* r = boundary(scene, "WallR");
    auto* f = boundary(scene, "Floor");
    auto* c = boundary(scene, "Ceiling");
    if (!l || !r || !f || !c) {
        ADD_FAILURE() << "the play scene needs WallL, WallR, Floor and Ceiling with box colliders";
        return {};
    }
    return {centreOf(l).x + l->size.x / 2, centreOf(r).x - r->size.x / 2, centreOf(f).y + f->size.y / 2,
            centreOf(c).y - c->size.y / 2, std::min({l->size.x, r->size.x, f->size.y, c->size.y})};
}

/// Something to throw: a prefab, or a stand-in shape for the item families the inventory holds.
struct Kind {
    std::string name;
    std::string prefab; // empty: made by `make`
    std::function<void(sb::GameObject&)> make;
};

std::vector<Kind> kinds() {
    std::vector<Kind> out;
    // Every prefab with a moving body: the figure, the effects, and each item as it is added.
    for (const auto& e : std::filesystem::directory_iterator(std::string(STICKBOX_ASSETS_DIR) + "/prefabs"))
        if (e.path().extension() == ".json")
            out.push_back({e.path().stem().string(), e.path().stem().string(), {}});
    auto solid = [](float mass) {
        return [mass](sb::GameObject& o) {
            auto* rb = o.addComponent<sb::Rigidbody2D>();
            if (mass > 0) rb->setMass(mass);
        };
    };
    out.push_back({"small box", "", [=](sb::GameObject& o) {
                       o.addComponent<sb::BoxCollider2D>()->size = {0.3f, 0.3f};
                       solid(0)(o);
                   }});
    out.push_back({"ball", "", [=](sb::GameObject& o) {
                       o.addComponent<sb::CircleCollider2D>()->radius = 0.12f;
                       solid(0)(o);
                   }});
    out.push_back({"knife", "", [=](sb::GameObject& o) {
                       auto* c = o.addComponent<sb::CapsuleCollider2D>();
                       c->size = {0.08f, 0.9f};
                       solid(0.3f)(o);
                   }});
    out.push_back({"steel plate", "", [=](sb::GameObject& o) {
                       o.addComponent<sb::BoxCollider2D>()->size = {1.6f, 0.1f};
                       solid(4)(o);
                   }});
    out.push_back({"anvil", "", [=](sb::GameObject& o) {
                       o.addComponent<sb::BoxCollider2D>()->size = {1.2f, 0.8f};
                       solid(40)(o);
                   }});
    out.push_back({"wedge", "", [=](sb::GameObject& o) {
                       o.addComponent<sb::PolygonCollider2D>()->points =
                           std::make_shared<const nlohmann::json>(
                               nlohmann::json::parse("[[-0.3, -0.2], [0.4, -0.2], [-0.3, 0.3]]"));
                       solid(0)(o);
                   }});
    return out;
}

/// Places one of `kind` at `at` in the running scene; its root.
sb::GameObject* place(PlayScene& play, const Kind& kind, Vec2 at) {
    sb::Scene& scene = play.game.scene();
    if (!kind.prefab.empty()) {
        std::vector<sb::AssetProblem> problems;
        sb::GameObject* t = play.game.engine().prefabs().get(kind.prefab, problems);
        EXPECT_TRUE(t) << kind.prefab;
        return t ? scene.instantiate(*t, {at.x, at.y, 0}) : nullptr;
    }
    auto o = sb::ObjectFactory::create(play.game.engine().context(), kind.name);
    o->setLocalPosition({at.x, at.y, 0});
    kind.make(*o);
    sb::GameObject* raw = o.get();
    std::vector<std::unique_ptr<sb::GameObject>> owned;
    owned.push_back(std::move(o));
    scene.adopt(std::move(owned), {raw});
    return raw;
}

std::vector<sb::Rigidbody2D*> movingBodies(sb::GameObject* root) {
    std::vector<sb::Rigidbody2D*> out;
    for (sb::Rigidbody2D* rb : root->getComponentsInChildren<sb::Rigidbody2D>())
        if (rb->bodyType() == sb::BodyType::Dynamic) out.push_back(rb);
    return out;
}

TEST(Escapes, TheBoundariesAreThickerThanTheLongestStep) {
    PlayScene play;
    ASSERT_TRUE(play.start());
    // The figure is not swept (its hinges would tear); only the boundaries' thickness holds it.
    for (const char* name : {"WallL", "WallR", "Floor", "Ceiling"}) {
        auto* box = boundary(play.game.scene(), name);
        ASSERT_TRUE(box) << name;
        EXPECT_GE(std::min(box->size.x, box->size.y), 2 * sb::PhysicsWorld::kMaxTravelPerStep) << name;
    }
}

TEST(Escapes, AThousandThrowsAtTopSpeedIntoEveryBoundaryNoneGetsOut) {
    PlayScene play;
    ASSERT_TRUE(play.start());
    const Arena a = arenaOf(play.game.scene());
    // Only what has a moving body can be thrown (the punch effect has none).
    std::vector<Kind> all;
    for (const Kind& k : kinds()) {
        std::vector<sb::AssetProblem> problems;
        sb::GameObject* t = k.prefab.empty() ? nullptr : play.game.engine().prefabs().get(k.prefab, problems);
        if (k.prefab.empty() || (t && !movingBodies(t).empty())) all.push_back(k);
    }
    const int throwsPerKind = (1000 + int(all.size()) - 1) / int(all.size());
    int thrown = 0, escapes = 0;
    std::string first;
    for (const Kind& kind : all) {
        int kindThrown = 0;
        for (int i = 0; i < throwsPerKind; ++i) {
            // Into the floor, the walls and the ceiling in turn, at angles up to 60° off square,
            // from 1 to 6 units away (so each meets the boundary at a different point of a step).
            const int side = i % 4;
            const float off = (float((i * 37) % 13) / 12 - 0.5f) * (2 * kPi / 3);
            const float dist = 1 + float((i * 7) % 11) / 2;
            const float along = float((i * 53) % 17) / 16;
            Vec2 at, normal;
            const float spanX = (a.right - a.left) * 0.35f, spanY = (a.top - a.bottom) * 0.35f;
            const float lateral = (along - 0.5f) * 2;
            // Well away from the figure standing in the middle.
            const float x = (lateral < 0 ? -1 : 1) * (4 + std::fabs(lateral) * (spanX - 4));
            switch (side) {
            case 0:
                at = {x, a.bottom + dist + 1}, normal = {0, -1};
                break;
            case 1:
                at = {a.left + dist + 1, (a.bottom + a.top) / 2 + lateral * spanY}, normal = {-1, 0};
                break;
            case 2:
                at = {a.right - dist - 1, (a.bottom + a.top) / 2 + lateral * spanY}, normal = {1, 0};
                break;
            default:
                at = {x, a.top - dist - 1}, normal = {0, 1};
                break;
            }
            const float c = std::cos(off), s = std::sin(off);
            const Vec2 dir{normal.x * c - normal.y * s, normal.x * s + normal.y * c};
            sb::GameObject* root = place(play, kind, at);
            ASSERT_TRUE(root);
            const std::vector<sb::Rigidbody2D*> bodies = movingBodies(root);
            ASSERT_FALSE(bodies.empty()) << kind.name;
            for (sb::Rigidbody2D* rb : bodies) {
                rb->setVelocity(dir * kTopSpeed);
                rb->setAngularVelocity(float((i * 29) % 7 - 3) * 400);
            }
            // Out: past a boundary's far side in flight, or not back inside once it has landed
            // (a limb may sink into a wall for a step at this speed, never stay there).
            bool out = false;
            // A body left without a working collider (a bottle broken on the figure, waiting
            // unseen to be removed) no longer takes part in the world, wherever it waits.
            auto solid = [](sb::Rigidbody2D* rb) {
                for (sb::Collider2D* c : rb->gameObject().getComponentsInChildren<sb::Collider2D>())
                    if (c->isActiveAndEnabled() && c->hasFixtures()) return true;
                return false;
            };
            auto look = [&](float margin, const char* when) {
                for (sb::Rigidbody2D* rb : bodies)
                    if (!out && rb->gameObject().scene() && solid(rb) &&
                        !a.contains(rb->position(), margin)) {
                        out = true;
                        if (first.empty())
                            first = kind.name + " throw " + std::to_string(i) + " toward side " +
                                    std::to_string(side) + ", " + when + ": " + rb->gameObject().name() +
                                    " at " + std::to_string(rb->position().x) + ", " +
                                    std::to_string(rb->position().y);
                    }
            };
            for (int f = 0; f < 30 && !out; ++f) {
                play.game.frames(1);
                look(a.thickness, "in flight");
            }
            look(0.3f, "after landing");
            escapes += out;
            ++thrown;
            ++kindThrown;
            play.game.scene().destroy(root);
            play.game.frames(1);
        }
        RecordProperty(kind.name, kindThrown);
    }
    EXPECT_GE(thrown, 1000);
    EXPECT_EQ(escapes, 0) << "of " << thrown << " throws; the first: " << first;
}

TEST(Escapes, ItemsThrownAtTheFigureHitIt) {
    // Items are swept against moving bodies too: at top speed each covers 2 units a step, far more
    // than a forearm is thick, and still meets the figure.
    const std::vector<Kind> all = kinds();
    for (const Kind& kind : all) {
        if (!kind.prefab.empty()) continue;
        for (int part : {1, 0, 8, 4}) {
            SCOPED_TRACE(kind.name + " at part " + std::to_string(part));
            PlayScene play;
            ASSERT_TRUE(play.start());
            play.game.seconds(0.5f);
            sb::GameObject* target = play.part(part);
            Vec2 aim = target->position().xy();
            sb::GameObject* item = place(play, kind, aim - Vec2{5.3f, 0});
            auto* rb = item->getComponent<sb::Rigidbody2D>();
            rb->setVelocity({kTopSpeed, 0});
            float felt = 0;
            for (int f = 0; f < 6; ++f) {
                play.game.frames(1);
                for (int i = 0; i < 10; ++i)
                    felt = std::max(felt, play.part(i)->getComponent<sb::Rigidbody2D>()->velocity().length());
            }
            EXPECT_GT(felt, 0.5f) << "the figure never felt it";
        }
    }
}

} // namespace
