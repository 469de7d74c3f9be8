// The ads SDK backends on a real headless engine: the simulated ads' loads, failures, overlays and
// events (raised on a worker thread, handed to the main thread), and the null backend doing nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ads/NullAds.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/app/TestGame.h"
#include "platform/audio/AudioSource.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Scene.h"
#include "platform/render/RectTransform.h"
#include "platform/render/UIText.h"
#include "platform/render/UiLayout.h"

using namespace sb;

namespace {

// An id of the accepted form, so a test that uses it fails or passes for reasons other than the id
// check.
constexpr const char* kUnit = "ca-app-pub-0000000000000000/3000000001";

/// The engine sandbox scene with the simulated ads installed.
struct AdsGame {
    // `game` must stay declared before `ads`: members are built in the order of their declaration,
    // and the install needs an engine that already exists.
    explicit AdsGame(SimulatedAdsOptions o = {})
        : game(TestGameOptions{}), ads(installSimulatedAds(game.engine(), o)) {
        EXPECT_TRUE(game.loadScene(2));
        game.frames(1);
    }
    // Null is how the tests read "not on screen": an overlay that was never built and one that has
    // been hidden again both give it.
    GameObject* overlay(const std::string& path) { return game.find("SimulatedAds/" + path); }
    TestGame game;
    SimulatedAds& ads;
};

/// Every event of a rewarded ad, as the main thread sees it after the hand-off, and the threads
/// the SDK raised them on.
struct Recorder {
    // Each subscription goes through `on`, which notes the raising thread at once and posts the
    // text to the queue, so `seen` grows only when the queue is run. The handlers and the posted
    // tasks keep a plain pointer to this Recorder and a reference to the queue; both must live
    // until the last of them has run.
    Recorder(RewardedAd& ad, MainThreadQueue& queue) {
        auto on = [this, &queue](std::string what) {
            {
                // `on` runs on whichever thread raises the event, hence the lock. The inner block
                // releases it before the post, so the mutex is never held while the queue does its
                // work.
                std::lock_guard lock(mutex);
                raisedOn.push_back(std::this_thread::get_id());
            }
            // The task takes the text with it, because `what` is gone by the time the main thread
            // gets to run it.
            queue.post([this, what = std::move(what), &queue] {
                seen.push_back(what);
                allOnMain = allOnMain && queue.onMainThread();
            });
        };
        ad.onAdLoaded.subscribe([on] { on("loaded"); });
        ad.onAdFailedToLoad.subscribe(
            [on](const AdErrorEventArgs& e) { on("failed to load: " + e.message); });
        ad.onAdOpening.subscribe([on] { on("opening"); });
        ad.onAdFailedToShow.subscribe(
            [on](const AdErrorEventArgs& e) { on("failed to show: " + e.message); });
        ad.onUserEarnedReward.subscribe([on](const Reward&) { on("reward"); });
        ad.onAdClosed.subscribe([on] { on("closed"); });
    }
    std::mutex mutex;
    std::vector<std::thread::id> raisedOn;
    std::vector<std::string> seen; // main thread only
    // Goes false at the first task run on another thread and stays false. It starts true, so it
    // proves something only once `seen` has entries.
    bool allOnMain = true;
};

using Seen = std::vector<std::string>;

} // namespace

