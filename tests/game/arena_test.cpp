// The arena takes the screen's shape when play starts: the walls stand at the edges of the default
// view and the ceiling at its top, held upright or on its side, so whatever is thrown comes to rest
// inside the view (the dump's screen.view: the camera's centre plus and minus its half extents). A
// later turn of the screen refits the camera to the arena, and a sandbox saved on a wider screen
// widens it.
#include <cmath>

#include <nlohmann/json.hpp>

#include "PlayFixture.h"
#include "core/Arena.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/RectTransform.h"
#include "platform/render/UiLayout.h"
#include "sandbox/Sandbox.h"

using namespace stickbox;
using namespace stickbox::test;

namespace {

const sb::Vec2 kPhones[] = {{720, 1280}, {1080, 2400}, {2400, 1080}, {1280, 720}};

std::string sizeName(sb::Vec2 s) {
    return std::to_string(int(s.x)) + "x" + std::to_string(int(s.y));
}

/// The world rectangle the main camera shows: x0, y0 (bottom left), x1, y1 (top right).
struct View {
    float x0, y0, x1, y1;
    bool holds(sb::Vec2 p, float inset = 0) const {
        return p.x >= x0 + inset && p.x <= x1 - inset && p.y >= y0 + inset && p.y <= y1 - inset;
    }
};

/// The top of the toolbar's buttons on screen, laid out for this frame (pixels from the top of the
/// screen: below the floor's edge is more).
float toolbarTop(PlayScene& p) {
    sb::UiLayout::of(p.game.scene()).layout(p.game.scene(), p.game.engine().screenSize());
    float top = 1e9f;
    for (sb::GameObject* b : p.game.find("Canvas/ToolbarCanvas/Toolbar")->children())
        if (auto* rt = b->getComponent<sb::RectTransform>()) top = std::min(top, rt->screenRect().y);
    return top;
}

View viewOf(PlayScene& p) {
    sb::Camera* cam = p.camera();
    const sb::Vec2 c = cam->gameObject().position().xy(), h = cam->halfExtents();
    return {c.x - h.x, c.y - h.y, c.x + h.x, c.y + h.y};
}

/// The world x of a wall's inner face, or y of the floor's top or the ceiling's underside.
float face(sb::GameObject* o, int axis, float side) {
    auto* box = o->getComponent<sb::BoxCollider2D>();
    const sb::Vec2 at = o->position().xy();
    return axis == 0 ? at.x + box->offset.x + side * box->size.x / 2
                     : at.y + box->offset.y + side * box->size.y / 2;
}

struct Faces {
    float left, right, floor, ceiling;
};

Faces facesOf(PlayScene& p) {
    return {face(p.game.find("WallL"), 0, 1), face(p.game.find("WallR"), 0, -1),
            face(p.game.find("Floor"), 1, 1), face(p.game.find("Ceiling"), 1, -1)};
}

/// The play scene started on a screen of this size.
bool startOn(PlayScene& p, sb::Vec2 screen) {
    if (!p.game.loadScene(1)) return false;
    p.game.engine().setScreenSize(screen);
    p.game.frames(1);
    return p.display() != nullptr;
}

} // namespace

// On each phone shape the walls stand just inside the edges of the default view, the floor near its
// bottom with only a strip of ground below, and the ceiling no lower than its top; the shorter side
// spans ten units (nine on 20:9), so the figure is a fifth of it tall in either orientation.
TEST(Arena, TakesTheShapeOfTheScreen) {
    for (sb::Vec2 screen : kPhones) {
        PlayScene p;
        ASSERT_TRUE(startOn(p, screen));
        const std::string where = sizeName(screen);
        const View v = viewOf(p);
        const Faces f = facesOf(p);
        // Ten units across the shorter side; a screen wider than the widest arena zooms in a little
        // rather than show past the walls, never to less than nine units of height.
        EXPECT_LE(p.camera()->orthographicSize, 5 + 1e-4f) << where;
        EXPECT_GE(v.y1 - v.y0, 9 - 1e-3f) << where;
        if (screen.x / screen.y < 2) {
            EXPECT_NEAR(p.camera()->orthographicSize, 5, 1e-4f) << where;
        }
        EXPECT_NEAR(f.left, v.x0 + 0.39f, 1e-3f) << where;
        EXPECT_NEAR(f.right, v.x1 - 0.39f, 1e-3f) << where;
        EXPECT_NEAR(f.floor - v.y0, 1.8f, 1e-3f) << where << ": ground below the floor";
        EXPECT_GE(f.ceiling, v.y1 - 1e-3f) << where;
        if (screen.y > screen.x) {
            EXPECT_NEAR(f.ceiling, v.y1, 1e-3f) << where << ": the ceiling at the top";
        }
        // The wall reaches the ceiling: nothing slips over its top.
        EXPECT_GE(face(p.game.find("WallL"), 1, 1), f.ceiling) << where;
        Arena* arena = Arena::of(p.game.scene());
        ASSERT_NE(arena, nullptr);
        EXPECT_NEAR(arena->halfWidth, f.right, 1e-3f) << where;
        // The bin stands inside the arena, on screen.
        const float bin = p.game.find("Bin")->position().x;
        EXPECT_GE(bin - 0.45f, f.left) << where;
    }
}

