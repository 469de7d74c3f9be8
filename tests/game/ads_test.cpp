// The ads wrapper (Admob) in the real play scene on the simulated ads: which ads exist per platform,
// the two interstitial gates and their pacing, the delayed reload, the banner with the inventory,
// the rewarded ad's reward and its events handed from the SDK's thread to the main thread.
#include <mutex>
#include <thread>

#include "InventoryFixture.h"
#include "core/CameraButton.h"
#include "menu/Admob.h"
#include "platform/ads/AdsSdk.h"
#include "platform/ads/NullAds.h"
#include "platform/ads/SimulatedAds.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/render/UIText.h"

using namespace stickbox;
using namespace stickbox::test;
using sb::AdFormat;

namespace {

/// The play scene on a phone platform with the simulated ads, started (Admob has made its ads).
struct AdsPlay {
    // The simulated SDK and the log sink go in before start(), because Admob asks for its ads
    // while the scene starts. An SDK installed later would miss those requests, and a sink set
    // later would miss the lines they log.
    explicit AdsPlay(std::string platform = "android", sb::SimulatedAdsOptions ads = {},
                     std::vector<std::string> overrides = {}, std::string settingsPath = "")
        : p(options(platform, overrides, settingsPath)), sim(sb::installSimulatedAds(p.game.engine(), ads)) {
        // Log calls can come from the SDK's thread as well as the main one, so the sink locks
        // before it appends. The thread id kept beside each line lets a test tell where a handler
        // ran.
        p.game.engine().log().setSink([this](sb::LogLevel, std::string_view m) {
            std::lock_guard lock(mutex);
            lines.push_back({std::string(m), std::this_thread::get_id()});
        });
        EXPECT_TRUE(p.start());
    }
    // Static, so that a test can build a PlayScene with the same options and do without the
    // simulated SDK that the constructor installs.
    static sb::TestGameOptions options(const std::string& platform, std::vector<std::string> overrides,
                                       std::string settingsPath) {
        sb::TestGameOptions o = gameOptions(7, std::move(settingsPath), std::move(overrides));
        o.platform = platform;
        return o;
    }
    Admob* admob() { return Admob::of(p.game.scene()); }
    Display* display() { return p.display(); }
    /// Runs frames until the interstitial and the rewarded ad have loaded (about a second).
    void waitForAds() { p.game.seconds(1.2f); }
    /// The log lines that contain `s`.
    std::vector<std::string> logged(const std::string& s) {
        // The sink's own mutex, which is not recursive: calling this while already holding it
        // would deadlock.
        std::lock_guard lock(mutex);
        std::vector<std::string> out;
        for (auto& [line, thread] : lines)
            if (line.find(s) != std::string::npos) out.push_back(line);
        return out;
    }
    /// Frames of exactly `dt` seconds (sums of halves and quarters are exact in floats).
    void framesOf(float dt, int n) {
        // Steps the engine directly with the given dt, so a timer can be brought to exactly 2.0 s
        // and the edge of a comparison tested.
        for (int i = 0; i < n; ++i)
            p.game.engine().runFrame(dt);
    }

    // Keep p declared before sim. Members are initialised in declaration order, and sim's
    // initialiser needs p's engine.
    PlayScene p;
    sb::SimulatedAds& sim;
    std::mutex mutex;
    std::vector<std::pair<std::string, std::thread::id>> lines;
};

/// The toolbar gate, as the toolbar's buttons call it (CameraButton::callShowInit).
bool toolbarClickShowsAd(AdsPlay& a, const std::string& button = "Toolbar/DeleteAll") {
    // Compares the count of shows before and after the click, so ads shown earlier in the test
    // don't matter.
    int before = a.sim.shows(AdFormat::Interstitial);
    EXPECT_TRUE(a.p.game.click(button));
    bool shown = a.sim.shows(AdFormat::Interstitial) > before;
    // A shown ad is closed here, so the caller's next click starts without it on the screen.
    if (shown) {
        EXPECT_TRUE(a.p.game.click("AdClose"));
    }
    return shown;
}

} // namespace