// Requests both full-screen formats together and looks a tenth of a second before and after the
// load is due. A load time of zero is the edge: the ad must still be unloaded right after the
// request and be ready one frame of 1/60 s later.
TEST(SimulatedAds, LoadsTakeTheConfiguredGameTime) {
    struct Case {
        float loadSeconds;
        float notYet, loaded; // seconds after the request
    };
    // A new game for each case, so the request counter checked at the end starts from zero.
    for (Case c : {Case{1.0f, 0.9f, 1.1f}, Case{0.5f, 0.4f, 0.6f}, Case{0.0f, 0.0f, 1.0f / 60}}) {
        AdsGame g({.loadSeconds = c.loadSeconds});
        auto inter = g.ads.createInterstitial("ca-app-pub-0000000000000000/1000000001");
        auto rewarded = g.ads.createRewarded(kUnit);
        inter->loadAd(AdRequest{});
        rewarded->loadAd(AdRequest{});
        EXPECT_FALSE(inter->isLoaded());
        if (c.notYet > 0) {
            g.game.seconds(c.notYet);
            EXPECT_FALSE(inter->isLoaded()) << c.loadSeconds;
            EXPECT_FALSE(rewarded->isLoaded()) << c.loadSeconds;
        }
        // Both times count from the request, so only the difference is left to run: 1.1 - 0.9 =
        // 0.2 s in the first case.
        g.game.seconds(c.loaded - c.notYet);
        EXPECT_TRUE(inter->isLoaded()) << c.loadSeconds;
        EXPECT_TRUE(rewarded->isLoaded()) << c.loadSeconds;
        // Exactly one, although two ads were requested: the count is kept for each format.
        EXPECT_EQ(g.ads.loadRequests(AdFormat::Interstitial), 1);
    }
}

// Steps one frame at a time in order to stop at the very frame that ends the load. Running a fixed
// stretch of seconds could also run the posted task, and the moment when the ad is loaded but its
// event not yet seen would be missed.
TEST(SimulatedAds, RewardedEventsAreRaisedOnAWorkerAndReachTheMainThreadByTheNextFrame) {
    AdsGame g;
    auto ad = g.ads.createRewarded(kUnit);
    Recorder r(*ad, g.game.engine().mainThread());
    ad->loadAd(AdRequest{});
    // The frame that finishes the load raises the event; the next frame's start runs what it posted.
    while (!ad->isLoaded())
        g.game.frames(1);
    EXPECT_TRUE(r.seen.empty());
    g.game.frames(1);
    EXPECT_EQ(r.seen, Seen{"loaded"});
    EXPECT_TRUE(r.allOnMain);
    // An assertion, not an expectation, since the next line reads the first entry.
    ASSERT_EQ(r.raisedOn.size(), 1u);
    EXPECT_NE(r.raisedOn[0], std::this_thread::get_id()) << "raised on the SDK's side, not the main thread";
}

// Each row gets its own game, makes one rewarded ad, loads it and shows it early, late or not at
// all. The whole list of events is compared, so a missing, extra or misordered event fails the row
// as surely as a wrong message.
TEST(SimulatedAds, FailuresAreReportedWithTheirMessages) {
    enum class Show { No, BeforeLoad, AfterLoad };
    struct Case {
        const char* name;
        SimulatedAdsOptions options;
        std::string unit;
        Show show;
        Seen expected;
    };
    SimulatedAdsOptions failLoad, failShow;
    // The failure switches are indexed by ad format; these two affect rewarded ads and leave the
    // other formats alone.
    failLoad.failLoad[size_t(AdFormat::Rewarded)] = true;
    failShow.failShow[size_t(AdFormat::Rewarded)] = true;
    // Begins with the quote that closes the id, so that the rows can put any id in front of it,
    // even the empty one.
    const std::string badId = "\": expected ca-app-pub-<16 digits>/<10 digits>";
    const Case cases[] = {
        {"no fill",
         failLoad,
         kUnit,
         Show::No,
         {std::string("failed to load: ") + SimulatedAds::kNoFillMessage}},
        {"a malformed unit id",
         {},
         "stickbox-rewarded",
         Show::No,
         {"failed to load: Invalid ad unit id \"stickbox-rewarded" + badId}},
        {"an empty unit id", {}, "", Show::No, {"failed to load: Invalid ad unit id \"" + badId}},
        {"a show that fails",
         failShow,
         kUnit,
         Show::AfterLoad,
         {"loaded", std::string("failed to show: ") + SimulatedAds::kShowFailedMessage}},
        {"a show before the load",
         {},
         kUnit,
         Show::BeforeLoad,
         {std::string("failed to show: ") + SimulatedAds::kNotLoadedMessage, "loaded"}},
    };
    for (const Case& c : cases) {
        AdsGame g(c.options);
        auto ad = g.ads.createRewarded(c.unit);
        Recorder r(*ad, g.game.engine().mainThread());
        ad->loadAd(AdRequest{});
        // An early show fails at once but does not cancel the load under way, which is why
        // "loaded" comes after the failure in that row.
        if (c.show == Show::BeforeLoad) ad->show();
        // Long enough for the load to end and for a later frame to hand its event over.
        g.game.seconds(1.5f);
        if (c.show == Show::AfterLoad) {
            ASSERT_TRUE(ad->isLoaded()) << c.name;
            ad->show();
            EXPECT_FALSE(ad->isLoaded()) << c.name << ": a failed show uses the ad up";
        }
        // Gives the event of a late show its frame to arrive, and a stray further event time to
        // turn up.
        g.game.seconds(0.5f);
        EXPECT_EQ(r.seen, c.expected) << c.name;
        EXPECT_FALSE(g.ads.showing(AdFormat::Rewarded)) << c.name;
    }
}

