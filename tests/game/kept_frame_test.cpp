// The software renderer keeps the last frame's pixels and draws a frame only where it differs from
// the one before. Every such frame must show exactly what the same frame drawn whole shows: the
// play scene at a desktop and a phone size while items are tapped out and fall, some of them
// across the frame's edge, the figure is thrown, the game pauses and goes on, and the sunburst
// turns.
#include <cstdint>
#include <string>

#include "PlayFixture.h"
#include "core/CreateInstance.h"
#include "platform/render/ClipEncoder.h"
#include "platform/render/RenderSystem.h"

using namespace stickbox;
using namespace stickbox::test;

namespace {

struct Mismatch {
    int count = 0, x = -1, y = -1;
};

Mismatch compare(const sb::ClipImage& a, const sb::ClipImage& b) {
    Mismatch m;
    if (a.width != b.width || a.height != b.height) {
        m.count = -1;
        return m;
    }
    for (size_t i = 0; i + 3 < a.rgba.size(); i += 4)
        if (a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2]) {
            if (m.count++ == 0) {
                m.x = int(i / 4) % a.width;
                m.y = int(i / 4) / a.width;
            }
        }
    return m;
}

TEST(KeptFrames, AFrameDrawnWhereItChangedShowsWhatItShowsDrawnWhole) {
    struct Shape {
        float w, h;
    };
    for (Shape shape : {Shape{1280, 720}, Shape{1080, 2400}}) {
        SCOPED_TRACE(std::to_string(int(shape.w)) + "x" + std::to_string(int(shape.h)));
        PlayScene p;
        p.game.engine().setScreenSize({shape.w, shape.h});
        ASSERT_TRUE(p.start());
        auto* render = p.game.engine().subsystem<sb::RenderSystem>();
        ASSERT_TRUE(render);
        sb::ClipImage kept, whole;
        int checked = 0, partial = 0;
        auto check = [&](const std::string& when) {
            ASSERT_TRUE(render->captureFrame(kept));
            const int64_t drawn = render->pixelsDrawn();
            partial += drawn < int64_t(shape.w * shape.h);
            render->redrawWhole();
            ASSERT_TRUE(render->captureFrame(whole));
            const Mismatch m = compare(kept, whole);
            ++checked;
            ASSERT_EQ(m.count, 0) << when << ": first at " << m.x << ", " << m.y << " (" << drawn
                                  << " pixels drawn)";
        };
        check("the first frame");
        const char* kinds[] = {"BowlingBall", "Knife", "Watermelon", "Pistol", "CinderBlock", "Safe"};
        for (int i = 0; i < 90; ++i) {
            if (i % 6 == 0) {
                CreateInstance* slot = slotOf(p, kinds[(i / 6) % 6]);
                ASSERT_TRUE(slot);
                slot->OnClickCreateItem();
            }
            p.game.frames(1);
            check("frame " + std::to_string(i) + " of the items falling");
        }
        // An item lying across the frame's left edge, turned, and one hanging still at the top.
        {
            sb::GameObject* a = p.display()->globalList[0].get();
            sb::GameObject* b = p.display()->globalList.back().get();
            ASSERT_TRUE(a && b);
            const sb::Camera* cam = p.camera();
            const float halfW = cam->orthographicSize * shape.w / shape.h;
            const sb::Vec3 camAt = cam->gameObject().position();
            a->setPosition({camAt.x - halfW, camAt.y, 0});
            a->setEulerAngles({0, 0, 33});
            b->setPosition({camAt.x, camAt.y + cam->orthographicSize, 0});
            p.game.frames(1);
            check("items across the edges");
            p.game.frames(1);
            check("items across the edges, a frame later");
        }
        // The figure thrown: dragged up and let go.
        sb::Vec2 at = p.part(1)->position().xy();
        p.game.pointerDownWorld(at);
        p.game.frames(1);
        check("the figure pressed");
        for (int i = 1; i <= 8; ++i) {
            p.game.pointerMoveWorld(at + sb::Vec2{0.2f * float(i), 0.35f * float(i)});
            p.game.frames(1);
            check("the figure dragged, step " + std::to_string(i));
        }
        p.game.pointerUpWorld(at + sb::Vec2{1.8f, 3.0f});
        for (int i = 0; i < 40; ++i) {
            p.game.frames(1);
            check("frame " + std::to_string(i) + " of the throw");
        }
        // Paused: the overlay over everything; then play goes on.
        p.game.engine().setPaused(true);
        p.game.frames(1);
        check("paused");
        p.game.frames(1);
        check("still paused");
        p.game.engine().setPaused(false);
        p.game.frames(1);
        check("playing again");
        // A scene at rest draws next to nothing.
        p.game.seconds(4);
        ASSERT_TRUE(render->captureFrame(kept));
        p.game.frames(1);
        ASSERT_TRUE(render->captureFrame(kept));
        EXPECT_LT(render->pixelsDrawn(), int64_t(shape.w * shape.h) / 2)
            << "the sunburst and what moves, not the whole frame";
        EXPECT_GT(partial, checked / 2) << "most frames were drawn only in part";
    }
}

TEST(KeptFrames, TheHintFloatingInIsSetOnce) {
    // At 1080x2400 the first-run hint glides in by fractions of a pixel a frame: its box comes out a
    // hair over or under a whole number of pixels wide, which must not set its text again.
    PlayScene p;
    p.game.engine().setScreenSize({1080, 2400});
    ASSERT_TRUE(p.start());
    auto* render = p.game.engine().subsystem<sb::RenderSystem>();
    sb::ClipImage frame;
    ASSERT_TRUE(render->captureFrame(frame));
    p.game.frames(1);
    ASSERT_TRUE(render->captureFrame(frame));
    const uint64_t before = render->texturesCreated();
    for (int i = 0; i < 60; ++i) {
        p.game.frames(1);
        ASSERT_TRUE(render->captureFrame(frame));
    }
    // What may come meanwhile: the bubble's picture at its size on screen once that stands still a
    // frame, the figure's turned parts as it sways. Its text set again every other frame makes 60.
    EXPECT_LT(render->texturesCreated() - before, 15u);
}

} // namespace
