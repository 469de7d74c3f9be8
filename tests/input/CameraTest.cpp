// The orthographic main camera: the view is 2 * size units tall at every window shape and as wide
// as the aspect makes it; screen and world conversions invert each other.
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

    const float halfH = c.size, halfW = c.size * c.viewport.x / c.viewport.y;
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

    EXPECT_NEAR(cam->pixelsPerUnit(), c.viewport.y / (2 * c.size), 1e-3);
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
                                           CameraCase{{800, 800}, {25, 17.72f}, 5}));

TEST(CameraConversion, WideningTheWindowShowsMoreAtTheSides) {
    const sb::Vec2 cam{0, 0};
    sb::Vec2 narrow = sb::screenToWorld2D({0, 0}, {720, 720}, cam, 5);
    sb::Vec2 wide = sb::screenToWorld2D({0, 0}, {1440, 720}, cam, 5);
    EXPECT_FLOAT_EQ(narrow.y, wide.y);
    EXPECT_FLOAT_EQ(narrow.x, -5);
    EXPECT_FLOAT_EQ(wide.x, -10);
}

} // namespace
