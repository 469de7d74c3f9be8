// The main menu and its settings screen on every shape the play screen's layout test walks, at every
// UI size and in every language: the controls are finger-sized, on screen, apart and their texts fit
// (the shared frame check); the backdrop covers the view; the title, the waving figure and the props
// lie wholly on screen and clear of every control; the save notice, when shown, covers nothing; and
// the open settings panel leaves the gear uncovered or brings its own close. One engine walks them all.
#include <string>

#include "LayoutCheck.h"
#include "PlayFixture.h"
#include "base/SettingsKeys.h"
#include "menu/SettingsScreen.h"
#include "menu/Translated.h"
#include "platform/engine/Camera.h"
#include "platform/engine/TextTable.h"
#include "platform/render/RectTransform.h"
#include "platform/render/SpriteRaster.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/UIText.h"

using namespace stickbox;
using namespace stickbox::test;
using namespace stickbox::test::layout;

namespace {

sb::ScreenRect rectOf(sb::GameObject* o) {
    auto* rt = o ? o->getComponent<sb::RectTransform>() : nullptr;
    return rt ? rt->screenRect() : sb::ScreenRect{};
}

// Where a world picture is drawn, in screen pixels (its pivot is its centre).
sb::ScreenRect drawnRect(sb::GameObject* o, sb::Camera& cam) {
    auto* sr = o->getComponent<sb::SpriteRenderer>();
    if (!sr || !sr->sprite || !sb::measureSprite(*sr->sprite)) return {};
    const sb::Vec2 size = sr->sprite->worldSize(), scale = o->lossyScale(), at = o->position().xy();
    const sb::Vec2 lo = cam.worldToScreen({at.x - size.x * scale.x * 0.5f, at.y + size.y * scale.y * 0.5f});
    const sb::Vec2 hi = cam.worldToScreen({at.x + size.x * scale.x * 0.5f, at.y - size.y * scale.y * 0.5f});
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool inside(const sb::ScreenRect& r, sb::Vec2 screen) {
    return r.x >= -0.5f && r.y >= -0.5f && r.x + r.w <= screen.x + 0.5f && r.y + r.h <= screen.y + 0.5f;
}

} // namespace

TEST(MenuLayout, EveryShapeSizeAndLanguageWithTheSettingsClosedAndOpen) {
    PlayScene p;
    sb::TestGame& game = p.game;
    ASSERT_TRUE(game.loadScene(0));
    game.frames(1);
    sb::Engine& engine = game.engine();
    SettingsScreen* settings = game.find("SettingsButton")->getComponent<SettingsScreen>();
    sb::GameObject* notice = game.scene().findByPath("Canvas/SaveNotice", false);
    sb::Camera* cam = p.camera();
    ASSERT_TRUE(settings && notice && cam);
    sb::GameObject* backdrop = game.find("Backdrop");
    std::vector<sb::GameObject*> art{game.find("Figure"), game.find("PropsLeft"), game.find("PropsRight")};
    for (sb::GameObject* o : art)
        ASSERT_NE(o, nullptr);
    const char* controls[] = {"PlayButton", "SettingsButton", "ModeButton"};
    // The frames are drawn for their texts: the world pictures (their places come from their
    // transforms) would cost the software renderer most of each frame.
    for (sb::GameObject* o : game.scene().allObjects())
        if (auto* sr = o->getComponent<sb::SpriteRenderer>()) sr->setEnabled(false);

    for (const Shape& shape : kShapes)
        for (float ui : kUiSizes)
            // Every language at the largest UI size, where texts have the least room.
            for (int lang = 0; lang < (ui > 1.2f ? engine.texts().count() : 1); ++lang) {
                engine.setScreenSize(shape.px);
                engine.setDpi(shape.dpi);
                engine.setUiScale(ui);
                engine.chooseLanguage(lang);
                for (sb::GameObject* o : game.scene().allObjects())
                    for (Translated* t : o->getComponents<Translated>())
                        t->apply();
                const std::string base = std::string(shape.name) + " ui " + std::to_string(int(ui * 100)) +
                                         " lang " + std::to_string(lang);
                game.frames(2);
                checkLayout(game, shape, base + " menu", false);

                // The backdrop covers the view; the art is on screen and clear of the controls.
                const sb::ScreenRect bg = drawnRect(backdrop, *cam);
                EXPECT_TRUE(bg.x <= 0.5f && bg.y <= 0.5f && bg.x + bg.w >= shape.px.x - 0.5f &&
                            bg.y + bg.h >= shape.px.y - 0.5f)
                    << base << ": the backdrop leaves a band";
                std::vector<std::pair<std::string, sb::ScreenRect>> taken{
                    {"Title", rectOf(game.find("Title"))}};
                for (const char* c : controls)
                    taken.push_back({c, rectOf(game.find(c))});
                for (size_t i = 1; i < taken.size(); ++i)
                    EXPECT_FALSE(overlaps(taken[0].second, taken[i].second))
                        << base << ": the title overlaps " << taken[i].first;
                EXPECT_TRUE(inside(taken[0].second, shape.px)) << base << ": the title is cut off";
                EXPECT_GE(taken[0].second.h, 0.08f * std::min(shape.px.x, shape.px.y))
                    << base << ": the title is too small to read";
                // The pictures keep off the title's letters, which leave 66 of its 900 pixels free
                // at each side.
                auto pictureTaken = taken;
                pictureTaken[0].second.x += pictureTaken[0].second.w * 66 / 900;
                pictureTaken[0].second.w *= 1 - 2 * 66.0f / 900;
                for (sb::GameObject* o : art) {
                    const sb::ScreenRect r = drawnRect(o, *cam);
                    if (r.w <= 0.5f) continue; // put away where there is no room
                    EXPECT_TRUE(inside(r, shape.px)) << base << ": " << o->name() << " is cut off";
                    for (auto& [name, t] : pictureTaken)
                        EXPECT_FALSE(overlaps(r, t)) << base << ": " << o->name() << " lies over " << name;
                }
                const sb::ScreenRect fig = drawnRect(art[0], *cam);
                EXPECT_GE(fig.h, 0.25f * std::min(shape.px.x, shape.px.y)) << base << ": the figure is tiny";

                // The notice shown when progress cannot be saved covers no control.
                // The longer of its two sentences, in the run's language, as the game shows them.
                const std::string saved(engine.text("noticeNotSaved")),
                    saving(engine.text("noticeNotSaving"));
                notice->getComponent<sb::UIText>()->setText(saved.size() > saving.size() ? saved : saving);
                notice->setActive(true);
                game.frames(1);
                checkLayout(game, shape, base + " save notice");
                for (auto& [name, t] : taken)
                    EXPECT_FALSE(overlaps(rectOf(notice), t)) << base << ": the save notice covers " << name;
                for (sb::GameObject* o : art)
                    EXPECT_FALSE(overlaps(drawnRect(o, *cam), rectOf(notice)))
                        << base << ": the save notice covers " << o->name();

                notice->setActive(false);

                settings->OnClickSettings();
                game.frames(2);
                checkLayout(game, shape, base + " settings");
                sb::GameObject* panel = game.find("SettingsPanel");
                ASSERT_NE(panel, nullptr) << base;
                const sb::ScreenRect pr = rectOf(panel);
                EXPECT_TRUE(inside(pr, shape.px)) << base << ": the settings panel is cut off";
                // The gear stays uncovered, or the panel has its own close (the veil beneath it
                // closes it on a press off the panel, the gear's place among them).
                const sb::ScreenRect close = rectOf(game.find("SettingsPanel/Close"));
                if (overlaps(pr, rectOf(game.find("SettingsButton")))) {
                    EXPECT_GT(close.w, 0) << base << ": the panel covers the gear and has no close";
                }
                settings->OnClickSettings();
                game.frames(1);
                ASSERT_EQ(game.find("SettingsPanel"), nullptr) << base;
            }
}

// Presses with the settings open: on a row they change it; off the panel (the gear's place, the
// sound switch's place) they close it, as the panel's own close does. Where the panel must cover the
// corner buttons (a small phone on its side), its close is the way out.
TEST(MenuLayout, APressOffTheOpenPanelClosesItAndOneOnARowChangesIt) {
    struct Case {
        sb::Vec2 px;
        float dpi;
        std::vector<const char*> closers;
    };
    const Case cases[] = {{{720, 1280}, 320, {"SettingsButton", "ModeButton", "SettingsPanel/Close"}},
                          {{1280, 720}, 96, {"SettingsButton", "ModeButton", "SettingsPanel/Close"}},
                          {{1136, 640}, 326, {"SettingsPanel/Close"}}};
    for (const Case& c : cases) {
        PlayScene p;
        sb::TestGame& game = p.game;
        game.engine().setScreenSize(c.px);
        game.engine().setDpi(c.dpi);
        ASSERT_TRUE(game.loadScene(0));
        game.frames(1);
        const std::string shape = std::to_string(int(c.px.x)) + "x" + std::to_string(int(c.px.y));
        for (const char* off : c.closers) {
            ASSERT_TRUE(game.click("SettingsButton")) << shape;
            ASSERT_NE(game.find("SettingsPanel"), nullptr) << shape;
            const int mode = game.settings().getInt("mode", 0);
            ASSERT_TRUE(game.click("SettingsPanel/Blood")) << shape;
            EXPECT_FALSE(bloodOn(game.engine())) << shape;
            ASSERT_TRUE(game.click("SettingsPanel/Blood")) << shape;
            EXPECT_TRUE(bloodOn(game.engine())) << shape;
            ASSERT_TRUE(game.click(off)) << shape << " " << off;
            EXPECT_EQ(game.find("SettingsPanel"), nullptr) << shape << ": a press on " << off;
            EXPECT_EQ(game.settings().getInt("mode", 0), mode) << shape << ": " << off << " muted";
        }
    }
}

// The installed web app's first screen on a phone with a notch and a home bar (390x844 CSS pixels
// at ratio 3, insets 47 and 34 CSS pixels), upright and on its side: every control of the menu and
// of the open settings stays out of the insets.
TEST(MenuLayout, ControlsKeepOutOfTheSafeAreaInsets) {
    struct Case {
        sb::Vec2 px;
        sb::Engine::Insets insets;
    };
    const Case cases[] = {{{1170, 2532}, {141, 0, 102, 0}}, {{2532, 1170}, {0, 141, 63, 141}}};
    for (const Case& c : cases)
        for (float ui : kUiSizes) {
            PlayScene p;
            sb::TestGame& game = p.game;
            game.engine().setScreenSize(c.px);
            game.engine().setDpi(480);
            game.engine().setUiScale(ui);
            game.engine().setSafeArea(c.insets);
            ASSERT_TRUE(game.loadScene(0));
            game.frames(1);
            const std::string where = std::to_string(int(c.px.x)) + "x" + std::to_string(int(c.px.y)) +
                                      " ui " + std::to_string(int(ui * 100));
            for (bool open : {false, true}) {
                if (open) {
                    ASSERT_TRUE(game.click("SettingsButton")) << where;
                }
                game.frames(1);
                for (const sb::UiHit& h : sb::UiLayout::of(game.scene()).hits()) {
                    if (!h.button || !h.button->isActiveAndEnabled()) continue;
                    if (h.rect.w >= c.px.x - 1 && h.rect.h >= c.px.y - 1) continue; // the veil
                    const std::string name =
                        where + (open ? " settings: " : " menu: ") + h.button->gameObject().path();
                    EXPECT_GE(h.rect.y, c.insets.top - 0.5f) << name << " is under the notch";
                    EXPECT_LE(h.rect.y + h.rect.h, c.px.y - c.insets.bottom + 0.5f)
                        << name << " is on the home bar";
                    EXPECT_GE(h.rect.x, c.insets.left - 0.5f) << name << " is under the left inset";
                    EXPECT_LE(h.rect.x + h.rect.w, c.px.x - c.insets.right + 0.5f)
                        << name << " is under the right inset";
                }
            }
        }
}
