// The newcomer's tips in the real play scene: the first-run tour (drag, punch, gift, shop), each
// tip gone once done, skippable and never shown after a restart; the tip over a first explosive of
// each kind and the pulse round its button until first used. Tips never cover a control and never
// take a press meant for what lies beneath.
#include "PlayFixture.h"
#include "manipulation/StickPress.h"
#include "platform/engine/SceneLoader.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/RectTransform.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIText.h"
#include "progression/Tips.h"

using namespace stickbox;
using namespace stickbox::test;

namespace {

Tips* tips(PlayScene& p) {
    return p.game.find("Canvas")->getComponent<Tips>();
}

sb::GameObject* tipPanel(PlayScene& p) {
    return p.game.scene().findByPath("Canvas/Tip", false);
}

bool overlaps(const sb::ScreenRect& a, const sb::ScreenRect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

/// The names of the active buttons that a shown tip bubble covers (its own skip button aside).
std::vector<std::string> coveredButtons(PlayScene& p) {
    std::vector<std::string> out;
    for (const char* name : {"Canvas/Tip", "Canvas/ItemTip"}) {
        sb::GameObject* panel = p.game.scene().findByPath(name, false);
        if (!panel || !panel->activeInHierarchy()) continue;
        const sb::ScreenRect r = panel->getComponent<sb::RectTransform>()->screenRect();
        for (sb::GameObject* o : p.game.scene().allObjects()) {
            auto* b = o->getComponent<sb::UIButton>();
            auto* rt = o->getComponent<sb::RectTransform>();
            if (!b || !rt || !o->activeInHierarchy() || !b->enabled() || o->parent() == panel) continue;
            if (overlaps(r, rt->screenRect())) out.push_back(std::string(name) + " covers " + o->path());
        }
    }
    return out;
}

/// Runs `seconds` a frame at a time, failing on any frame where a tip covers a button.
void runChecking(PlayScene& p, float seconds) {
    for (int f = 0; f < int(seconds * 60); ++f) {
        p.game.frames(1);
        auto covered = coveredButtons(p);
        ASSERT_TRUE(covered.empty()) << covered.front();
    }
}

void dragFigure(PlayScene& p) {
    sb::Vec2 at = p.part(1)->position().xy();
    p.game.pointerDownWorld(at);
    for (int i = 0; i < 30; ++i) {
        at = at + sb::Vec2{0.08f, 0.03f};
        p.game.pointerMoveWorld(at);
        p.game.frames(1);
    }
    p.game.pointerUpWorld(at);
    p.game.seconds(1.5f);
}

void killAndCollect(PlayScene& p) {
    for (int i = 0; i < 60 && !p.stick()->death; ++i) {
        p.stick()->minusHealth(30, false);
        p.game.seconds(0.25f);
    }
    ASSERT_TRUE(p.stick()->death);
    p.game.seconds(0.6f); // the panel's "go"
}

} // namespace

TEST(FirstRunTips, LeadThroughTheLoopEachGoneWhenDoneAndNeverAfterARestart) {
    TempSettingsFile file;
    {
        PlayScene p(gameOptions(3, file.path()));
        ASSERT_TRUE(p.start());
        runChecking(p, 0.5f);
        EXPECT_TRUE(tips(p)->tour);
        EXPECT_EQ(tips(p)->shown, "drag");
        ASSERT_TRUE(tipPanel(p)->activeSelf());
        EXPECT_EQ(p.game.find("Canvas/Tip/Text")->getComponent<sb::UIText>()->text,
                  "Drag the figure to throw it");

        dragFigure(p);
        EXPECT_EQ(tips(p)->shown, "punch");
        p.tapPart(1);
        runChecking(p, 0.5f);
        EXPECT_EQ(tips(p)->shown, "") << "nothing more to say until the figure dies";
        EXPECT_FALSE(tipPanel(p)->activeSelf());

        killAndCollect(p);
        runChecking(p, 0.2f);
        EXPECT_EQ(tips(p)->shown, "gift");
        ASSERT_TRUE(p.game.click("GiftPanel/Next"));
        runChecking(p, 1.0f);
        EXPECT_EQ(tips(p)->shown, "shop");
        // Buying anything ends the tour.
        p.display()->addCash(500);
        ASSERT_TRUE(p.game.click("Page1/slotRevolver/Lock"));
        runChecking(p, 0.2f);
        EXPECT_EQ(tips(p)->shown, "");
        EXPECT_FALSE(tips(p)->tour);
        EXPECT_EQ(p.game.settings().getInt(Tips::kFirstRunKey, 0), 1);
    }
    // The next start explains nothing, whatever happens.
    PlayScene p(gameOptions(3, file.path()));
    ASSERT_TRUE(p.start());
    EXPECT_FALSE(tips(p)->tour);
    p.game.seconds(1);
    EXPECT_FALSE(tipPanel(p)->activeSelf());
    killAndCollect(p);
    p.game.seconds(0.2f);
    EXPECT_FALSE(tipPanel(p)->activeSelf());
}

TEST(FirstRunTips, SkipEndsThemAndTheyTakeNoPressMeantForWhatLiesBeneath) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    p.game.frames(2);
    ASSERT_TRUE(tipPanel(p)->activeSelf());
    // A press on the bubble itself (not its skip button) reaches the world beneath: an item put
    // there is picked up.
    const sb::ScreenRect r = tipPanel(p)->getComponent<sb::RectTransform>()->screenRect();
    const sb::Vec2 spot{r.x + r.w * 0.25f, r.y + r.h * 0.3f};
    const sb::Vec2 world = p.camera()->screenToWorld({spot.x, spot.y, 0}).xy();
    std::vector<sb::AssetProblem> problems;
    sb::GameObject* ball = p.game.scene().instantiate(*p.game.engine().prefabs().get("BowlingBall", problems),
                                                      {world.x, world.y, 0});
    ball->setActive(true);
    ball->getComponent<sb::Rigidbody2D>()->setGravityScale(0);
    p.game.frames(1);
    p.game.pointerDown(spot);
    p.game.frames(2);
    EXPECT_EQ(p.display()->pressedInst.get(), ball) << "the press went through the bubble";
    p.game.pointerUp(spot);
    p.game.frames(1);

