// The shop through the play scene: lock overlays, purchases (one transaction each), armor and
// background buttons, and what a restart keeps.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "InventoryFixture.h"
#include "platform/app/App.h"
#include "platform/render/UIText.h"
#include "progression/SelectArmor.h"
#include "progression/SelectBG.h"
#include "progression/UnlockItem.h"

using namespace stickbox;
using namespace stickbox::test;
namespace fs = std::filesystem;

namespace {

// Writes the cash through a separate settings object. Call it before the game is built on the same
// file, so that the game starts with this amount.
void storeCash(const std::string& file, int cash) {
    sb::Settings s(file);
    s.setInt("cash", cash);
}

// A lock is reached by opening its tab and then looking under its button. The button's name is
// also the settings key that records the purchase.
struct Lock {
    int tab;
    const char* button;
};

// Passing false finds the overlay even when it is inactive, which is the state a purchase leaves
// it in; otherwise a bought lock could not be checked.
sb::GameObject* lockOf(PlayScene& p, const Lock& l) {
    return p.game.scene().findByPath(std::string(l.button) + "/Lock", false);
}

// The result of the lookup is used without a null check, so the lock's tab must have been opened
// first, as each test here does.
int priceOf(PlayScene& p, const Lock& l) {
    return lockOf(p, l)->getComponent<UnlockItem>()->getPrice();
}

// One lock of each shop page: an armor skin and a background.
const Lock kLocks[] = {{6, "armorSkin1"}, {7, "background2"}, {6, "armorSkin3"}};

} // namespace

TEST(Shop, EveryPageStartsWithAFreeButtonAndPricesRise) {
    PlayScene p;
    ASSERT_TRUE(p.start());
    for (int n : {6, 7}) {
        ASSERT_TRUE(p.game.click("Tabs/Tab" + std::to_string(n)));
        sb::GameObject* pg = page(p, n);
        ASSERT_GE(pg->childCount(), 3) << "page " << n << " has something to sell";
        EXPECT_FALSE(pg->child(0)->findChild("Lock")) << "the first button is free";
        int last = 0;
        for (int i = 1; i < pg->childCount(); ++i) {
            // The page also holds a tab marker among its children, which is not for sale and has
            // no lock.
            if (pg->child(i)->name() == "TabMark") continue;
            sb::GameObject* lock = pg->child(i)->findChild("Lock");
            ASSERT_TRUE(lock) << pg->child(i)->name();
            int price = lock->getComponent<UnlockItem>()->getPrice();
            // The comparison is strict, so two equal prices in a row fail as well as a falling
            // one.
            EXPECT_GT(price, last);
            EXPECT_GE(price, 50);
            EXPECT_LE(price, 1000);
            last = price;
        }
    }
}

TEST(Shop, CashEqualToThePriceBuysAndOneLessDoesNot) {
    for (const Lock& l : kLocks) {
        SCOPED_TRACE(l.button);
        // The amount missing from the price. With a price of 100 the first pass starts with 99 and
        // must be refused, and the second starts with 100 and must end with 0. Each pass has a new
        // settings file, so a purchase cannot carry over.
        for (int shortBy : {1, 0}) {
            TempSettingsFile file;
            int price;
            {
                // A throwaway game reads the price from the page itself, so the test keeps working
                // when prices change. It has to come first because the cash must be stored before
                // the real game starts.
                PlayScene probe(gameOptions(3));
                ASSERT_TRUE(probe.start());
                ASSERT_TRUE(probe.game.click("Tabs/Tab" + std::to_string(l.tab)));
                price = priceOf(probe, l);
            }
            storeCash(file.path(), price - shortBy);
            PlayScene p(gameOptions(3, file.path()));
            ASSERT_TRUE(p.start());
            ASSERT_TRUE(p.game.click("Tabs/Tab" + std::to_string(l.tab)));
            ASSERT_TRUE(p.game.click(std::string(l.button) + "/Lock"));
            // Opened from the file while the game is still running, so it sees only what the click
            // has already written to disk, not what a later shutdown would save.
            sb::Settings stored(file.path());
            if (shortBy) {
                EXPECT_EQ(p.display()->cash(), price - 1);
                EXPECT_TRUE(lockOf(p, l)->activeSelf());
                // A refused purchase must leave no key at all, not even one with the value 0.
                EXPECT_FALSE(stored.hasKey(l.button));
                EXPECT_EQ(stored.getInt("cash", -1), price - 1);
            } else {
                EXPECT_EQ(p.display()->cash(), 0);
                EXPECT_EQ(p.display()->cashText->text, "0");
                EXPECT_FALSE(lockOf(p, l)->activeSelf());
                EXPECT_EQ(stored.getInt(l.button, 0), 1);
                EXPECT_EQ(stored.getInt("cash", -1), 0);
            }
        }
    }
}