// Takes a single ad object through its life: shown too early, loaded and shown, closed by its
// button, then loaded again and made to fail. A shown ad is used up, but the same object can be
// loaded anew.
TEST(SimulatedAds, InterstitialCoversTheScreenUntilItsCloseButtonIsClicked) {
    AdsGame g;
    auto ad = g.ads.createInterstitial("ca-app-pub-0000000000000000/1000000001");
    ad->show(); // not loaded: nothing
    g.game.frames(1);
    EXPECT_FALSE(g.ads.showing(AdFormat::Interstitial));
    EXPECT_EQ(g.overlay("AdInterstitial"), nullptr) << "no overlay is built before an ad shows";

    ad->loadAd(AdRequest{});
    g.game.seconds(1.1f);
    ASSERT_TRUE(ad->isLoaded());
    ad->show();
    g.game.frames(1);
    EXPECT_TRUE(g.ads.showing(AdFormat::Interstitial));
    EXPECT_FALSE(ad->isLoaded()) << "showing uses the ad up";
    ASSERT_NE(g.overlay("AdInterstitial"), nullptr);
    // It takes every press, so the game underneath gets none.
    UiLayout& layout = UiLayout::of(g.game.scene());
    layout.ensure(g.game.scene(), g.game.engine().screenSize());
    // The centre and points just inside two opposite corners of a 1280 x 720 screen, so a cover
    // that leaves the edges open fails too.
    for (Vec2 p : {Vec2{5, 5}, Vec2{640, 360}, Vec2{1275, 715}})
        EXPECT_TRUE(layout.blocksAt(p));

    ASSERT_TRUE(g.game.click("AdClose"));
    EXPECT_FALSE(g.ads.showing(AdFormat::Interstitial));
    EXPECT_EQ(g.overlay("AdInterstitial"), nullptr) << "hidden";
    // The early show at the top of the test was not counted.
    EXPECT_EQ(g.ads.shows(AdFormat::Interstitial), 1);

    // A failing show uses the ad up and shows nothing.
    g.ads.options().failShow[size_t(AdFormat::Interstitial)] = true;
    // The switch was set after this ad was created and is obeyed all the same: the options are not
    // frozen at creation.
    ad->loadAd(AdRequest{});
    g.game.seconds(1.1f);
    ad->show();
    g.game.frames(1);
    EXPECT_FALSE(g.ads.showing(AdFormat::Interstitial));
    EXPECT_FALSE(ad->isLoaded());
}