// Each case breaks one unit id and starts a platform. Breaking the other platform's key must
// change nothing: android with a bad iOS interstitial id still loads both ads. Breaking the
// platform's own key stops that one format and leaves the other loading.
TEST(Admob, MakesTheAdsOfThePhonePlatformsWithTheirOwnUnitIds) {
    // A malformed id of one platform's unit fails only that platform's load.
    struct Case {
        const char* platform;
        const char* brokenKey;
        bool interstitialLoads, rewardedLoads;
    };
    for (Case c :
         {Case{"android", "adUnitInterstitialIos", true, true},
          Case{"android", "adUnitInterstitialAndroid", false, true},
          Case{"android", "adUnitRewardedAndroid", true, false},
          Case{"ios", "adUnitRewardedAndroid", true, true}, Case{"ios", "adUnitRewardedIos", true, false},
          Case{"ios", "adUnitInterstitialIos", false, true}}) {
        AdsPlay a(c.platform, {}, {std::string(c.brokenKey) + "=not-an-id"});
        Admob* ad = a.admob();
        ASSERT_NE(ad, nullptr);
        EXPECT_TRUE(ad->canContinue);
        // The ad objects exist even when an id is malformed. The failure appears later, when the
        // load is answered.
        EXPECT_TRUE(ad->interstitial && ad->bannerView && ad->rewardedAd) << c.platform;
        a.waitForAds();
        EXPECT_EQ(ad->interstitialIsLoaded(), c.interstitialLoads) << c.platform << " " << c.brokenKey;
        EXPECT_EQ(a.logged("HandleRewardedAdLoaded event received").size(), c.rewardedLoads ? 1u : 0u)
            << c.platform << " " << c.brokenKey;
        // The watch button follows the rewarded load, so it stays hidden in the cases where that
        // load fails.
        EXPECT_EQ(a.display()->watchAdButton->activeSelf(), c.rewardedLoads);
        if (!c.rewardedLoads) {
            EXPECT_EQ(a.logged("HandleRewardedAdFailedToLoad event received with message: Invalid ad unit id "
                               "\"not-an-id\"")
                          .size(),
                      1u);
        }
    }
}

// Unlike a malformed id, which still gives an ad object whose load fails, an empty one leaves the
// pointer null.
TEST(Admob, AnEmptyUnitIdMakesNoBannerOrRewardedAd) {
    AdsPlay a("android", {}, {"adUnitBannerAndroid=", "adUnitRewardedAndroid="});
    EXPECT_TRUE(a.admob()->interstitial);
    EXPECT_FALSE(a.admob()->bannerView);
    EXPECT_FALSE(a.admob()->rewardedAd);
    // Both calls run with null ad objects, so getting past them is part of the test.
    a.admob()->ShowBanner();
    a.admob()->ShowRewardedAd();
    a.waitForAds();
    EXPECT_FALSE(a.sim.showing(AdFormat::Banner));
}