struct HardThrow {
    const char* name;
    int part;    // child index of the body part grabbed
    sb::Vec2 to; // where the pointer is flung, in halves of the view from its centre (2 = a view past)
    int frames;  // frames the fling takes
};

struct HardThrowCase {
    sb::Vec2 screen;
    HardThrow t;
};

void PrintTo(const HardThrowCase& c, std::ostream* os) {
    *os << sizeName(c.screen) << " " << c.t.name;
}

class HardThrowOnPhones : public ::testing::TestWithParam<HardThrowCase> {};

// Hard flings, and drags that leave the screen before letting go: afterwards every body part rests
// inside the default view, held upright or on its side.
TEST_P(HardThrowOnPhones, FigureEndsInsideTheView) {
    const HardThrowCase& c = GetParam();
    PlayScene p;
    ASSERT_TRUE(startOn(p, c.screen));
    p.game.seconds(0.5f); // standing
    const View v = viewOf(p);
    const sb::Vec2 centre{(v.x0 + v.x1) / 2, (v.y0 + v.y1) / 2}, half{(v.x1 - v.x0) / 2, (v.y1 - v.y0) / 2};
    const sb::Vec2 to{centre.x + c.t.to.x * half.x, centre.y + c.t.to.y * half.y};
    const sb::Vec2 from = p.part(c.t.part)->position().xy();
    p.game.pointerDownWorld(from);
    p.game.frames(2);
    for (int i = 1; i <= c.t.frames; ++i) {
        const float k = float(i) / float(c.t.frames);
        p.game.pointerMoveWorld(from + (to - from) * k);
        p.game.frames(1);
    }
    p.game.pointerUpWorld(to);
    p.game.seconds(8);

    // The dump's screen.view: the world rectangle the main camera shows.
    const nlohmann::json view = p.game.dump()["screen"]["view"];
    ASSERT_EQ(view.size(), 4u);
    const View after{view[0].get<float>(), view[1].get<float>(), view[2].get<float>(), view[3].get<float>()};
    EXPECT_NEAR(after.x0, v.x0, 1e-4f) << "the camera stayed";
    EXPECT_NEAR(after.y1, v.y1, 1e-4f) << "the camera stayed";
    for (sb::GameObject* part : p.figure()->children())
        EXPECT_TRUE(after.holds(part->position().xy(), 0.05f))
            << part->name() << " at " << part->position().x << ", " << part->position().y
            << " outside the view " << v.x0 << ".." << v.x1 << " x " << v.y0 << ".." << v.y1;
}

std::vector<HardThrowCase> throwCases() {
    const HardThrow throws[] = {{"RightFast", 1, {0.95f, 0.2f}, 2},    {"LeftFast", 1, {-0.95f, 0.3f}, 2},
                                {"StraightUp", 1, {0, 0.98f}, 2},      {"UpRight", 0, {0.9f, 0.95f}, 2},
                                {"HandLeftUp", 3, {-0.95f, 0.9f}, 2},  {"OffTheRightEdge", 1, {2, 0.5f}, 3},
                                {"OffTheLeftEdge", 0, {-2.2f, 0}, 3},  {"OffTheTop", 1, {0.2f, 2.4f}, 3},
                                {"IntoTheFloor", 1, {-0.3f, -1.5f}, 2}};
    std::vector<HardThrowCase> out;
    for (sb::Vec2 screen : kPhones)
        for (const HardThrow& t : throws)
            out.push_back({screen, t});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Table, HardThrowOnPhones, ::testing::ValuesIn(throwCases()), [](const auto& info) {
    return sizeName(info.param.screen) + "_" + info.param.t.name;
});