// A banner needs two things to be visible, a finished load and not being hidden; the test
// withholds first the one and then the other.
TEST(SimulatedAds, BannerIsOnScreenWhileShownAndLoaded) {
    AdsGame g;
    auto banner =
        g.ads.createBanner("ca-app-pub-0000000000000000/2000000001", AdSize::Banner, AdPosition::Top);
    banner->loadAd(AdRequest{});
    // A new banner counts as shown, so without this call it would appear by itself as soon as it
    // is loaded. The screen-shape test below relies on just that and never calls show().
    banner->hide();
    g.game.seconds(1.5f);
    EXPECT_FALSE(g.ads.showing(AdFormat::Banner)) << "loaded but hidden";
    banner->show();
    g.game.frames(1);
    EXPECT_TRUE(g.ads.showing(AdFormat::Banner));
    GameObject* strip = g.overlay("AdBanner");
    ASSERT_NE(strip, nullptr);
    // A strip at the top of the screen, centred.
    UiLayout::of(g.game.scene()).ensure(g.game.scene(), g.game.engine().screenSize());
    auto* rt = strip->getComponent<RectTransform>();
    // Screen rectangles are measured from the top, so y 0 is the upper edge; 640 is half of the
    // 1280 wide screen.
    EXPECT_EQ(rt->screenRect().y, 0);
    EXPECT_NEAR(rt->screenRect().center().x, 640, 1);
    EXPECT_LT(rt->screenRect().h, 100);
    banner->hide();
    g.game.frames(1);
    EXPECT_FALSE(g.ads.showing(AdFormat::Banner));
    EXPECT_EQ(g.overlay("AdBanner"), nullptr);

    // A banner that fails to load never shows.
    g.ads.options().failLoad[size_t(AdFormat::Banner)] = true;
    auto other =
        g.ads.createBanner("ca-app-pub-0000000000000000/2000000001", AdSize::Banner, AdPosition::Top);
    other->loadAd(AdRequest{});
    // Asked for outright, so that nothing but the failed load can keep the banner away.
    other->show();
    g.game.seconds(1.5f);
    EXPECT_FALSE(g.ads.showing(AdFormat::Banner));
}