// Off the phones Admob makes nothing, whatever SDK the engine has, and an SDK that has no ads makes
// a phone build quiet: nothing loads, nothing shows, nothing is logged.
TEST(Admob, NoAdsMeansNothingHappensAndNothingIsLogged) {
    // `simulated` chooses whether the simulated SDK is installed, and `objects` says whether Admob
    // should make its ad objects. Linux with the simulated SDK shows that the platform decides,
    // and android without it shows that an SDK with no ads still gets objects.
    struct Case {
        const char* platform;
        bool simulated;
        bool objects;
    };
    for (Case c : {Case{"linux", true, false}, Case{"linux", false, false}, Case{"android", false, true},
                   Case{"windows-editor", true, false}}) {
        PlayScene p(AdsPlay::options(c.platform, {}, ""));
        sb::SimulatedAds* sim = c.simulated ? &sb::installSimulatedAds(p.game.engine(), {}) : nullptr;
        if (!sim) {
            ASSERT_NE(dynamic_cast<sb::NullAds*>(p.game.engine().ads()), nullptr);
        }
        // Capturing begins before start(), so the empty text checked at the end covers the start
        // too.
        sb::LogCapture log(p.game.engine().log());
        ASSERT_TRUE(p.start());
        Admob* ad = Admob::of(p.game.scene());
        EXPECT_EQ(ad->canContinue, c.objects) << c.platform;
        EXPECT_EQ(bool(ad->interstitial), c.objects) << c.platform;
        EXPECT_EQ(bool(ad->bannerView), c.objects);
        EXPECT_EQ(bool(ad->rewardedAd), c.objects);
        Display* d = p.display();
        // Opens the pacing gate by hand. Otherwise the toolbar click below would be refused for
        // being too early, and would prove nothing about missing ads.
        d->adPacing.ready = true;
        p.game.seconds(2);
        // Hiding the inventory is what brings up the banner on a phone, and DeleteAll goes through
        // the interstitial gate. The direct calls that follow try the remaining ways to an ad.
        ASSERT_TRUE(p.game.click("Inventory/Toggle"));
        ASSERT_TRUE(p.game.click("Toolbar/DeleteAll"));
        ad->ShowRewardedAd();
        ad->showInterstitial();
        ad->loadNewAd();
        p.game.seconds(3);
        EXPECT_TRUE(d->adPacing.ready) << "no loaded interstitial: the gate keeps trying";
        EXPECT_FALSE(d->watchAdButton->activeSelf());
        EXPECT_FALSE(ad->interstitialIsLoaded());
        EXPECT_FALSE(ad->reloadPending());
        EXPECT_EQ(log.text(), "") << c.platform;
        // Stronger than nothing being shown: the installed SDK was not even asked to load. The
        // android case has no simulator to count with.
        if (sim) {
            for (AdFormat f : {AdFormat::Interstitial, AdFormat::Banner, AdFormat::Rewarded})
                EXPECT_EQ(sim->loadRequests(f), 0);
            EXPECT_EQ(p.game.find("SimulatedAds"), nullptr);
        }
    }
}

TEST(Admob, ToolbarGateShowsTheInterstitialThenWaitsFiftySeconds) {
    AdsPlay a;
    Display* d = a.display();
    a.waitForAds();
    ASSERT_TRUE(a.admob()->interstitialIsLoaded());
    EXPECT_FALSE(d->adPacing.ready);
    EXPECT_FALSE(toolbarClickShowsAd(a)) << "the first 50 s of play show none";

    // With the 1.2 s of waitForAds this makes 50.2 s of play, just past the first wait.
    a.p.game.seconds(49);
    ASSERT_TRUE(d->adPacing.ready);
    EXPECT_TRUE(toolbarClickShowsAd(a, "Tabs/Tab3"));
    EXPECT_FALSE(d->adPacing.ready);
    // Within the next 50 s no toolbar click shows one, though an interstitial has loaded again.
    a.p.game.seconds(3);
    // Checked so that the refusals below can come only from the pacing and not from an ad that is
    // still loading.
    ASSERT_TRUE(a.admob()->interstitialIsLoaded());
    for (const char* b : {"Toolbar/DeleteAll", "Tabs/Tab2", "Inventory/Toggle", "Inventory/Toggle"})
        EXPECT_FALSE(toolbarClickShowsAd(a, b)) << b;
    // 3 + 44 = 47 s since the ad, still inside the wait; the 3 s after the next click bring it to
    // 50.
    a.p.game.seconds(44);
    EXPECT_FALSE(toolbarClickShowsAd(a));
    a.p.game.seconds(3);
    EXPECT_TRUE(toolbarClickShowsAd(a));
}