// Turning the phone keeps the arena (walls that moved would cut through what lies beside them) and
// refits the camera: the whole width between the walls, the floor near the bottom.
TEST(Arena, ATurnOfTheScreenRefitsTheCameraToTheArena) {
    struct Turn {
        sb::Vec2 from, to;
    };
    for (Turn turn :
         {Turn{{720, 1280}, {1280, 720}}, Turn{{1280, 720}, {720, 1280}}, Turn{{2400, 1080}, {1080, 2400}}}) {
        PlayScene p;
        ASSERT_TRUE(startOn(p, turn.from));
        const Faces before = facesOf(p);
        p.game.engine().setScreenSize(turn.to);
        p.game.frames(1);
        const std::string where = sizeName(turn.from) + " to " + sizeName(turn.to);
        const Faces f = facesOf(p);
        EXPECT_EQ(f.left, before.left) << where;
        EXPECT_EQ(f.ceiling, before.ceiling) << where;
        const View v = viewOf(p);
        EXPECT_LE(v.x0, f.left) << where;
        EXPECT_GE(v.x1, f.right) << where;
        // At least the scene's band of ground below the floor, more where a far view would put
        // the toolbar over the floor.
        EXPECT_GE(f.floor - v.y0, 1.8f - 1e-3f) << where;
        EXPECT_GE(toolbarTop(p), p.camera()->worldToScreen({0, f.floor}).y - 0.5f)
            << where << ": the toolbar covers the floor";
        EXPECT_GE(v.y1 - v.y0, 9 - 1e-3f) << where;
        EXPECT_LE(p.camera()->orthographicSize, 10) << where;
    }
}

// A home bar (the screen's bottom inset) lifts the toolbar; the view shows that much more ground,
// so the floor stays clear of it, at every UI size.
TEST(Arena, TheFloorStaysClearOfTheToolbarAboveAHomeBar) {
    for (sb::Vec2 screen : {sb::Vec2{1080, 2400}, sb::Vec2{2400, 1080}})
        for (float ui : {1.0f, 1.25f})
            for (float inset : {0.0f, 60.0f, 150.0f}) {
                PlayScene p;
                p.game.engine().setDpi(420);
                p.game.engine().setUiScale(ui);
                p.game.engine().setSafeArea({0, 0, inset, 0});
                ASSERT_TRUE(startOn(p, screen));
                const std::string where =
                    sizeName(screen) + " ui " + std::to_string(ui) + " inset " + std::to_string(inset);
                const float floorY = p.camera()->worldToScreen({0, facesOf(p).floor}).y;
                const float top = toolbarTop(p);
                EXPECT_GE(top, floorY - 0.5f) << where << ": the toolbar covers the floor";
                EXPECT_LE(top, floorY + 0.08f * screen.y) << where << ": a needless band of ground";
                // A home bar that comes later (the page reports it after the start) refits too.
                p.game.engine().setSafeArea({0, 0, inset + 40, 0});
                p.game.frames(1);
                EXPECT_GE(toolbarTop(p), p.camera()->worldToScreen({0, facesOf(p).floor}).y - 0.5f)
                    << where << " and 40 more";
            }
}

// A sandbox saved with the walls far apart, loaded on a phone held upright: the walls move out to
// hold every item and the camera shows them all.
TEST(Arena, ASandboxFromAWiderScreenWidensIt) {
    SandboxFile wide;
    {
        PlayScene p;
        ASSERT_TRUE(startOn(p, {1280, 720}));
        CreateInstance* slot = slotOf(p, "Anvil");
        ASSERT_NE(slot, nullptr);
        slot->OnClickCreateItem();
        sb::GameObject* anvil = p.display()->globalList.back().get();
        anvil->setPosition({7.6f, -2.5f, 0});
        p.game.seconds(1);
        wide = captureSandbox(p.game.scene());
        ASSERT_EQ(wide.items.size(), 1u);
    }
    PlayScene p;
    ASSERT_TRUE(startOn(p, {720, 1280}));
    ASSERT_LT(facesOf(p).right, 5);
    std::string error;
    ASSERT_TRUE(restoreSandbox(p.game.scene(), wide, error)) << error;
    p.game.seconds(1);
    const Faces f = facesOf(p);
    EXPECT_GE(f.right, 7.6f + 0.6f - 1e-3f);
    EXPECT_NEAR(f.left, -f.right, 1e-3f);
    sb::GameObject* anvil = p.display()->globalList.at(0).get();
    ASSERT_NE(anvil, nullptr);
    EXPECT_LT(anvil->position().x, f.right);
    EXPECT_GT(anvil->position().x, 7);
    const View v = viewOf(p);
    EXPECT_LE(v.x0, f.left);
    EXPECT_GE(v.x1, f.right);
    EXPECT_TRUE(v.holds(anvil->position().xy()));
}