// On every screen shape the banner is a standard 320x50 dp banner at the top centre, below the
// safe area's top; a full-screen ad's card fits inside the safe area whole, and its close button
// (the countdown before it) is at least 7 mm each way in the top-right corner, inside the safe area.
TEST(SimulatedAds, AdsFitEveryScreenAndTheirCloseButtonsAFinger) {
    struct Case {
        Vec2 screen;
        float dpi;
        Engine::Insets safe;
    };
    for (Case c : {Case{{720, 1280}, 320, {}}, Case{{1080, 2400}, 420, {126, 0, 55, 0}},
                   Case{{2400, 1080}, 420, {0, 0, 55, 126}}, Case{{1536, 2048}, 264, {}},
                   Case{{1280, 720}, 96, {}}, Case{{2560, 1080}, 96, {}}}) {
        AdsGame g;
        // Size, density and safe area are set before any ad exists, so every overlay is laid out
        // for this screen from the start.
        g.game.engine().setScreenSize(c.screen);
        g.game.engine().setDpi(c.dpi);
        g.game.engine().setSafeArea(c.safe);
        const std::string where = std::to_string(int(c.screen.x)) + "x" + std::to_string(int(c.screen.y));
        // A dp is 1/160 inch: 420 dpi gives 2.625 pixels per dp and a banner of 840 x 131.25
        // pixels. Below 160 dpi the factor is held at 1, so at 96 dpi the banner is 320 x 50
        // pixels. Seven millimetres are 420 / 25.4 x 7, about 116 pixels, at 420 dpi, and this one
        // has no lower limit.
        const float perDp = std::max(c.dpi / 160, 1.0f), mm7 = c.dpi / 25.4f * 7;
        auto banner = g.ads.createBanner(kUnit, AdSize::Banner, AdPosition::Top);
        banner->loadAd(AdRequest{});
        auto rewarded = g.ads.createRewarded(kUnit);
        rewarded->loadAd(AdRequest{});
        // Covers both loads: the banner comes up on its own, and the rewarded ad is ready for its
        // show further down.
        g.game.seconds(1.1f);
        UiLayout& layout = UiLayout::of(g.game.scene());
        layout.ensure(g.game.scene(), c.screen);
        const ScreenRect strip = g.overlay("AdBanner")->getComponent<RectTransform>()->screenRect();
        EXPECT_NEAR(strip.w, 320 * perDp, 1) << where;
        EXPECT_NEAR(strip.h, 50 * perDp, 1) << where;
        EXPECT_NEAR(strip.y, c.safe.top, 0.5f) << where;
        // The middle of the safe width, not of the screen: a left inset of 100 alone on a screen
        // 2400 wide moves it from 1200 to 1250.
        EXPECT_NEAR(strip.center().x, (c.safe.left + c.screen.x - c.safe.right) / 2, 1) << where;
        banner->hide();

        // Checks all four edges against the insets, with half a pixel allowed for rounding.
        auto inSafeArea = [&](const ScreenRect& r, const std::string& what) {
            EXPECT_GE(r.x, c.safe.left - 0.5f) << where << " " << what;
            EXPECT_GE(r.y, c.safe.top - 0.5f) << where << " " << what;
            EXPECT_LE(r.x + r.w, c.screen.x - c.safe.right + 0.5f) << where << " " << what;
            EXPECT_LE(r.y + r.h, c.screen.y - c.safe.bottom + 0.5f) << where << " " << what;
        };
        // Lays the scene out again before measuring, because the overlay's visible parts change
        // between the calls. The shorter side has to reach the 7 mm, so a long thin button fails,
        // and the button's centre must lie in the right and the top quarter of the screen.
        auto cornerButton = [&](const std::string& path) {
            layout.ensure(g.game.scene(), c.screen);
            const ScreenRect r = g.overlay(path)->getComponent<RectTransform>()->screenRect();
            EXPECT_GE(std::min(r.w, r.h), mm7) << where << " " << path;
            inSafeArea(r, path);
            EXPECT_GT(r.center().x, c.screen.x * 0.75f) << where << " " << path << " stands right";
            EXPECT_LT(r.center().y, c.screen.y * 0.25f) << where << " " << path << " stands at the top";
        };
        rewarded->show();
        g.game.frames(1);
        cornerButton("AdRewarded/Countdown");
        const ScreenRect card = g.overlay("AdRewarded/Card")->getComponent<RectTransform>()->screenRect();
        inSafeArea(card, "the rewarded card");
        // Together with the next check this asks for nearly the largest card that fits: the shape
        // is fixed at 16:9, and at least one side must take over nine tenths of the safe area.
        EXPECT_NEAR(card.w / card.h, 1280.0f / 720.0f, 0.01f) << where << ": the card keeps its shape";
        EXPECT_GT(std::max(card.w / (c.screen.x - c.safe.left - c.safe.right),
                           card.h / (c.screen.y - c.safe.top - c.safe.bottom)),
                  0.9f)
            << where << ": the card fills the screen's width or height";
        // The countdown lasts 5 s, and only after it is there a close button to measure and to
        // click.
        g.game.seconds(5.1f);
        cornerButton("AdRewarded/AdClose");
        ASSERT_TRUE(g.game.click("AdRewarded/AdClose")) << where;
        EXPECT_FALSE(g.ads.showing(AdFormat::Rewarded)) << where;
    }
}