// The flag is cleared by an ad that shows, not by a click that tries. A refused click leaves it
// set, so the first gated click after the load gets the ad.
TEST(Admob, ToolbarGateWithTheAdStillLoadingKeepsAdReadyAndTheZoomNeverShows) {
    AdsPlay a("android", {.loadSeconds = 60});
    Display* d = a.display();
    d->adPacing.ready = true;
    EXPECT_FALSE(toolbarClickShowsAd(a));
    EXPECT_TRUE(d->adPacing.ready);
    a.p.game.seconds(60);
    ASSERT_TRUE(a.admob()->interstitialIsLoaded());
    // An ad is loaded and the flag is set here, so any of these buttons would show one if it
    // called the gate.
    for (const char* b : {"Toolbar/ZoomIn", "Toolbar/ZoomOut", "Toolbar/Move"})
        EXPECT_FALSE(toolbarClickShowsAd(a, b)) << b << " does not call the gate";
    EXPECT_TRUE(toolbarClickShowsAd(a, "Tabs/Tab1"));
    EXPECT_FALSE(d->adPacing.ready);
}

namespace {

/// A Next press on the gift panel (shown for it) and its 0.3 s routine; whether it showed an ad.
bool nextPressShowsAd(AdsPlay& a) {
    // The count is read before the press and again at 0.2 s and 0.4 s, which brackets the 0.3 s
    // routine from both sides.
    const int before = a.sim.shows(AdFormat::Interstitial);
    a.display()->giftUI->setActive(true);
    EXPECT_TRUE(a.p.game.click("GiftPanel/Next"));
    a.p.game.seconds(0.2f);
    EXPECT_EQ(a.sim.shows(AdFormat::Interstitial), before) << "not before 0.3 s";
    a.p.game.seconds(0.2f);
    const bool shown = a.sim.shows(AdFormat::Interstitial) > before;
    if (shown) {
        EXPECT_TRUE(a.p.game.click("AdClose"));
    }
    a.p.game.seconds(2.5f); // the panel has closed and the reloads are done
    return shown;
}

} // namespace

TEST(Admob, EveryOtherNextPressShowsALoadedInterstitialWhateverTheToolbarPacing) {
    AdsPlay a;
    a.waitForAds();
    // Presses 1, 3 and 5 show an ad, 2 and 4 don't. Each round takes 2.9 s, so all five end about
    // 16 s into play, well before the toolbar's flag is due at 50 s.
    for (int n = 1; n <= 5; ++n) {
        ASSERT_TRUE(a.admob()->interstitialIsLoaded()) << n;
        EXPECT_EQ(nextPressShowsAd(a), n % 2 == 1) << "press " << n;
        EXPECT_EQ(a.display()->adPacing.nextPresses, n);
    }
    EXPECT_FALSE(a.display()->adPacing.ready) << "this path neither needs nor clears the toolbar's flag";
}

// The press counts whether or not an ad was there. Press 1 uses up its turn without one, press 2
// is a skipped turn although an ad is loaded, and press 3 is the next turn that shows.
TEST(Admob, ANextPressThatFindsNoInterstitialIsNotMadeUpLater) {
    AdsPlay a("android", {.loadSeconds = 5});
    EXPECT_FALSE(nextPressShowsAd(a)) << "press 1: still loading";
    // Press 1 took 2.9 s in the helper, so 3 s more make 5.9, past the 5 s load.
    a.p.game.seconds(3);
    ASSERT_TRUE(a.admob()->interstitialIsLoaded());
    EXPECT_FALSE(nextPressShowsAd(a)) << "press 2: loaded, but an odd count";
    EXPECT_TRUE(nextPressShowsAd(a)) << "press 3";
    EXPECT_EQ(a.display()->adPacing.nextPresses, 3);
}

