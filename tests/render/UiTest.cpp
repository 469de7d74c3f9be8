// UI input and layout: which press is a click and on which button, what the world still sees, rects
// at different window sizes and aspects, and the paused state on focus loss.
#include <SDL.h>

#include <functional>

#include "RenderFixture.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIImage.h"
#include "platform/render/UiLayout.h"

using namespace sb;
using namespace rendertest;

namespace {
// Centres of the fixture's buttons at 1280x720 (reference resolution, scale 1).
const Vec2 kPlay{640, 360}, kOff{340, 360}, kDisabled{440, 360}, kLocked{840, 360}, kCovered{940, 360};
const Vec2 kIconGlyph{610, 160}, kIconCaption{660, 160};
const Vec2 kCrateOnly{670, 390}; // on the world crate, outside the button
} // namespace

TEST_F(RenderTest, ClickCallsEveryBindingOncePerClick) {
    ASSERT_TRUE(load("ui"));
    frame();
    click(kPlay);
    EXPECT_EQ(hub().calls, (std::vector<std::string>{"Hit@3", "Note:play@3"})); // on the release frame
    click(kPlay);
    EXPECT_EQ(hub().count("Hit"), 2);
    // Holding the pointer down for many frames is still one click, on the release.
    pointerDown(kPlay);
    frames(20);
    EXPECT_EQ(hub().count("Hit"), 2);
    pointerUp(kPlay);
    EXPECT_EQ(hub().count("Hit"), 3);
    EXPECT_EQ(get<UIButton>("Canvas/Play")->clickCount(), 3);
}

TEST_F(RenderTest, PressAndReleaseMustLandOnTheSameButton) {
    ASSERT_TRUE(load("ui"));
    frame();
    struct Case {
        const char* what;
        Vec2 down, up;
        int hits;
    };
    const Case cases[] = {
        {"down on the button, up elsewhere", kPlay, {100, 600}, 0},
        {"down elsewhere, up on the button", {100, 600}, kPlay, 0},
        {"down and up on the button, apart inside it", {625, 345}, {655, 375}, 1},
        {"down on the button, up on another button", kPlay, kIconGlyph, 0},
    };
    int expected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pointerDown(c.down);
        engine->input().beginFrame();
        engine->input().setPointer(c.up);
        engine->runFrame(1 / 60.f);
        pointerUp(c.up);
        expected += c.hits;
        EXPECT_EQ(hub().count("Hit"), expected);
        EXPECT_EQ(hub().count("Note:icon"), 0);
    }
}

TEST_F(RenderTest, ButtonsThatCannotBeClickedDoNothing) {
    ASSERT_TRUE(load("ui"));
    frame();
    struct Case {
        const char* what;
        Vec2 at;
        const char* note; // what a click would have noted
        bool overUi;      // a raycast-target picture keeps the press from the world
    };
    const Case cases[] = {
        {"button on an inactive object", kOff, "Note:off", false},
        {"disabled button component", kDisabled, "Note:disabled", true},
        {"button that is not interactable", kLocked, "Note:locked", true},
        {"button under a raycast-target image", kCovered, "Note:covered", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pointerDown(c.at);
        EXPECT_EQ(engine->input().pointerOverUi(), c.overUi);
        EXPECT_EQ(engine->input().uiHitTest(c.at), c.overUi);
        EXPECT_EQ(render->buttonAt(c.at), nullptr);
        pointerUp(c.at);
        EXPECT_EQ(hub().count(c.note), 0);
    }
    // Once active, enabled and interactable, each of the first three works.
    find("Canvas/Off")->setActive(true);
    get<UIButton>("Canvas/Disabled")->setEnabled(true);
    get<UIButton>("Canvas/Locked")->interactable = true;
    for (const Case& c : cases) {
        if (c.at == kCovered) continue;
        SCOPED_TRACE(c.what);
        click(c.at);
        EXPECT_EQ(hub().count(c.note), 1);
    }
}

TEST_F(RenderTest, PanelWithoutAButtonKeepsThePressFromTheWorldBehindIt) {
    // A panel's background over a world object: the press belongs to the UI, so the world neither
    // hovers nor presses the object behind it. Not a raycast target, it lets the press through.
    ASSERT_TRUE(loadText(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
       "components": [{"type": "Camera", "orthographicSize": 5}]},
      {"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
       "children": [
        {"name": "Panel", "components": [
          {"type": "RectTransform", "sizeDelta": [200, 200], "anchoredPosition": [-300, 0]},
          {"type": "UIImage", "color": [0.2, 0.2, 0.2, 0.8]}]},
        {"name": "Glass", "components": [
          {"type": "RectTransform", "sizeDelta": [200, 200], "anchoredPosition": [300, 0]},
          {"type": "UIImage", "color": [1, 1, 1, 0.2], "raycastTarget": false}]}]}
    ]})"));
    frame();
    const Vec2 panel{340, 360}, glass{940, 360}, open{640, 100};
    for (auto [at, blocked] : {std::pair{panel, true}, {glass, false}, {open, false}}) {
        SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
        EXPECT_EQ(engine->input().uiHitTest(at), blocked);
        pointerDown(at);
        EXPECT_EQ(engine->input().pointerOverUi(), blocked);
        pointerUp(at);
    }
}

