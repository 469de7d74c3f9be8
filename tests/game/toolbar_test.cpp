// The toolbar and the inventory through the play scene: zoom, pan mode, the panel's toggle, the
// seven tabs, spawning from free and locked slots, delete all and recall.
#include <algorithm>
#include <cmath>

#include "InventoryFixture.h"
#include "base/SettingsKeys.h"
#include "core/CameraButton.h"
#include "core/Recall.h"
#include "platform/engine/TextTable.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Animator.h"
#include "platform/render/RectTransform.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIText.h"

using namespace stickbox;
using namespace stickbox::test;

TEST(Toolbar, ZoomClicksSetTheTargetAndTheRunEndsThere) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    Display* d = p.display();
    const float start = p.camera()->orthographicSize;

    ASSERT_TRUE(p.game.click("Toolbar/ZoomIn"));
    EXPECT_TRUE(d->zoomIn);
    EXPECT_FLOAT_EQ(d->orthSize, start - 1.3f);
    // A second click during the run moves the target further in, from the size at that moment.
    // (The click's own frames step the camera once more before the handler reads it.)
    float now = p.camera()->orthographicSize;
    ASSERT_TRUE(p.game.click("Toolbar/ZoomIn"));
    EXPECT_NEAR(d->orthSize, now - 0.075f - 1.3f, 1e-4f);
    p.game.seconds(2);
    EXPECT_FALSE(d->zoomIn);
    EXPECT_NEAR(p.camera()->orthographicSize, now - 1.375f, 0.076f) << "the run ends at its target";
    ASSERT_TRUE(p.game.click("Toolbar/ZoomIn"));
    EXPECT_LT(d->orthSize, 3.0f);
    p.game.seconds(2);
    EXPECT_FALSE(d->zoomIn);
    // Bounded by 3: at most one step below it.
    EXPECT_LE(p.camera()->orthographicSize, 3.0f);
    EXPECT_GT(p.camera()->orthographicSize, 3.0f - 0.075f - 1e-4f);

    ASSERT_TRUE(p.game.click("Toolbar/ZoomOut"));
    EXPECT_TRUE(d->zoomOut);
    float target = d->orthSize;
    p.game.seconds(2);
    EXPECT_FALSE(d->zoomOut);
    EXPECT_GE(p.camera()->orthographicSize, target);
    EXPECT_LT(p.camera()->orthographicSize, target + 0.075f + 1e-4f);
}

TEST(Toolbar, ZoomOutDuringAZoomInRunTakesOverAfterIt) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    Display* d = p.display();
    ASSERT_TRUE(p.game.click("Toolbar/ZoomIn"));
    d->zoomOut = false;
    // Call the handler straight away, between frames, to see the frame that follows.
    auto* zoomOut = p.game.find("Toolbar/ZoomOut")->getComponent<CameraButton>();
    float before = p.camera()->orthographicSize;
    zoomOut->onZoomOutClick();
    EXPECT_TRUE(d->zoomIn) << "neither handler clears the other flag";
    EXPECT_TRUE(d->zoomOut);
    EXPECT_FLOAT_EQ(d->orthSize, before + 1.3f);
    p.game.frames(1);
    EXPECT_FALSE(d->zoomIn) << "below its target now: the zoom-in run ends";
    EXPECT_FLOAT_EQ(p.camera()->orthographicSize, before) << "without a step";
    p.game.frames(1);
    EXPECT_FLOAT_EQ(p.camera()->orthographicSize, before + 0.075f);
}

TEST(Toolbar, PanModeButtonSwitchesTheFlagAndItsSprite) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    Display* d = p.display();
    auto* image = p.game.find("Toolbar/Move")->getComponent<sb::UIImage>();
    auto* button = p.game.find("Toolbar/Move")->getComponent<CameraButton>();
    ASSERT_EQ(button->moveSprites.size(), 2u);

    ASSERT_TRUE(p.game.click("Toolbar/Move"));
    EXPECT_TRUE(d->move);
    EXPECT_EQ(image->sprite, button->moveSprites[1]);
    EXPECT_EQ(button->camera.get(), p.camera());
    ASSERT_TRUE(p.game.click("Toolbar/Move"));
    EXPECT_FALSE(d->move);
    EXPECT_EQ(image->sprite, button->moveSprites[0]);
}

