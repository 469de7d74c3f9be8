// A window drawn by the software renderer keeps its surface's pixels and draws a frame only where it
// changed, then shows only that. What it shows must be what the same frame drawn whole shows, also
// after the window was resized (a new surface) and made fullscreen and back.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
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

namespace {

// A scene drawn by the software renderer with and without the atlas, after a few frames.
ClipImage drawnWith(const std::string& scene, bool atlas, int* changes) {
    EngineOptions o;
    o.assetsDir = fixtureAssets();
    o.settingsPath = (tempDir() / (atlas ? "atlas.db" : "no-atlas.db")).string();
    Engine engine(o);
    registerAll(engine.registry());
    RenderOptions ro;
    ro.drawEveryFrame = true;
    ro.atlas = atlas;
    auto r = std::make_unique<RenderSystem>(engine, ro);
    RenderSystem* render = r.get();
    engine.addSubsystem(std::move(r));
    EXPECT_TRUE(engine.loadSceneFile(scene));
    for (int i = 0; i < 3; ++i)
        engine.runFrame(1 / 60.f);
    ClipImage out;
    EXPECT_TRUE(render->captureFrame(out));
    *changes = render->textureChanges();
    return out;
}

} // namespace

TEST(TextureAtlas, PackedTexturesDrawTheSamePictureFromFewerTextures) {
    // What GPU renderers do, tried on the software renderer, whose pictures can be compared: the
    // fixture scene (sprites upright, scaled, mirrored, turned; UI pictures and text), and rows of
    // three kinds of sprite in turn, each copy from another texture than the one before.
    std::string rows =
        R"({"objects": [{"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]})";
    const char* kinds[] = {"red", "green", "blue"};
    for (int i = 0; i < 60; ++i)
        rows += R"(, {"name": "s)" + std::to_string(i) + R"(", "position": [)" +
                std::to_string(-8 + 0.27f * float(i)) + ", " + std::to_string(float(i % 7) - 3) +
                R"(], "scale": [0.3, 0.3, 1], "components": [{"type": "SpriteRenderer", "sprite": ")" +
                kinds[i % 3] + R"("}]})";
    rows += "]}";
    const std::string rowsFile = (tempDir() / "atlas-rows.json").string();
    FILE* f = std::fopen(rowsFile.c_str(), "w");
    ASSERT_TRUE(f);
    std::fputs(rows.c_str(), f);
    std::fclose(f);
    for (const std::string& scene : {fixtureScene("draw"), rowsFile}) {
        SCOPED_TRACE(scene);
        int plainChanges = 0, packedChanges = 0;
        const ClipImage plain = drawnWith(scene, false, &plainChanges);
        const ClipImage packed = drawnWith(scene, true, &packedChanges);
        ASSERT_EQ(plain.width, packed.width);
        int worst = 0;
        for (size_t i = 0; i < plain.rgba.size(); ++i)
            worst = std::max(worst, std::abs(int(plain.rgba[i]) - int(packed.rgba[i])));
        EXPECT_EQ(worst, 0);
        if (scene == rowsFile) {
            EXPECT_GE(plainChanges, 60);
            EXPECT_LE(packedChanges, 2);
        }
    }
}