// Walks one ad from load to close and compares the events at each stage. The times are chosen
// close around the reward at 5 s, so a countdown that runs a little fast or slow is caught.
TEST(SimulatedAds, RewardedCountsDownPaysOnceThenOffersItsClose) {
    AdsGame g;
    auto ad = g.ads.createRewarded(kUnit);
    Recorder r(*ad, g.game.engine().mainThread());
    ad->loadAd(AdRequest{});
    g.game.seconds(1.5f);
    ad->show();
    // The second frame is for the hand-off: an event is seen only when a later frame runs the task
    // it posted.
    g.game.frames(2);
    EXPECT_EQ(r.seen, (Seen{"loaded", "opening"}));
    ASSERT_TRUE(g.ads.showing(AdFormat::Rewarded));
    EXPECT_EQ(g.game.find("AdRewarded/Countdown")->getComponent<UIText>()->text, "5");
    EXPECT_EQ(g.overlay("AdRewarded/AdClose"), nullptr) << "no way out before the reward";

    // About 4.83 s after the show, counting the two frames before. The number is rounded up, so
    // the last 0.17 s still reads 1, not 0.
    g.game.seconds(4.8f);
    EXPECT_EQ(r.seen.size(), 2u) << "not paid before 5 s";
    EXPECT_EQ(g.game.find("AdRewarded/Countdown")->getComponent<UIText>()->text, "1");
    // Now past 5.1 s: the reward is due and has had frames enough to reach the main thread.
    g.game.seconds(0.3f);
    EXPECT_EQ(r.seen, (Seen{"loaded", "opening", "reward"}));
    EXPECT_EQ(g.game.find("AdRewarded/Countdown"), nullptr);
    EXPECT_EQ(g.game.find("SimulatedAds")->getComponent<AudioSource>()->playCount(), 1);

    // The ad stays open well after the reward, which would bring out a payment repeated by each
    // frame or each new countdown.
    g.game.seconds(3);
    EXPECT_EQ(r.seen.size(), 3u) << "paid once";
    ASSERT_TRUE(g.game.click("AdRewarded/AdClose"));
    g.game.frames(1);
    EXPECT_EQ(r.seen, (Seen{"loaded", "opening", "reward", "closed"}));
    EXPECT_FALSE(g.ads.showing(AdFormat::Rewarded));
    EXPECT_TRUE(r.allOnMain);
    // Every event of the run is checked here, not just the load.
    for (auto id : r.raisedOn)
        EXPECT_NE(id, std::this_thread::get_id());
}

// A closed ad must take its countdown with it, or the reward would still be paid later.
TEST(SimulatedAds, ClosingARewardedAdEarlyPaysNothing) {
    AdsGame g;
    auto ad = g.ads.createRewarded(kUnit);
    Recorder r(*ad, g.game.engine().mainThread());
    ad->loadAd(AdRequest{});
    g.game.seconds(1.5f);
    ad->show();
    g.game.seconds(2);
    // Closed from code at 2 s, because the overlay offers no button before the reward. The 6 s
    // that follow run well past the moment the reward would have been due.
    g.ads.closeFullScreen();
    g.game.seconds(6);
    EXPECT_EQ(r.seen, (Seen{"loaded", "opening", "closed"}));
}

// Both ads are loaded first, so the only ground for refusing the second is the one already on
// screen. The refused ad reports a failed show and never an opening.
TEST(SimulatedAds, OneFullScreenAdAtATime) {
    AdsGame g;
    auto inter = g.ads.createInterstitial("ca-app-pub-0000000000000000/1000000001");
    auto rewarded = g.ads.createRewarded(kUnit);
    Recorder r(*rewarded, g.game.engine().mainThread());
    inter->loadAd(AdRequest{});
    rewarded->loadAd(AdRequest{});
    g.game.seconds(1.5f);
    inter->show();
    rewarded->show();
    g.game.frames(2);
    EXPECT_TRUE(g.ads.showing(AdFormat::Interstitial));
    EXPECT_FALSE(g.ads.showing(AdFormat::Rewarded));
    EXPECT_EQ(r.seen, (Seen{"loaded", std::string("failed to show: ") + SimulatedAds::kBusyMessage}));
}

