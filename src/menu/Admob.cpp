#include "menu/Admob.h"

#include "core/Display.h"
#include "platform/ads/AdsSdk.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Config.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"

namespace stickbox {

using namespace sb;

namespace {

// The ad unit id settings of one format: Android's, iOS's.
struct UnitIds {
    const char* android;
    const char* ios;
};
constexpr UnitIds kInterstitialIds{"adUnitInterstitialAndroid", "adUnitInterstitialIos"};
constexpr UnitIds kBannerIds{"adUnitBannerAndroid", "adUnitBannerIos"};
constexpr UnitIds kRewardedIds{"adUnitRewardedAndroid", "adUnitRewardedIos"};

// What a rewarded ad pays, whatever the ad network says.
constexpr int kReward = 30;
// Seconds from a paid reward to the request for the next rewarded ad.
constexpr float kRewardedReloadDelay = 200;
// The interstitial is requested again this many seconds after it was shown (strictly more).
constexpr float kReloadDelay = 2.0f;

// The id of the running platform; "" on a platform without ads.
std::string unitId(Engine& engine, const UnitIds& ids) {
    const std::string& p = engine.platform();
    if (p == "android") return engine.config().str(ids.android);
    if (p == "ios") return engine.config().str(ids.ios);
    return "";
}

} // namespace

Admob::Admob() = default;
Admob::~Admob() = default;

void Admob::start() {
    canContinue = false;
    AdsSdk* sdk = engine().ads();
    const std::string& p = engine().platform();
    // Ads exist only on phones; anywhere else no ad object is made and every operation is a no-op.
    if (!sdk || (p != "android" && p != "ios")) return;
    interstitial = sdk->createInterstitial(unitId(engine(), kInterstitialIds));
    canContinue = true;
    interstitial->loadAd(AdRequest{});
    RequestBanner();
    // The first rewarded ad is asked for here, beside the other two, so the watch-ad button can
    // come up in the first session; later ones follow each paid reward.
    RequestRewarded();
}

void Admob::update(float dt) {
    if (!loadGo) return;
    loadTimer += dt;
    if (loadTimer > kReloadDelay) {
        loadNewAd();
        loadGo = false;
        loadTimer = 0;
    }
}

void Admob::RequestBanner() {
    AdsSdk* sdk = engine().ads();
    const std::string id = unitId(engine(), kBannerIds);
    if (!sdk || id.empty()) return;
    bannerView = sdk->createBanner(id, AdSize::Banner, AdPosition::Top);
    bannerView->loadAd(AdRequest{});
    // Shown only while the inventory panel is hidden (ShowBanner).
    bannerView->hide();
}

void Admob::RequestRewarded() {
    AdsSdk* sdk = engine().ads();
    if (!canContinue || !sdk) return;
    const std::string id = unitId(engine(), kRewardedIds);
    if (id.empty()) return;
    rewardedAd = sdk->createRewarded(id);
    rewardPaid = false;
    rewardedAd->loadAd(AdRequest{});

    // The SDK raises these on its own threads. Each is handed to the main thread, where it runs
    // between frames; it is dropped when this component has gone by then, or when it comes from a
    // rewarded ad that is no longer the current one.
    MainThreadQueue& queue = engine().mainThread();
    const PostOwner owner(this);
    const std::weak_ptr<RewardedAd> from = rewardedAd;
    auto onMain = [this, &queue, owner, from](std::function<void()> handler) {
        queue.post(
            [this, from, handler = std::move(handler)] {
                std::shared_ptr<RewardedAd> ad = from.lock();
                if (ad && ad == rewardedAd) handler();
            },
            owner);
    };
    rewardedAd->onAdLoaded.subscribe([onMain, this] { onMain([this] { HandleRewardedAdLoaded(); }); });
    rewardedAd->onAdFailedToLoad.subscribe([onMain, this](const AdErrorEventArgs& e) {
        onMain([this, m = e.message] { HandleRewardedAdFailedToLoad(m); });
    });
    rewardedAd->onAdOpening.subscribe([onMain, this] { onMain([this] { HandleRewardedAdOpening(); }); });
    rewardedAd->onAdFailedToShow.subscribe([onMain, this](const AdErrorEventArgs& e) {
        onMain([this, m = e.message] { HandleRewardedAdFailedToShow(m); });
    });
    rewardedAd->onUserEarnedReward.subscribe([onMain, this](const Reward&) {
        onMain([this] {
            // One ad pays once, however often the SDK says so.
            if (rewardPaid) return;
            rewardPaid = true;
            HandleUserEarnedReward();
        });
    });
    rewardedAd->onAdClosed.subscribe([onMain, this] { onMain([this] { HandleRewardedAdClosed(); }); });
}

void Admob::loadNewAd() {
    if (interstitial) interstitial->loadAd(AdRequest{});
}

void Admob::showInit() {
    if (!interstitial) return;
    interstitial->show();
    loadGo = true;
}

void Admob::ShowBanner() {
    if (canContinue && bannerView) bannerView->show();
}

void Admob::HideBanner() {
    if (canContinue && bannerView) bannerView->hide();
}

bool Admob::bannerOnScreen() const {
    return bannerView && bannerView->onScreen();
}

void Admob::ShowRewardedAd() {
    if (rewardedAd && rewardedAd->isLoaded()) rewardedAd->show();
}

bool Admob::interstitialIsLoaded() const {
    return interstitial && interstitial->isLoaded();
}

void Admob::HandleRewardedAdLoaded() {
    engine().log().info("HandleRewardedAdLoaded event received");
    if (Display* d = Display::of(scene()); d && d->watchAdButton) d->watchAdButton->setActive(true);
}

void Admob::HandleRewardedAdFailedToLoad(const std::string& message) {
    engine().log().info("HandleRewardedAdFailedToLoad event received with message: ", message);
}

void Admob::HandleRewardedAdOpening() {
    engine().log().info("HandleRewardedAdOpening event received");
}

void Admob::HandleRewardedAdFailedToShow(const std::string& message) {
    engine().log().info("HandleRewardedAdFailedToShow event received with message: ", message);
}

void Admob::HandleRewardedAdClosed() {
    engine().log().info("HandleRewardedAdClosed event received");
}

void Admob::HandleUserEarnedReward() {
    Display* d = Display::of(scene());
    if (!d) return;
    // Cash, the store under "cash" and the cash text, in one step.
    d->addCash(kReward);
    if (d->watchAdButton) d->watchAdButton->setActive(false);
    startRoutine(WaitAndCallLoadRewarded());
}

Routine Admob::WaitAndCallLoadRewarded() {
    co_await wait(kRewardedReloadDelay);
    RequestRewarded();
}

void Admob::showInterstitial() {
    showInit();
    loadNewAd();
}

Admob* Admob::of(const Scene& scene) {
    Camera* cam = scene.mainCamera();
    return cam ? cam->gameObject().getComponent<Admob>() : nullptr;
}

} // namespace stickbox

void stickbox::Admob::reflect(sb::TypeBuilder<Admob>& t) {
    t.field("canContinue", &Admob::canContinue)
        .field("loadGo", &Admob::loadGo)
        .field("loadTimer", &Admob::loadTimer)
        .field("rewardPaid", &Admob::rewardPaid)
        .handler("ShowBanner", &Admob::ShowBanner)
        .handler("HideBanner", &Admob::HideBanner)
        .handler("ShowRewardedAd", &Admob::ShowRewardedAd);
}