TEST_F(RenderTest, ButtonOverAWorldObjectTakesThePress) {
    ASSERT_TRUE(load("ui"));
    frame();
    ASSERT_TRUE(engine->input().uiHitTest);
    EXPECT_TRUE(engine->input().uiHitTest(kPlay));
    EXPECT_FALSE(engine->input().uiHitTest(kCrateOnly));
    pointerDown(kPlay);
    EXPECT_TRUE(engine->input().pointerOverUi());
    pointerUp(kPlay);
    // Beside the button the crate is the world's to press.
    pointerDown(kCrateOnly);
    EXPECT_FALSE(engine->input().pointerOverUi());
    pointerUp(kCrateOnly);
    EXPECT_EQ(hub().count("Hit"), 1);
}

TEST_F(RenderTest, ChildrenOfAButtonAreItsOwnParts) {
    ASSERT_TRUE(load("ui"));
    frame();
    click(kIconGlyph);   // a raycast-target image inside the button
    click(kIconCaption); // text is not a target: the button's own image under it is
    EXPECT_EQ(hub().count("Note:icon"), 2);
    std::optional<Vec2> centre = engine->input().uiCenterOf(*find("Canvas/Icon"));
    ASSERT_TRUE(centre);
    EXPECT_NEAR(centre->x, 640, 0.01);
    EXPECT_NEAR(centre->y, 160, 0.01);
    EXPECT_FALSE(engine->input().uiCenterOf(*find("Crate")));
    EXPECT_FALSE(engine->input().uiCenterOf(*find("Canvas/Off")));
}

TEST_F(RenderTest, HandlerThatDisablesItsButtonEndsTheClick) {
    // A detonation button turns itself off in its click; the next press does nothing.
    ASSERT_TRUE(load("ui"));
    frame();
    auto* play = get<UIButton>("Canvas/Play");
    play->onClick.push_back({find("Canvas/Play"), "UIButton", "nope", ""}); // a missing handler is skipped
    click(kPlay);
    play->setEnabled(false);
    get<UIImage>("Canvas/Play")->setEnabled(false);
    click(kPlay);
    EXPECT_EQ(hub().count("Hit"), 1);
    frame();
    EXPECT_TRUE(near(render->pixel(640, 350), 255, 0, 0)); // the crate shows through
}

TEST_F(RenderTest, TintsFollowHoverAndPress) {
    ASSERT_TRUE(load("ui"));
    frame();
    auto* play = get<UIButton>("Canvas/Play");
    Rgba8 rest = render->pixel(640, 350);
    EXPECT_TRUE(near(rest, 255, 255, 255, 2));
    engine->input().beginFrame();
    engine->input().setPointer(kPlay);
    engine->runFrame(1 / 60.f);
    EXPECT_TRUE(play->hovered());
    EXPECT_TRUE(near(render->pixel(640, 350), 235, 235, 235, 3));
    pointerDown(kPlay);
    EXPECT_TRUE(play->pressed());
    EXPECT_TRUE(near(render->pixel(640, 350), 191, 191, 191, 3));
    pointerUp(kPlay);
    EXPECT_FALSE(play->pressed());
    play->interactable = false;
    frame();
    // The disabled tint halves the alpha over the red crate.
    EXPECT_TRUE(near(render->pixel(640, 350), 217, 89, 89, 4));
}

