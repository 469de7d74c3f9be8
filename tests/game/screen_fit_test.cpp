// Screens of every shape a phone or desktop has, from 9:16 portrait to 21:9 landscape: the
// backdrops cover the whole view (no bars of the camera's clear colour at the sides or ends), and the
// menu's title and buttons stay on screen and apart.
#include <string>

#include "PlayFixture.h"
#include "platform/render/RectTransform.h"
#include "platform/render/SpriteRaster.h"
#include "platform/render/UiLayout.h"

using namespace stickbox;
using namespace stickbox::test;

namespace {

const sb::Vec2 kScreens[] = {{720, 1280}, {1080, 1920}, {1280, 720}, {640, 360},
                             {1024, 768}, {2400, 1080}, {2520, 1080}};

std::string sizeName(sb::Vec2 s) {
    return std::to_string(int(s.x)) + "x" + std::to_string(int(s.y));
}

struct Backdrop {
    const char* name;
    int scene;
    const char* object;
    float sizes[2]; // camera sizes to try: the default and the widest zoom
};

class BackdropCover : public ::testing::TestWithParam<Backdrop> {};

void PrintTo(const Backdrop& b, std::ostream* os) {
    *os << b.name;
}

} // namespace

TEST_P(BackdropCover, FillsTheViewAtEveryAspect) {
    const Backdrop& b = GetParam();
    PlayScene p;
    ASSERT_TRUE(p.game.loadScene(b.scene));
    p.game.frames(1);
    sb::GameObject* bg = nullptr;
    for (sb::GameObject* o : p.game.scene().allObjects())
        if (o->name() == b.object) bg = o;
    ASSERT_NE(bg, nullptr);
    auto* sr = bg->getComponent<sb::SpriteRenderer>();
    ASSERT_TRUE(sr && sr->sprite && sb::measureSprite(*sr->sprite));
    sb::Vec2 size = sr->sprite->worldSize(), scale = bg->lossyScale(), at = bg->position().xy();
    sb::Vec2 lo{at.x - size.x * scale.x * sr->sprite->pivot.x, at.y - size.y * scale.y * sr->sprite->pivot.y};
    sb::Vec2 hi{lo.x + size.x * scale.x, lo.y + size.y * scale.y};

    sb::Camera* cam = p.camera();
    const sb::Vec2 c = cam->gameObject().position().xy();
    for (float ortho : b.sizes) {
        if (ortho <= 0) continue;
        for (sb::Vec2 screen : kScreens) {
            sb::Vec2 half = sb::viewHalfExtents(screen, ortho);
            std::string where = sizeName(screen) + " at size " + std::to_string(ortho);
            EXPECT_LE(lo.x, c.x - half.x) << where << ": bar on the left";
            EXPECT_GE(hi.x, c.x + half.x) << where << ": bar on the right";
            EXPECT_LE(lo.y, c.y - half.y) << where << ": bar at the bottom";
            EXPECT_GE(hi.y, c.y + half.y) << where << ": bar at the top";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scenes, BackdropCover,
                         ::testing::Values(Backdrop{"Menu", 0, "Backdrop", {5, 0}},
                                           Backdrop{"Play", 1, "bg", {5, 10}}),
                         [](const auto& info) { return std::string(info.param.name); });

// Portrait or landscape, the menu's three controls (and the save notice, when shown) are whole on
// screen and do not overlap, and the title keeps a readable size.
TEST(MenuLayout, ControlsOnScreenAndApartInBothOrientations) {
    for (sb::Vec2 screen : kScreens) {
        PlayScene p;
        ASSERT_TRUE(p.game.loadScene(0));
        p.game.engine().setScreenSize(screen);
        p.game.frames(1);
        auto find = [&](const char* name) {
            for (sb::GameObject* g : p.game.scene().allObjects())
                if (g->name() == name) return g;
            return static_cast<sb::GameObject*>(nullptr);
        };
        // The save notice too, as when progress cannot be saved.
        ASSERT_NE(find("SaveNotice"), nullptr);
        find("SaveNotice")->setActive(true);
        sb::UiLayout::of(p.game.scene()).layout(p.game.scene(), screen);
        std::vector<sb::ScreenRect> rects;
        for (const char* name : {"Title", "PlayButton", "ModeButton", "SaveNotice"}) {
            sb::GameObject* o = find(name);
            ASSERT_NE(o, nullptr) << name;
            sb::ScreenRect r = o->getComponent<sb::RectTransform>()->screenRect();
            EXPECT_GT(r.w, 0) << name << " on " << sizeName(screen);
            EXPECT_GE(r.x, 0) << name << " on " << sizeName(screen);
            EXPECT_GE(r.y, 0) << name << " on " << sizeName(screen);
            EXPECT_LE(r.x + r.w, screen.x) << name << " on " << sizeName(screen);
            EXPECT_LE(r.y + r.h, screen.y) << name << " on " << sizeName(screen);
            rects.push_back(r);
        }
        auto overlap = [](const sb::ScreenRect& a, const sb::ScreenRect& b) {
            return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
        };
        EXPECT_FALSE(overlap(rects[0], rects[1])) << "title and Play on " << sizeName(screen);
        EXPECT_FALSE(overlap(rects[1], rects[2])) << "Play and the sound switch on " << sizeName(screen);
        EXPECT_FALSE(overlap(rects[0], rects[2])) << "title and the sound switch on " << sizeName(screen);
        for (size_t i = 0; i < 3; ++i)
            EXPECT_FALSE(overlap(rects[3], rects[i]))
                << "the save notice and control " << i << " on " << sizeName(screen);
        // The title spans most of the shorter side: a phone held upright does not shrink the menu.
        EXPECT_GE(rects[0].w, 0.8f * std::min(screen.x, screen.y)) << sizeName(screen);
    }
}

// The trash bin is a world object laid out for landscape: on a phone held upright it slides in to
// stay on screen, and where it fits it keeps its place (scripts and players know it there).
TEST(BinLayout, OnScreenAtEveryAspectAndInPlaceWhereItFits) {
    for (sb::Vec2 screen : kScreens) {
        PlayScene p;
        ASSERT_TRUE(p.game.loadScene(1));
        p.game.engine().setScreenSize(screen);
        p.game.frames(2);
        sb::GameObject* bin = p.game.find("Bin");
        ASSERT_NE(bin, nullptr);
        sb::Camera* cam = p.camera();
        const sb::Vec2 half = sb::viewHalfExtents(screen, cam->orthographicSize);
        const sb::Vec2 c = cam->gameObject().position().xy();
        const float x = bin->position().x;
        EXPECT_GE(x - 0.45f, c.x - half.x) << "bin cut at the left on " << sizeName(screen);
        EXPECT_FLOAT_EQ(bin->position().y, -2.52f) << sizeName(screen);
        if (half.x - 0.7f >= 6.2f) {
            EXPECT_FLOAT_EQ(x, -6.2f) << "moved on " << sizeName(screen);
        }
    }
}