// One show leads to two requests: one at once, and one from the timer that runs in the frames
// after it.
TEST(Admob, DelayedReloadFiresOnlyAfterMoreThanTwoSeconds) {
    AdsPlay a;
    a.waitForAds();
    Admob* ad = a.admob();
    const int before = a.sim.loadRequests(AdFormat::Interstitial);
    ad->showInterstitial();
    EXPECT_EQ(a.sim.loadRequests(AdFormat::Interstitial), before + 1)
        << "showInterstitial asks for the next at once";
    EXPECT_TRUE(ad->reloadPending());
    // 4 x 0.5 = 2.0 s lands exactly on the limit, which must be passed and not just reached. The
    // quarter second below makes 2.25 and fires.
    a.framesOf(0.5f, 4);
    EXPECT_FLOAT_EQ(ad->reloadTimer(), 2.0f);
    EXPECT_TRUE(ad->reloadPending()) << "exactly 2.0 s does not fire";
    EXPECT_EQ(a.sim.loadRequests(AdFormat::Interstitial), before + 1);
    a.framesOf(0.25f, 1);
    EXPECT_EQ(a.sim.loadRequests(AdFormat::Interstitial), before + 2);
    EXPECT_FALSE(ad->reloadPending());
    EXPECT_EQ(ad->reloadTimer(), 0);
    // Five more seconds would be enough for a second firing if the timer had not been stopped.
    a.framesOf(0.5f, 10);
    EXPECT_EQ(a.sim.loadRequests(AdFormat::Interstitial), before + 2) << "once";
}

TEST(Admob, ShowInitTwiceWithinTwoSecondsReloadsOnceTimedFromTheFirst) {
    AdsPlay a;
    Admob* ad = a.admob();
    const int before = a.sim.loadRequests(AdFormat::Interstitial);
    // The calls come at 0 s and 1.0 s. Two more half seconds reach 2.0 without firing, and the
    // next reaches 2.5 and fires. Had the second call restarted the timer, it would stand at only
    // 1.5 then.
    ad->showInit();
    a.framesOf(0.5f, 2);
    ad->showInit();
    EXPECT_FLOAT_EQ(ad->reloadTimer(), 1.0f) << "not reset by the second";
    a.framesOf(0.5f, 2);
    EXPECT_EQ(a.sim.loadRequests(AdFormat::Interstitial), before);
    a.framesOf(0.5f, 1);
    EXPECT_EQ(a.sim.loadRequests(AdFormat::Interstitial), before + 1) << "2.5 s after the first";
    // Four more seconds, long enough for a reload queued separately by the second call to show up.
    a.framesOf(0.5f, 8);
    EXPECT_EQ(a.sim.loadRequests(AdFormat::Interstitial), before + 1) << "one reload only";
}

TEST(Admob, BannerShowsExactlyWhileTheInventoryIsHidden) {
    AdsPlay a;
    a.waitForAds();
    EXPECT_FALSE(a.sim.showing(AdFormat::Banner)) << "hidden at once when made, though loaded";
    a.p.game.seconds(5);
    EXPECT_FALSE(a.sim.showing(AdFormat::Banner));
    // The inventory starts out shown, so the first click hides it and the expected banner state
    // alternates from true. It is checked right after the click, before the drawer has finished
    // sliding.
    for (bool hidden : {true, false, true, false}) {
        ASSERT_TRUE(a.p.game.click("Inventory/Toggle"));
        EXPECT_EQ(a.sim.showing(AdFormat::Banner), hidden);
        a.p.game.seconds(0.5f);
    }
    // The toggle stays clickable with the banner up: it hangs below the strip.
    ASSERT_TRUE(a.p.game.click("Inventory/Toggle"));
    a.p.game.seconds(0.5f);
    ASSERT_TRUE(a.sim.showing(AdFormat::Banner));
    sb::GameObject* toggle = a.p.game.find("Inventory/Toggle");
    auto* cb = toggle->getComponent<CameraButton>();
    ASSERT_FALSE(cb->panelShown());
    ASSERT_TRUE(a.p.game.click("Inventory/Toggle"));
    EXPECT_TRUE(cb->panelShown()) << "the click reached the toggle, not the banner";
}