TEST(Shop, APurchaseSurvivesARestartAndTheButtonWorks) {
    TempSettingsFile file;
    storeCash(file.path(), 1000);
    int price;
    {
        PlayScene p(gameOptions(5, file.path()));
        ASSERT_TRUE(p.start());
        ASSERT_TRUE(p.game.click("Tabs/Tab6"));
        price = priceOf(p, kLocks[0]);
        ASSERT_TRUE(p.game.click("armorSkin1/Lock"));
        EXPECT_EQ(p.display()->cash(), 1000 - price);
    }
    // The first game has ended with its scope, so this one knows the purchase only from the file.
    PlayScene again(gameOptions(5, file.path()));
    ASSERT_TRUE(again.start());
    EXPECT_EQ(again.display()->cash(), 1000 - price);
    EXPECT_EQ(again.display()->cashText->text, std::to_string(1000 - price));
    ASSERT_TRUE(again.game.click("Tabs/Tab6"));
    EXPECT_FALSE(lockOf(again, kLocks[0])->activeSelf()) << "hidden as soon as the page shows";
    EXPECT_TRUE(lockOf(again, kLocks[2])->activeSelf()) << "other locks stay";
    ASSERT_TRUE(again.game.click("Page6/armorSkin1")) << "the button itself takes the tap now";
    EXPECT_EQ(again.game.settings().getInt("Armor", 0), 1);
    EXPECT_TRUE(again.part(1)->child(1)->activeSelf()) << "dressed at once";
}

TEST(Shop, ThePriceIsReadOnceWhenTheOverlayIsCreated) {
    TempSettingsFile file;
    storeCash(file.path(), 100);
    PlayScene p(gameOptions(5, file.path()));
    ASSERT_TRUE(p.start());
    ASSERT_TRUE(p.game.click("Tabs/Tab6"));
    ASSERT_EQ(priceOf(p, kLocks[0]), 100);
    // The label now says 5, but the overlay took its price of 100 when it was created. Paying that
    // leaves 0; reading the label again at the click would leave 95.
    lockOf(p, kLocks[0])->child(UnlockItem::priceChild)->getComponent<sb::UIText>()->setText("5");
    ASSERT_TRUE(p.game.click("armorSkin1/Lock"));
    EXPECT_EQ(p.display()->cash(), 0);
}

TEST(Shop, PriceTextsAreWholeNumbersInDecimalDigits) {
    struct Case {
        const char* text;
        // Empty when the text is not a valid price, which keeps a rejected text apart from a real
        // price of 0.
        std::optional<int> price;
    };
    // Leading zeros are accepted, so 007 is 7, but signs, spaces, fractions and exponents are not.
    // Ten nines are all digits yet do not fit a 32-bit int, so they are rejected rather than
    // wrapped.
    for (const Case& c :
         {Case{"0", 0}, Case{"50", 50}, Case{"1000", 1000}, Case{"007", 7}, Case{"999999999", 999999999},
          Case{"", {}}, Case{"-5", {}}, Case{"+5", {}}, Case{" 5", {}}, Case{"5 ", {}}, Case{"1.5", {}},
          Case{"1e3", {}}, Case{"abc", {}}, Case{"9999999999", {}}})
        EXPECT_EQ(UnlockItem::parsePrice(c.text), c.price) << '"' << c.text << '"';
}

TEST(Shop, CheckAssetsReportsABadPriceWithFileAndPath) {
    // The real assets, with one page's price broken.
    fs::path dir = fs::temp_directory_path() / "stickbox-shop-bad-price";
    // Clears what an interrupted earlier run may have left, since creating a link over an existing
    // name would fail.
    fs::remove_all(dir);
    fs::create_directories(dir / "prefabs");
    // Everything except prefabs is linked instead of copied. That folder must be a real one,
    // because a file written inside a linked folder would land in the real assets.
    for (const auto& e : fs::directory_iterator(STICKBOX_ASSETS_DIR))
        if (e.path().filename() != "prefabs")
            fs::create_directory_symlink(e.path(), dir / e.path().filename());
    // The page to be broken is left out, so that writing it below creates a new file and does not
    // follow a link into the real assets.
    for (const auto& e : fs::directory_iterator(fs::path(STICKBOX_ASSETS_DIR) / "prefabs"))
        if (e.path().filename() != "InvPage7.json")
            fs::create_symlink(e.path(), dir / "prefabs" / e.path().filename());
    std::ifstream in(fs::path(STICKBOX_ASSETS_DIR) / "prefabs/InvPage7.json");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    const std::string good = "{\"text\": \"160\"}";
    // Stops here if the page no longer has this price, since replacing at a position that was not
    // found would throw.
    ASSERT_NE(text.find(good), std::string::npos);
    text.replace(text.find(good), good.size(), "{\"text\": \"1 60\"}");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the check reads it.
    std::ofstream(dir / "prefabs/InvPage7.json") << text;

    // The arguments live in named strings because argv needs writable char pointers that stay
    // valid during the call. The closing null is not counted in the 4.
    std::string a0 = "stickbox", a1 = "--check-assets", a2 = "--assets", a3 = dir.string();
    char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), nullptr};
    std::ostringstream out, err;
    EXPECT_EQ(sb::runStickbox(4, argv, &registerGameComponents, out, err), 1);
    // Child indexes count from 0, so /children/2 is the page's third child, background3, and its
    // child 0 is the lock.
    const std::string want = (dir / "prefabs/InvPage7.json").string() +
                             ": /children/2/children/0: Page7/background3/Lock UnlockItem: child 0 \"Price\" "
                             "UIText/text: the price \"1 60\" is not a whole number >= 0";
    EXPECT_NE(err.str().find(want), std::string::npos) << err.str();
    fs::remove_all(dir);
}

