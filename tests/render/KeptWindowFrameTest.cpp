// A window drawn by the software renderer keeps its surface's pixels and draws a frame only where it
// changed, then shows only that. What it shows must be what the same frame drawn whole shows, also
// after the window was resized (a new surface) and made fullscreen and back.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "RenderFixture.h"
#include "platform/render/ClipEncoder.h"

using namespace sb;
using namespace rendertest;

namespace {

int differing(const ClipImage& a, const ClipImage& b) {
    if (a.width != b.width || a.height != b.height) return -1;
    int n = 0;
    for (size_t i = 0; i < a.rgba.size(); ++i)
        n += a.rgba[i] != b.rgba[i];
    return n;
}

TEST(KeptWindowFrames, AWindowDrawnWhereItChangedShowsWhatItShowsDrawnWhole) {
    // The dummy video driver gives a real window, drawn in software into its own surface.
    ::setenv("SDL_VIDEODRIVER", "dummy", 0);
    EngineOptions o;
    o.assetsDir = fixtureAssets();
    o.settingsPath = (tempDir() / "kept-window.db").string();
    o.headless = false;
    Engine engine(o);
    registerAll(engine.registry());
    auto r = std::make_unique<RenderSystem>(engine, false);
    RenderSystem* render = r.get();
    engine.addSubsystem(std::move(r));
    ASSERT_EQ(render->rendererName(), "software");
    ASSERT_TRUE(engine.loadSceneFile(fixtureScene("draw")));
    GameObject* arrow = engine.scene()->findByPath("Turned", false);
    GameObject* red = engine.scene()->findByPath("Red", false);
    ASSERT_TRUE(arrow && red);
    ClipImage kept, whole;
    auto check = [&](const std::string& when) {
        engine.runFrame(1 / 60.f);
        ASSERT_TRUE(render->captureFrame(kept));
        render->redrawWhole();
        ASSERT_TRUE(render->captureFrame(whole));
        EXPECT_EQ(differing(kept, whole), 0) << when;
    };
    for (int i = 0; i < 12; ++i) {
        arrow->setEulerAngles({0, 0, 90 + 7.5f * float(i)});
        red->setPosition({0.13f * float(i), -0.07f * float(i), 0});
        check("frame " + std::to_string(i));
    }
    engine.runFrame(1 / 60.f);
    EXPECT_LT(render->pixelsDrawn(), 1280 * 720 / 4) << "a still frame draws next to nothing";
    SDL_SetWindowSize(render->window(), 900, 700);
    check("resized");
    red->setPosition({1, 1, 0});
    check("resized, then moved");
    EXPECT_EQ(kept.width, 900);
    render->toggleFullscreen();
    check("fullscreen");
    render->toggleFullscreen();
    red->setPosition({-1, 1, 0});
    check("back from fullscreen");
}

} // namespace