TEST(Admob, RewardPaysThirtyOnceHidesTheButtonAndAsksAgain200sLater) {
    // The inner scope writes 100 cash and lets go of the file before the game opens it, so the
    // reward is added to a stored balance.
    TempSettingsFile file;
    {
        sb::Settings before(file.path());
        before.setInt("cash", 100);
    }
    {
        AdsPlay a("android", {}, {}, file.path());
        Display* d = a.display();
        Admob* ad = a.admob();
        EXPECT_FALSE(d->watchAdButton->activeSelf()) << "hidden until a rewarded ad has loaded";
        a.waitForAds();
        ASSERT_TRUE(d->watchAdButton->activeSelf());
        ASSERT_TRUE(a.p.game.click("Canvas/WatchAd"));
        // SDK events reach Admob's handlers through the main thread's queue, so a frame must run
        // before the opening event is logged.
        a.p.game.frames(1);
        EXPECT_TRUE(a.sim.showing(AdFormat::Rewarded));
        EXPECT_EQ(a.logged("HandleRewardedAdOpening event received").size(), 1u);
        // The checks at about 4.8 s and 5.1 s bracket the moment of payment.
        a.p.game.seconds(4.8f);
        EXPECT_EQ(d->cash(), 100) << "not paid before the ad has been watched";
        a.p.game.seconds(0.3f);
        EXPECT_EQ(d->cash(), 130);
        EXPECT_EQ(a.p.game.settings().getInt("cash", 0), 130);
        EXPECT_EQ(d->cashText->text, "130");
        EXPECT_FALSE(d->watchAdButton->activeSelf());
        EXPECT_TRUE(a.logged("HandleUserEarnedReward").empty()) << "the reward logs nothing";

        // The SDK saying it again pays nothing more.
        ad->rewardedAd->onUserEarnedReward.raise(sb::Reward{});
        // The repeat is raised on the main thread above and on another thread here, and the two
        // frames after it give a queued handler time to run. Neither may add another 30.
        std::thread([&] { ad->rewardedAd->onUserEarnedReward.raise(sb::Reward{}); }).join();
        a.p.game.frames(2);
        EXPECT_EQ(d->cash(), 130);

        ASSERT_TRUE(a.p.game.click("AdClose"));
        a.p.game.frames(1);
        EXPECT_EQ(a.logged("HandleRewardedAdClosed event received").size(), 1u);
        // The one request is the one made at the start: closing the ad doesn't ask for the next.
        EXPECT_EQ(a.sim.loadRequests(AdFormat::Rewarded), 1);
        a.p.game.seconds(199.5f);
        EXPECT_EQ(a.sim.loadRequests(AdFormat::Rewarded), 1) << "not before 200 s";
        a.p.game.seconds(0.5f);
        EXPECT_EQ(a.sim.loadRequests(AdFormat::Rewarded), 2);
        a.waitForAds();
        EXPECT_TRUE(d->watchAdButton->activeSelf()) << "the new ad has loaded";
        EXPECT_EQ(a.logged("HandleRewardedAdLoaded event received").size(), 2u);
    }
    // Stored at once: a restart finds it.
    sb::Settings after(file.path());
    EXPECT_EQ(after.getInt("cash", 0), 130);
}

TEST(Admob, EventsRaisedOnTheSdkThreadRunTheirHandlersOnTheMainThread) {
    AdsPlay a;
    std::mutex m;
    std::vector<std::thread::id> raisedOn;
    // Subscribed straight on the ad, so this callback runs on whichever thread raises the event,
    // while Admob's own handler logs from the main thread. It is in place in time because the load
    // takes about a second.
    a.admob()->rewardedAd->onAdLoaded.subscribe([&] {
        std::lock_guard lock(m);
        raisedOn.push_back(std::this_thread::get_id());
    });
    a.waitForAds();
    ASSERT_EQ(raisedOn.size(), 1u);
    EXPECT_NE(raisedOn[0], std::this_thread::get_id());
    // The lines are read directly because logged() drops the thread ids. It also takes this same
    // mutex, so don't call it from here on.
    std::lock_guard lock(a.mutex);
    int handled = 0;
    for (auto& [line, thread] : a.lines)
        if (line.find("event received") != std::string::npos) {
            ++handled;
            EXPECT_EQ(thread, std::this_thread::get_id()) << line;
        }
    // Guards against the loop passing because it matched nothing: the rewarded ad's loaded event
    // gives exactly one line.
    EXPECT_EQ(handled, 1);
}