TEST_F(RenderTest, RectsStayInTheirCornersAtEveryWindowSize) {
    ASSERT_TRUE(loadText(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "backgroundColor": [0, 0, 0]}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "TopRight", "components": [
          {"type": "RectTransform", "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
           "sizeDelta": [200, 100], "anchoredPosition": [-10, -10]},
          {"type": "UIImage", "color": [0, 1, 0]}]},
        {"name": "Bottom", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [-40, 50]},
          {"type": "UIImage", "color": [0, 0, 1]}],
         "children": [{"name": "Half", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0.5, 1], "pivot": [0, 0.5], "sizeDelta": [0, 0]}]}]},
        {"name": "Flipped", "scale": [1, -2, 1], "components": [
          {"type": "RectTransform", "anchorMin": [0, 0.5], "anchorMax": [0, 0.5], "pivot": [0, 0],
           "sizeDelta": [100, 40], "anchoredPosition": [20, 0]}]}]}]})"));
    struct Case {
        Vec2 screen;
        float scale;
        ScreenRect topRight, bottom, half, flipped;
    };
    const Case cases[] = {
        {{1280, 720}, 1, {1070, 10, 200, 100}, {20, 670, 1240, 50}, {20, 670, 620, 50}, {20, 360, 100, 80}},
        {{1920, 1080},
         1.5f,
         {1605, 15, 300, 150},
         {30, 1005, 1860, 75},
         {30, 1005, 930, 75},
         {30, 540, 150, 120}},
        // A wide phone: the height decides, the corners move apart.
        {{2400, 1080},
         1.5f,
         {2085, 15, 300, 150},
         {30, 1005, 2340, 75},
         {30, 1005, 1170, 75},
         {30, 540, 150, 120}},
        // 4:3: the width decides, nothing is cut off.
        {{960, 720},
         0.75f,
         {802.5f, 7.5f, 150, 75},
         {15, 682.5f, 930, 37.5f},
         {15, 682.5f, 465, 37.5f},
         {15, 360, 75, 60}},
    };
    auto expectRect = [](ScreenRect got, ScreenRect want) {
        EXPECT_NEAR(got.x, want.x, 0.01);
        EXPECT_NEAR(got.y, want.y, 0.01);
        EXPECT_NEAR(got.w, want.w, 0.01);
        EXPECT_NEAR(got.h, want.h, 0.01);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        engine->setScreenSize(c.screen);
        frame();
        EXPECT_FLOAT_EQ(get<Canvas>("Canvas")->scaleFactor(), c.scale);
        expectRect(get<RectTransform>("Canvas/TopRight")->screenRect(), c.topRight);
        expectRect(get<RectTransform>("Canvas/Bottom")->screenRect(), c.bottom);
        expectRect(get<RectTransform>("Canvas/Bottom/Half")->screenRect(), c.half);
        expectRect(get<RectTransform>("Canvas/Flipped")->screenRect(), c.flipped);
        // The frame itself follows: green just inside the top right rect, black just outside.
        ScreenRect tr = c.topRight;
        EXPECT_TRUE(near(render->pixel(int(tr.x + tr.w - 2), int(tr.y + 2)), 0, 255, 0));
        EXPECT_TRUE(near(render->pixel(int(tr.x + tr.w + 2), int(tr.y + 2)), 0, 0, 0));
        EXPECT_TRUE(near(render->pixel(int(c.screen.x / 2), int(c.screen.y - 3)), 0, 0, 255));
    }
}

