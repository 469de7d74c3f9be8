#pragma once
// The ads wrapper on the main camera, beside Display: creates the interstitial, banner and rewarded
// ads for the running platform, loads and reloads them, shows them and handles the rewarded ad's
// events. On platforms without ads no ad object exists and every operation does nothing.
//
// Main thread only. The SDK raises the rewarded ad's events on its own threads; they are handed to
// the main thread and the Handle... handlers run there between frames.
#include <memory>
#include <string>

#include "core/GameAds.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace sb {
class InterstitialAd;
class BannerView;
class RewardedAd;
} // namespace sb

namespace stickbox {

class Admob : public sb::Component, public GameAds {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<Admob>& t);
    Admob();
    ~Admob() override;

    /// The interstitial for this platform, or none.
    std::shared_ptr<sb::InterstitialAd> interstitial;
    /// The banner, or none; hidden until the inventory panel is first hidden.
    std::shared_ptr<sb::BannerView> bannerView;
    /// The current rewarded ad (a new one per request), or none.
    std::shared_ptr<sb::RewardedAd> rewardedAd;
    /// Ads exist on this platform (Android or iOS).
    bool canContinue = false;

    void start() override;
    void update(float dt) override;

    void RequestBanner();
    void RequestRewarded();
    void loadNewAd();
    void showInit();
    void ShowBanner() override;
    void HideBanner() override;
    /// Whether the banner is on screen now.
    bool bannerOnScreen() const;
    void ShowRewardedAd();

    /// Whether an interstitial exists and reports that it is loaded (the toolbar gate asks).
    bool interstitialIsLoaded() const override;
    /// Shows the interstitial and asks for the next one at once (both of the game's gates end here).
    void showInterstitial() override;
    /// A shown interstitial's delayed reload is pending (loadGo), and the seconds summed toward it.
    bool reloadPending() const { return loadGo; }
    float reloadTimer() const { return loadTimer; }

    void HandleRewardedAdLoaded();
    void HandleRewardedAdFailedToLoad(const std::string& message);
    void HandleRewardedAdOpening();
    void HandleRewardedAdFailedToShow(const std::string& message);
    void HandleRewardedAdClosed();
    void HandleUserEarnedReward();

    /// The Admob on the scene's main camera, or nullptr.
    static Admob* of(const sb::Scene& scene);

  private:
    sb::Routine WaitAndCallLoadRewarded();

    bool loadGo = false;
    float loadTimer = 0;
    /// The current rewarded ad has paid its reward.
    bool rewardPaid = false;
};

} // namespace stickbox