TEST(Inventory, ToggleHidesAndShowsThePanelAndMirrorsItself) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    sb::GameObject* panel = p.game.find("Canvas/Inventory");
    sb::GameObject* toggle = p.game.find("Inventory/Toggle");
    auto* anim = panel->getComponent<sb::Animator>();
    auto* rect = panel->getComponent<sb::RectTransform>();
    auto* cb = toggle->getComponent<CameraButton>();
    ASSERT_TRUE(cb->panelShown());
    EXPECT_LT(toggle->localScale().y, 0) << "shown: the toggle starts mirrored";
    const float shownY = rect->anchoredPosition.y;

    // Hide: no ads on this platform, so the banner calls do nothing and the panel still goes.
    ASSERT_TRUE(p.game.click("Inventory/Toggle"));
    EXPECT_EQ(anim->currentClip(), "fadeOut");
    EXPECT_FALSE(cb->panelShown());
    EXPECT_GT(toggle->localScale().y, 0);
    EXPECT_EQ(toggle->localScale().z, 0);
    p.game.seconds(0.5f);
    EXPECT_GT(rect->anchoredPosition.y, shownY + 300) << "slid up past the screen's edge";
    EXPECT_FALSE(p.game.find("Inventory/Tabs"));
    EXPECT_TRUE(p.game.find("Inventory/Toggle")) << "the toggle stays reachable";

    ASSERT_TRUE(p.game.click("Inventory/Toggle"));
    EXPECT_EQ(anim->currentClip(), "fadeIn");
    EXPECT_TRUE(cb->panelShown());
    EXPECT_LT(toggle->localScale().y, 0);
    EXPECT_EQ(toggle->localScale().z, 0);
    EXPECT_FLOAT_EQ(std::fabs(toggle->localScale().y), 1);
    p.game.seconds(0.5f);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, shownY);
    EXPECT_TRUE(p.game.find("Inventory/Tabs"));
}

TEST(Inventory, EachTabShowsOnlyItsPage) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    Display* d = p.display();
    sb::ObjectRef lists[7] = {d->invList[0], d->invList[1], d->invList[2], d->invList[3],
                              d->invList[4], d->invList[5], d->invList[6]};
    for (int n = 1; n <= 7; ++n) {
        ASSERT_EQ(lists[n - 1].get(), page(p, n)) << "invList" << n;
        EXPECT_EQ(page(p, n)->activeSelf(), n == 1) << "page 1 shows when play begins";
    }
    // Every tab in turn, then the shown tab again: it stays shown.
    for (int n : {3, 1, 7, 2, 6, 4, 5, 5}) {
        ASSERT_TRUE(p.game.click("Tabs/Tab" + std::to_string(n))) << n;
        for (int k = 1; k <= 7; ++k)
            EXPECT_EQ(page(p, k)->activeSelf(), k == n) << "after tab " << n << ", page " << k;
    }
}

TEST(Inventory, TabsDoNothingWhileTheInventoryIsDisabled) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    p.display()->inventoryIsEnabled = false;
    ASSERT_TRUE(p.game.click("Tabs/Tab4"));
    EXPECT_TRUE(page(p, 1)->activeSelf());
    EXPECT_FALSE(page(p, 4)->activeSelf());
}

TEST(Inventory, TheToolbarGateKeepsAdReadyWithoutALoadedAd) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    p.display()->adPacing.ready = true;
    ASSERT_TRUE(p.game.click("Tabs/Tab2"));
    ASSERT_TRUE(p.game.click("Toolbar/DeleteAll"));
    EXPECT_TRUE(p.display()->adPacing.ready) << "no interstitial loaded: the next click tries again";
}