// A canvas inside a canvas fits its own reference resolution (here a panel that keeps its size on a
// portrait phone, where the outer 1280x720 layout shrinks), and stays in its place in the order.
TEST_F(RenderTest, NestedCanvasScalesItsSubtreeByItsOwnReference) {
    ASSERT_TRUE(loadText(R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera", "backgroundColor": [0, 0, 0]}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Under", "components": [
          {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
           "sizeDelta": [100, 100]},
          {"type": "UIImage", "color": [1, 0, 0]}, {"type": "UIButton"}]},
        {"name": "Inner", "components": [{"type": "Canvas", "referenceResolution": [640, 720]}], "children": [
          {"name": "Panel", "components": [
            {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
             "sizeDelta": [600, 100]},
            {"type": "UIImage", "color": [0, 1, 0]}, {"type": "UIButton"}]}]},
        {"name": "Over", "components": [
          {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
           "sizeDelta": [40, 40], "anchoredPosition": [200, 0]},
          {"type": "UIImage", "color": [0, 0, 1]}, {"type": "UIButton"}]}]}]})"));
    struct Case {
        Vec2 screen;
        float outer, inner;
        ScreenRect panel;
    };
    const Case cases[] = {
        {{1280, 720}, 1, 1, {340, 620, 600, 100}},
        {{720, 1280}, 1, 1.125f, {22.5f, 1167.5f, 675, 112.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        engine->setScreenSize(c.screen);
        frame();
        EXPECT_FLOAT_EQ(get<Canvas>("Canvas")->scaleFactor(), c.outer);
        EXPECT_FLOAT_EQ(get<Canvas>("Canvas/Inner")->scaleFactor(), c.inner);
        ScreenRect r = get<RectTransform>("Inner/Panel")->screenRect();
        EXPECT_NEAR(r.x, c.panel.x, 0.01);
        EXPECT_NEAR(r.y, c.panel.y, 0.01);
        EXPECT_NEAR(r.w, c.panel.w, 0.01);
        EXPECT_NEAR(r.h, c.panel.h, 0.01);
        // Drawn over the earlier sibling, under the later one; presses follow the same order.
        const int round = int(&c - cases) + 1;
        Vec2 mid = {c.screen.x / 2, c.screen.y - 5};
        EXPECT_TRUE(near(render->pixel(int(mid.x), int(mid.y)), 0, 255, 0));
        click(mid);
        EXPECT_EQ(get<UIButton>("Inner/Panel")->clickCount(), round);
        EXPECT_EQ(get<UIButton>("Canvas/Under")->clickCount(), 0);
        Vec2 over = {c.screen.x / 2 + 200 * c.outer, c.screen.y - 5};
        EXPECT_TRUE(near(render->pixel(int(over.x), int(over.y)), 0, 0, 255));
        click(over);
        EXPECT_EQ(get<UIButton>("Canvas/Over")->clickCount(), round);
        EXPECT_EQ(get<UIButton>("Inner/Panel")->clickCount(), round);
    }
}

TEST_F(RenderTest, FocusLossPausesAndShowsIt) {
    ASSERT_TRUE(load("ui"));
    frames(2);
    Rgba8 lit = render->pixel(100, 600);
    double t = engine->scene()->time();
    auto send = [&](Uint32 type, Uint8 windowEvent) {
        SDL_Event e{};
        e.type = type;
        e.window.event = windowEvent;
        for (auto& l : engine->input().eventListeners)
            l(e);
    };
    struct Case {
        const char* what;
        Uint32 type;
        Uint8 pause, resume;
    };
    const Case cases[] = {
        {"focus", SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
        {"minimised", SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_FOCUS_GAINED},
        {"background", SDL_APP_WILLENTERBACKGROUND, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        send(c.type, c.pause);
        EXPECT_TRUE(engine->paused());
        frames(5);
        EXPECT_EQ(engine->scene()->time(), t);
        Rgba8 dim = render->pixel(100, 600);
        EXPECT_LT(dim.r + dim.g + dim.b, (lit.r + lit.g + lit.b) / 2);
        // A click while paused is nobody's.
        click(kPlay);
        EXPECT_EQ(hub().count("Hit"), 0);
        send(c.type == SDL_WINDOWEVENT ? SDL_WINDOWEVENT : SDL_APP_DIDENTERFOREGROUND, c.resume);
        EXPECT_FALSE(engine->paused());
        frame();
        t = engine->scene()->time();
        EXPECT_TRUE(near(render->pixel(100, 600), lit.r, lit.g, lit.b, 1));
    }
    // A pause that someone else made is not undone by focus coming back.
    engine->setPaused(true);
    send(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST);
    send(SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED);
    EXPECT_TRUE(engine->paused());
}

TEST_F(RenderTest, UiIsLaidOutWhenItChangesNotEveryFrame) {
    ASSERT_TRUE(load("ui"));
    frame();
    UiLayout& layout = UiLayout::of(*engine->scene());
    auto* glyph = get<RectTransform>("Canvas/Icon/Glyph");
    const ScreenRect before = glyph->screenRect();
    uint64_t n = layout.layouts();
    // Idle frames, drawn and hovered over the UI, lay nothing out.
    engine->input().setPointer(kPlay);
    frames(10);
    EXPECT_EQ(layout.layouts(), n);

    struct Case {
        const char* what;
        std::function<void()> change;
    };
    const Case cases[] = {
        {"a RectTransform field",
         [&] {
             glyph->anchoredPosition = {-40, 0};
         }},
        {"a scale",
         [&] {
             find("Canvas/Icon")->setLocalScale({2, 2, 1});
         }},
        {"an active flag", [&] { find("Canvas/Off")->setActive(true); }},
        {"a component switched off", [&] { get<UIButton>("Canvas/Play")->setEnabled(false); }},
        {"a raycast flag", [&] { get<UIImage>("Canvas/Sheet")->raycastTarget = false; }},
        {"an object moved under another", [&] { find("Canvas/Sheet")->setParent(find("Canvas/Icon")); }},
        {"an image added",
         [&] {
             GameObject* o = engine->scene()->createObject("New");
             o->setParent(find("Canvas"));
             o->addComponent<RectTransform>();
             o->addComponent<UIImage>();
         }},
        {"the window size",
         [&] {
             engine->setScreenSize({1920, 1080});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        frame();
        EXPECT_EQ(layout.layouts(), n + 1);
        n = layout.layouts();
        frames(3);
        EXPECT_EQ(layout.layouts(), n);
    }
    // What the changes did shows: the glyph grew with its parent and the window.
    EXPECT_GT(glyph->screenRect().w, before.w * 2);
    EXPECT_NE(find("Canvas/Icon/Sheet"), nullptr);
}