TEST(Shop, ArmorButtonsSelectOnlyOnceUnlocked) {
    TempSettingsFile file;
    storeCash(file.path(), 0);
    PlayScene p(gameOptions(5, file.path()));
    ASSERT_TRUE(p.start());
    Display* d = p.display();
    ASSERT_TRUE(p.game.click("Tabs/Tab6"));
    // Armor is drawn by child objects of the body parts: i picks the part and j the child that
    // holds the armor.
    auto overlay = [&](int i, int j) { return p.part(i)->child(j); };

    // A locked skin: its button does nothing, even when pressed from code past the overlay.
    p.game.find("Page6/armorSkin2")->getComponent<SelectArmor>()->OnClickCreateItem();
    // Checks that the key is absent, because a stored 0 would be a valid choice, that of no armor.
    EXPECT_FALSE(p.game.settings().hasKey("Armor"));
    EXPECT_FALSE(overlay(1, 1)->activeSelf());

    // Writing the key directly has the effect of a purchase without needing cash or a tap on the
    // lock.
    p.game.settings().setInt("armorSkin2", 1); // bought
    p.game.find("Page6/armorSkin2")->getComponent<SelectArmor>()->OnClickCreateItem();
    EXPECT_EQ(p.game.settings().getInt("Armor", 0), 2);
    EXPECT_EQ(spriteOf(overlay(1, 1)), d->skins[3].get());
    EXPECT_EQ(spriteOf(overlay(4, 0)), d->skins[5].get());

    // No armor is free.
    ASSERT_TRUE(p.game.click("Page6/armorNone"));
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(p.game.settings().getInt("Armor", -1), 0);
    // The armor child is not at the same index on each part: it is 1 on parts 1, 2 and 5, and 0 on
    // parts 3 and 4.
    for (auto [i, j] : {std::pair{1, 1}, {2, 1}, {3, 0}, {4, 0}, {5, 1}})
        EXPECT_FALSE(overlay(i, j)->activeSelf());
}

TEST(Shop, BackgroundButtonsSelectAndTheChoiceIsKept) {
    TempSettingsFile file;
    {
        PlayScene p(gameOptions(5, file.path()));
        ASSERT_TRUE(p.start());
        Display* d = p.display();
        EXPECT_EQ(spriteOf(d->bg.get()), d->bgSprite[0].get());
        ASSERT_TRUE(p.game.click("Tabs/Tab7"));
        ASSERT_TRUE(p.game.click("Page7/background2/Lock")); // no cash: nothing
        // Calls the button's handler directly, past the lock that covers it; the background must
        // stay as it was.
        p.game.find("Page7/background2")->getComponent<SelectBG>()->OnClickCreateItem();
        EXPECT_EQ(spriteOf(d->bg.get()), d->bgSprite[0].get());
        p.game.settings().setInt("cash", 500);
        // The game is already running, so its display is given the new amount along with the
        // settings.
        d->takeStoredCash(500);
        ASSERT_TRUE(p.game.click("Page7/background2/Lock"));
        ASSERT_TRUE(p.game.click("Page7/background2"));
        EXPECT_EQ(spriteOf(d->bg.get()), d->bgSprite[1].get());
        // The stored number counts from 1 while the sprites count from 0, so background2 is stored
        // as 2 and shows bgSprite[1].
        EXPECT_EQ(p.game.settings().getInt("BG", 0), 2);
        ASSERT_TRUE(p.game.click("Page7/background1"));
        EXPECT_EQ(p.game.settings().getInt("BG", 0), 1);
        // Leaves a background other than the starting one selected; otherwise the check after the
        // restart would pass even if nothing had been kept.
        ASSERT_TRUE(p.game.click("Page7/background2"));
    }
    PlayScene again(gameOptions(5, file.path()));
    ASSERT_TRUE(again.start());
    EXPECT_EQ(spriteOf(again.display()->bg.get()), again.display()->bgSprite[1].get());
}