// Whoever requests an ad owns it through the handle; without this rule an overlay could stay over
// the game with nobody left who holds its ad.
TEST(SimulatedAds, AnAdLetGoWhileShownTakesItsOverlayWith) {
    AdsGame g;
    auto inter = g.ads.createInterstitial("ca-app-pub-0000000000000000/1000000001");
    inter->loadAd(AdRequest{});
    g.game.seconds(1.5f);
    inter->show();
    g.game.frames(1);
    ASSERT_TRUE(g.ads.showing(AdFormat::Interstitial));
    // Drops the test's only handle. If the SDK kept the shown ad alive by itself, the two checks
    // below would fail.
    inter.reset();
    g.game.frames(1);
    EXPECT_FALSE(g.ads.showing(AdFormat::Interstitial));
    EXPECT_EQ(g.overlay("AdInterstitial"), nullptr);
}

// The handles are declared outside the inner block so that they outlive the game and its engine.
// What is tested is mainly that the calls afterwards return quietly instead of reaching for an
// engine that is gone.
TEST(SimulatedAds, AdsKeptPastTheirEngineDoNothing) {
    std::shared_ptr<InterstitialAd> inter;
    std::shared_ptr<RewardedAd> rewarded;
    {
        // With a load time of zero the next frame would finish the load, but none is run, so the
        // request is still open when the block ends.
        AdsGame g({.loadSeconds = 0});
        inter = g.ads.createInterstitial("ca-app-pub-0000000000000000/1000000001");
        rewarded = g.ads.createRewarded(kUnit);
        rewarded->loadAd(AdRequest{}); // its loaded event is still to come when the engine goes
    }
    // One ad is asked to load only now, the other had its load pending at the end: the two ways an
    // ad can be left over.
    inter->loadAd(AdRequest{});
    inter->show();
    rewarded->show();
    EXPECT_FALSE(inter->isLoaded());
}

// Makes the same calls as the simulated tests and expects silence: even a show without a load
// raises no failure here, unlike with the simulated ads.
TEST(NullAds, NeverLoadShowOrRaise) {
    TestGame game;
    ASSERT_TRUE(game.loadScene(2));
    AdsSdk* sdk = game.engine().ads();
    // Also stops the test when there is no SDK at all, since the cast of a null pointer is null;
    // the lines below use `sdk` unchecked.
    ASSERT_NE(dynamic_cast<NullAds*>(sdk), nullptr) << "an engine starts with the null ads";
    auto inter = sdk->createInterstitial("ca-app-pub-0000000000000000/1000000001");
    auto banner =
        sdk->createBanner("ca-app-pub-0000000000000000/2000000001", AdSize::Banner, AdPosition::Top);
    auto rewarded = sdk->createRewarded(kUnit);
    Recorder r(*rewarded, game.engine().mainThread());
    inter->loadAd(AdRequest{});
    banner->loadAd(AdRequest{});
    banner->show();
    rewarded->loadAd(AdRequest{});
    // Far longer than the simulated ads take to load by default, so a slow load cannot pass for
    // none.
    game.seconds(3);
    inter->show();
    rewarded->show();
    game.frames(2);
    EXPECT_FALSE(inter->isLoaded());
    EXPECT_FALSE(rewarded->isLoaded());
    EXPECT_TRUE(r.seen.empty());
    EXPECT_EQ(game.find("SimulatedAds"), nullptr);
}

// Looks at the form alone: a fixed prefix, 16 digits, a slash and 10 digits, with nothing after
// them.
TEST(AdUnitId, HasTheSdkForm) {
    for (const char* ok :
         {"ca-app-pub-0000000000000000/1000000001", "ca-app-pub-1234567890123456/0987654321"})
        EXPECT_TRUE(isAdUnitId(ok)) << ok;
    // Each id breaks the form in its own way: empty, no prefix, a digit short before the slash, a
    // digit short after it, a tilde for the slash, a letter among the digits, a trailing space.
    for (const char* bad :
         {"", "stickbox-test-banner-android", "ca-app-pub-000000000000000/1000000001",
          "ca-app-pub-0000000000000000/100000001", "ca-app-pub-0000000000000000~1000000001",
          "ca-app-pub-00000000000000x0/1000000001", "ca-app-pub-0000000000000000/1000000001 "})
        EXPECT_FALSE(isAdUnitId(bad)) << bad;
}