TEST(Spawning, FreeSlotSpawnsAtTheOriginEachTapAndLockedSlotWaitsForItsKey) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    Display* d = p.display();
    sb::GameObject* item = standInItem(p);
    ASSERT_TRUE(makeSlot(p, "slotPistol", item, 1));
    ASSERT_TRUE(makeSlot(p, "slotRevolver", item, 0));

    // The camera looks elsewhere: items still appear at the world origin.
    p.camera()->gameObject().setPosition({6, 3, -10});
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(p.game.click("Page1/slotPistol"));
    auto spawned = clonesOf(p, item->name());
    ASSERT_EQ(spawned.size(), 3u);
    ASSERT_EQ(d->globalList.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(d->globalList[i].get(), spawned[i]);
        EXPECT_TRUE(spawned[i]->activeSelf()) << "spawned active from an inactive template";
        EXPECT_EQ(spawned[i]->position(), (sb::Vec3{0, 0, 0}));
    }

    ASSERT_TRUE(p.game.click("Page1/slotRevolver"));
    EXPECT_EQ(d->globalList.size(), 3u) << "locked: the tap does nothing";
    p.game.settings().setInt("slotRevolver", 1);
    ASSERT_TRUE(p.game.click("Page1/slotRevolver"));
    EXPECT_EQ(d->globalList.size(), 4u) << "a stored 1 unlocks even freeItem 0";
    // A stored value other than 1 locks even a free slot.
    p.game.settings().setInt("slotPistol", 0);
    ASSERT_TRUE(p.game.click("Page1/slotPistol"));
    EXPECT_EQ(d->globalList.size(), 4u);
}

TEST(Spawning, EveryPageShowsOnlyWhatItSells) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    // No empty or dimmed frames: every slot of every page shows an icon and takes a tap.
    for (int n = 1; n <= 7; ++n) {
        sb::GameObject* pg = page(p, n);
        ASSERT_TRUE(pg) << "page " << n;
        ASSERT_GT(pg->childCount(), 0) << "page " << n;
        for (int i = 0; i < pg->childCount(); ++i) {
            sb::GameObject* slot = pg->child(i);
            const std::string where = "page " + std::to_string(n) + " " + slot->name();
            auto* button = slot->getComponent<sb::UIButton>();
            if (!button) continue; // the page's own marks
            EXPECT_TRUE(slot->activeSelf()) << where;
            EXPECT_TRUE(button->interactable) << where;
            sb::GameObject* icon = slot->findChild("Icon");
            ASSERT_TRUE(icon) << where;
            EXPECT_TRUE(icon->activeSelf()) << where;
            EXPECT_TRUE(icon->getComponent<sb::UIImage>()->sprite) << where;
            if (auto* ci = slot->getComponent<CreateInstance>()) {
                EXPECT_TRUE(ci->realItem) << where;
            }
        }
    }
    // Page 3 sells the molotov and the four things a button sets off, nothing more.
    std::vector<std::string> names;
    for (int i = 0; i < page(p, 3)->childCount(); ++i)
        if (page(p, 3)->child(i)->getComponent<sb::UIButton>()) names.push_back(page(p, 3)->child(i)->name());
    EXPECT_EQ(names, (std::vector<std::string>{"slotMolotov", "slotKasikara", "slotGranata", "slotC4",
                                               "slotSmoke"}));
}

// Every slot names what it holds, in every language the game speaks: a row of the text table of
// its own (never the row's key), the same slot in two languages differently worded or alike.
TEST(Spawning, EverySlotNamesItsItemInEveryLanguage) {
    std::vector<std::string> english;
    for (int lang = 0, languages = 1; lang < languages; ++lang) {
        SCOPED_TRACE("language " + std::to_string(lang));
        PlayScene p;
        languages = p.game.engine().texts().count();
        p.game.engine().chooseLanguage(lang);
        ASSERT_TRUE(p.start());
        int slots = 0;
        for (int n = 1; n <= 7; ++n) {
            p.game.click("Tabs/Tab" + std::to_string(n));
            sb::GameObject* pg = page(p, n);
            for (int i = 0; i < pg->childCount(); ++i) {
                sb::GameObject* slot = pg->child(i);
                if (!slot->getComponent<sb::UIButton>()) continue;
                sb::GameObject* name = slot->findChild("Name");
                ASSERT_TRUE(name) << slot->name();
                const std::string shown = name->getComponent<sb::UIText>()->text;
                EXPECT_FALSE(shown.empty()) << slot->name();
                EXPECT_NE(shown, "name." + slot->name()) << "no row for " << slot->name();
                if (lang == 0) english.push_back(shown);
                ++slots;
            }
        }
        EXPECT_EQ(slots, 40) << "every item, armor and background";
    }
    // The names differ from one another.
    std::sort(english.begin(), english.end());
    EXPECT_EQ(std::adjacent_find(english.begin(), english.end()), english.end());
}