    ASSERT_TRUE(p.game.click("Tip/Skip"));
    p.game.frames(1);
    EXPECT_FALSE(tips(p)->tour);
    EXPECT_FALSE(tipPanel(p)->activeSelf());
    killAndCollect(p);
    EXPECT_FALSE(tipPanel(p)->activeSelf()) << "no gift tip after a skip";
}

// The first grenade spawned shows its tip; pressed, the tip goes and its button pulses until its
// first use. Both are remembered: the next grenade and its button say nothing.
TEST(ExplosiveTips, FirstOfAKindShowsItsTipAndItsButtonPulsesUntilFirstUsed) {
    TempSettingsFile file;
    {
        sb::Settings before(file.path());
        before.setInt("slotGranata", 1);
        before.setInt(Tips::kFirstRunKey, 1); // no first-run tour in the way
    }
    PlayScene p(gameOptions(5, file.path()));
    ASSERT_TRUE(p.start());
    ASSERT_TRUE(p.game.click("Tabs/Tab3"));
    ASSERT_TRUE(p.game.click("Page3/slotGranata"));
    ASSERT_TRUE(p.game.click("Inventory/Toggle"));
    runChecking(p, 1.0f);
    EXPECT_EQ(tips(p)->itemShown, "granata");
    sb::GameObject* itemTip = p.game.scene().findByPath("Canvas/ItemTip", false);
    ASSERT_TRUE(itemTip->activeSelf());
    EXPECT_EQ(p.game.find("Canvas/ItemTip/Text")->getComponent<sb::UIText>()->text,
              "Tap it, then press its button to set it off");
    EXPECT_EQ(p.game.settings().getInt("tip.granata", 0), 1);

    sb::GameObject* grenade = p.display()->globalList.back().get();
    ASSERT_EQ(grenade->name(), "granata(Clone)");
    p.game.tapWorld(grenade->position().xy(), 1);
    p.game.frames(1);
    EXPECT_FALSE(itemTip->activeSelf()) << "tapped: the tip has done its work";
    sb::GameObject* button = p.game.scene().findByPath("Canvas/AttackGranata", false);
    ASSERT_TRUE(button->activeSelf());
    sb::GameObject* ring = button->findChild("Pulse");
    const float s0 = ring->localScale().x;
    runChecking(p, 0.3f);
    EXPECT_TRUE(ring->activeSelf()) << "the button draws the eye";
    EXPECT_NE(ring->localScale().x, s0) << "it pulses";

    ASSERT_TRUE(p.game.click("AttackGranata"));
    p.game.frames(1);
    EXPECT_FALSE(ring->activeSelf());
    EXPECT_EQ(p.game.settings().getInt("tip.granataButton", 0), 1);
    p.game.seconds(1);

    // A second grenade: no tip, and its button shows without the ring.
    ASSERT_TRUE(p.game.click("Inventory/Toggle"));
    ASSERT_TRUE(p.game.click("Page3/slotGranata"));
    ASSERT_TRUE(p.game.click("Inventory/Toggle"));
    p.game.seconds(1);
    EXPECT_EQ(tips(p)->itemShown, "");
    EXPECT_FALSE(itemTip->activeSelf());
    p.game.tapWorld(p.display()->globalList.back()->position().xy(), 1);
    p.game.frames(2);
    EXPECT_TRUE(button->activeSelf());
    EXPECT_FALSE(ring->activeSelf());
}
