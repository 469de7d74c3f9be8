// The orthographic main camera: the view's shorter side is 2 * size units at every window shape
// (the height in landscape, the width in portrait) and the longer side follows the aspect; screen
// and world conversions invert each other.
#include <algorithm>
#include <cmath>

#include "InputFixture.h"
#include "platform/engine/Camera.h"

namespace {

using namespace sbtest;

struct CameraCase {
    sb::Vec2 viewport;
    sb::Vec2 cameraPos;
    float size;
};

class CameraConversionTest : public ::testing::TestWithParam<CameraCase> {
  protected:
    void SetUp() override { ASSERT_TRUE(game.loadScene(Paths)); }
    sb::TestGame game{fixtureOptions()};
};

TEST_P(CameraConversionTest, CornersCentreAndRoundTrip) {
    const CameraCase& c = GetParam();
    sb::Camera* cam = game.scene().mainCamera();
    ASSERT_NE(cam, nullptr);
    cam->orthographicSize = c.size;
    cam->gameObject().setPosition({c.cameraPos.x, c.cameraPos.y, -10});
    game.engine().setScreenSize(c.viewport);

    const float shorter = std::min(c.viewport.x, c.viewport.y);
    const float halfH = c.size * c.viewport.y / shorter, halfW = c.size * c.viewport.x / shorter;
    const float eps = 1e-3f * std::max(1.0f, c.size);
    auto world = [&](float sx, float sy) { return cam->screenToWorld(sb::Vec3(sx, sy, 0)); };

    sb::Vec3 topLeft = world(0, 0);
    EXPECT_NEAR(topLeft.x, c.cameraPos.x - halfW, eps);
    EXPECT_NEAR(topLeft.y, c.cameraPos.y + halfH, eps);
    sb::Vec3 bottomRight = world(c.viewport.x, c.viewport.y);
    EXPECT_NEAR(bottomRight.x, c.cameraPos.x + halfW, eps);
    EXPECT_NEAR(bottomRight.y, c.cameraPos.y - halfH, eps);
    sb::Vec3 centre = world(c.viewport.x / 2, c.viewport.y / 2);
    EXPECT_NEAR(centre.x, c.cameraPos.x, eps);
    EXPECT_NEAR(centre.y, c.cameraPos.y, eps);
    EXPECT_NEAR(centre.z, -10, 1e-5) << "screen depth 0 is the camera's plane";
    EXPECT_NEAR(cam->screenToWorld(sb::Vec3(0, 0, 100)).z, 90, 1e-4) << "depth adds to the camera's z";

    EXPECT_NEAR(cam->pixelsPerUnit(), shorter / (2 * c.size), 1e-3);
    EXPECT_NEAR(cam->halfExtents().x, halfW, eps);
    EXPECT_NEAR(cam->halfExtents().y, halfH, eps);
    for (sb::Vec2 s : {sb::Vec2(1, 2), sb::Vec2(c.viewport.x * 0.3f, c.viewport.y * 0.9f),
                       sb::Vec2(c.viewport.x - 1, c.viewport.y * 0.5f)}) {
        sb::Vec2 back = cam->worldToScreen(world(s.x, s.y).xy());
        EXPECT_NEAR(back.x, s.x, 1e-2);
        EXPECT_NEAR(back.y, s.y, 1e-2);
    }
    // World y goes up while screen y goes down.
    EXPECT_LT(cam->worldToScreen({c.cameraPos.x, c.cameraPos.y + 1}).y, c.viewport.y / 2);
}

INSTANTIATE_TEST_SUITE_P(Aspects, CameraConversionTest,
                         ::testing::Values(CameraCase{{1280, 720}, {0, 0}, 5},     // 16:9, the play scene
                                           CameraCase{{720, 1280}, {0, 0}, 5},     // portrait phone
                                           CameraCase{{1024, 768}, {3, -2}, 2.5f}, // 4:3, zoomed in
                                           CameraCase{{2560, 1080}, {-10, 4}, 12}, // ultra-wide, zoomed out
                                           CameraCase{{800, 800}, {25, 17.72f}, 5},
                                           CameraCase{{1080, 2400}, {2, 1}, 10})); // tall phone, widest zoom

// The play view's extents in both orientations: a phone turned on its side sees the same middle of
// the arena, with the spare room along the longer side.
TEST(CameraConversion, ShorterSideSpansTheSizeInEitherOrientation) {
    struct Case {
        sb::Vec2 viewport;
        float size, halfW, halfH;
    };
    for (Case c : {Case{{1280, 720}, 5, 8.889f, 5}, Case{{720, 1280}, 5, 5, 8.889f},
                   Case{{1280, 720}, 10, 17.778f, 10}, Case{{720, 1280}, 10, 10, 17.778f},
                   Case{{2400, 1080}, 5, 11.111f, 5}, Case{{640, 360}, 5, 8.889f, 5}}) {
        sb::Vec2 half = sb::viewHalfExtents(c.viewport, c.size);
        EXPECT_NEAR(half.x, c.halfW, 2e-3) << c.viewport.x << "x" << c.viewport.y << " size " << c.size;
        EXPECT_NEAR(half.y, c.halfH, 2e-3) << c.viewport.x << "x" << c.viewport.y << " size " << c.size;
    }
}

TEST(CameraConversion, WideningTheWindowShowsMoreAtTheSides) {
    const sb::Vec2 cam{0, 0};
    sb::Vec2 narrow = sb::screenToWorld2D({0, 0}, {720, 720}, cam, 5);
    sb::Vec2 wide = sb::screenToWorld2D({0, 0}, {1440, 720}, cam, 5);
    EXPECT_FLOAT_EQ(narrow.y, wide.y);
    EXPECT_FLOAT_EQ(narrow.x, -5);
    EXPECT_FLOAT_EQ(wide.x, -10);
}

} // namespace