TEST(Spawning, DeleteAllRemovesOnlySpawnedItemsEvenAfterSomeWereGone) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    Display* d = p.display();
    sb::GameObject* item = standInItem(p);
    ASSERT_TRUE(makeSlot(p, "slotPistol", item, 1));
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(p.game.click("Page1/slotPistol"));
    ASSERT_EQ(d->globalList.size(), 4u);
    // The bin (or the item itself) removed two of them already.
    p.game.scene().destroy(d->globalList[1].get());
    p.game.scene().destroy(d->globalList[3].get());
    p.game.frames(1);
    sb::ObjectRef figure = p.figure();

    ASSERT_TRUE(p.game.click("Toolbar/DeleteAll"));
    EXPECT_TRUE(d->globalList.empty());
    p.game.frames(1);
    EXPECT_TRUE(clonesOf(p, item->name()).empty());
    EXPECT_TRUE(figure) << "the figure is not a spawned item";
    EXPECT_TRUE(p.game.find("Canvas/Inventory"));
    EXPECT_TRUE(item) << "the template stays";

    // With nothing left it still runs (and the next spawn starts a fresh list).
    ASSERT_TRUE(p.game.click("Toolbar/DeleteAll"));
    ASSERT_TRUE(p.game.click("Page1/slotPistol"));
    EXPECT_EQ(d->globalList.size(), 1u);
}

TEST(Recall, PutsTheSameFigureBackOnItsFeetAtRest) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    Display* d = p.display();
    sb::ObjectRef figure = p.figure();
    // Knock it about: throw every part sideways and let it tumble into a heap.
    for (sb::GameObject* part : figure->children())
        if (auto* rb = part->getComponent<sb::Rigidbody2D>()) {
            rb->setVelocity({9, 6});
            rb->setAngularVelocity(400);
        }
    p.game.seconds(0.4f);
    p.hitAndWait(30);
    const int health = p.stick()->health;

    // The handler between frames, to see the pose it sets before physics moves on.
    p.game.find("Toolbar/Recall")->getComponent<Recall>()->OnClickRecall();
    ASSERT_TRUE(figure) << "not destroyed and remade";
    EXPECT_EQ(p.figure(), figure.get());
    EXPECT_EQ(figure->position(), (sb::Vec3{0, -1.5f, 0}));
    const sb::GameObject* pose = d->stickCopy.get();
    for (int i = 0; i < figure->childCount(); ++i) {
        sb::GameObject* part = figure->child(i);
        sb::Vec3 want = pose->child(i)->localPosition();
        EXPECT_NEAR(part->localPosition().x, want.x, 1e-3) << part->name();
        EXPECT_NEAR(part->localPosition().y, want.y, 1e-3) << part->name();
        EXPECT_NEAR(std::remainder(part->eulerAngles().z - pose->child(i)->localEulerAngles().z, 360.0f), 0,
                    1e-2)
            << part->name();
        if (auto* rb = part->getComponent<sb::Rigidbody2D>()) {
            EXPECT_EQ(rb->velocity(), (sb::Vec2{0, 0})) << part->name();
            EXPECT_EQ(rb->angularVelocity(), 0) << part->name();
        }
    }
    EXPECT_EQ(p.stick()->health, health) << "no damage";
    EXPECT_EQ(d->plusGift, 0) << "no gift";
    EXPECT_FALSE(p.stick()->death);

    // It then stands on the floor as a fresh figure does; the button does the same.
    ASSERT_TRUE(p.game.click("Toolbar/Recall"));
    p.game.seconds(1);
    EXPECT_NEAR(figure->child(1)->position().x, 0, 0.3);
    EXPECT_GT(figure->child(0)->position().y, figure->child(1)->position().y) << "head above the body";
}