TEST(Admob, EventsOfARewardedAdThatWasReplacedAreDropped) {
    AdsPlay a;
    Admob* ad = a.admob();
    // This shared pointer keeps the replaced ad alive, so its events can still be raised after
    // Admob has let go of it.
    std::shared_ptr<sb::RewardedAd> old = ad->rewardedAd;
    ad->RequestRewarded();
    ASSERT_NE(ad->rewardedAd, old);
    std::thread([&] {
        old->onAdLoaded.raise();
        old->onUserEarnedReward.raise(sb::Reward{});
    }).join();
    // Time enough for queued events to be handled, but far less than the new ad needs to load, so
    // a visible button or a logged event could come only from the old ad.
    a.p.game.frames(2);
    EXPECT_FALSE(a.display()->watchAdButton->activeSelf());
    EXPECT_EQ(a.display()->cash(), 0);
    EXPECT_TRUE(a.logged("event received").empty());
}

TEST(Admob, RewardedFailuresAreLoggedWithTheSdkMessage) {
    struct Case {
        const char* name;
        sb::SimulatedAdsOptions options;
        bool press;
        std::string line;
    };
    sb::SimulatedAdsOptions failLoad, failShow;
    // The failure flags are indexed by format, so just the rewarded ad fails.
    failLoad.failLoad[size_t(AdFormat::Rewarded)] = true;
    failShow.failShow[size_t(AdFormat::Rewarded)] = true;
    for (const Case& c : {Case{"load", failLoad, false,
                               std::string("HandleRewardedAdFailedToLoad event received with message: ") +
                                   sb::SimulatedAds::kNoFillMessage},
                          Case{"show", failShow, true,
                               std::string("HandleRewardedAdFailedToShow event received with message: ") +
                                   sb::SimulatedAds::kShowFailedMessage}}) {
        AdsPlay a("android", c.options);
        a.waitForAds();
        // After a failed load the button stays hidden, so only the show case has something to
        // press.
        if (c.press) {
            ASSERT_TRUE(a.p.game.click("Canvas/WatchAd"));
        }
        a.p.game.seconds(1);
        // Comparing whole vectors demands exactly one such line with nothing before or after the
        // SDK's message.
        EXPECT_EQ(a.logged(c.line), std::vector<std::string>{c.line}) << c.name;
        EXPECT_EQ(a.display()->cash(), 0);
        // Nothing asks for another rewarded ad then.
        a.p.game.seconds(210);
        // 210 s is longer than the 200 s after which a paid reward asks again, so the count
        // staying at 1 shows that a failure starts no such wait.
        EXPECT_EQ(a.sim.loadRequests(AdFormat::Rewarded), 1) << c.name;
    }
}

TEST(Admob, WatchAdBeforeAnyRewardedAdHasLoadedDoesNothing) {
    AdsPlay a("android", {.loadSeconds = 30});
    // The button is hidden until a load succeeds, so it is turned on by hand to make the early
    // press possible.
    a.display()->watchAdButton->setActive(true);
    a.p.game.frames(1);
    ASSERT_TRUE(a.p.game.click("Canvas/WatchAd"));
    a.p.game.frames(2);
    EXPECT_FALSE(a.sim.showing(AdFormat::Rewarded));
    EXPECT_TRUE(a.logged("event received").empty());
}
