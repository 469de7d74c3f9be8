#pragma once
// The mobile ads SDK as the game sees it: interstitial, banner and rewarded ads and the rewarded
// ad's events, nothing more. A backend implements it: NullAds (no ads at all) or SimulatedAds (drawn
// by the engine, for tests and desktop runs); a phone build would put the real SDK behind it.
//
//   auto ad = engine.ads().createRewarded("ca-app-pub-0000000000000000/3000000001");
//   ad->loadAd(AdRequest{});
//   ad->onAdLoaded.subscribe([&queue] { queue.post([] { /* main thread */ }); });
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace sb {

/// A request with no options (no keywords, no targeting): the only kind the game makes.
struct AdRequest {};

/// Banner sizes: only the SDK's standard banner (320x50 density-independent pixels).
enum class AdSize { Banner };
/// Where a banner sits: only the top of the screen.
enum class AdPosition { Top };

/// What a failed load or show reports.
struct AdErrorEventArgs {
    std::string message;
};

/// What a rewarded ad says it pays. The game pays its own fixed amount and does not read it.
struct Reward {
    std::string type;
    double amount = 0;
};

/// An event of an ad. Handlers run on the SDK's own threads, never on the main thread: a handler
/// that touches the game posts to the main-thread queue. Any thread may subscribe; handlers run
/// in the order they were subscribed.
template <class... Args> class AdEvent {
  public:
    using Handler = std::function<void(Args...)>;
    void subscribe(Handler h) {
        std::lock_guard lock(mutex_);
        handlers_.push_back(std::move(h));
    }
    /// The SDK side: calls every handler on the calling thread (outside the lock, so a handler may
    /// subscribe more).
    void raise(Args... args) const {
        std::vector<Handler> now;
        {
            std::lock_guard lock(mutex_);
            now = handlers_;
        }
        for (const Handler& h : now)
            h(args...);
    }

  private:
    mutable std::mutex mutex_;
    std::vector<Handler> handlers_;
};

/// Main thread only, like every ad operation below: calls return at once and the work (the
/// network, the screen) happens later.
class InterstitialAd {
  public:
    virtual ~InterstitialAd() = default;
    /// Starts fetching an ad into this object. A load while one is under way, or while an ad is
    /// loaded and not yet shown, changes nothing.
    virtual void loadAd(const AdRequest& request) = 0;
    /// An ad has been fetched and not yet shown.
    virtual bool isLoaded() const = 0;
    /// Covers the screen with the loaded ad until the player closes it; showing uses it up. Does
    /// nothing when none is loaded.
    virtual void show() = 0;
};

class BannerView {
  public:
    virtual ~BannerView() = default;
    /// Starts fetching the banner's ad; a shown banner appears once it has loaded.
    virtual void loadAd(const AdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    /// Whether the banner is on screen now (loaded and shown): the standard 320x50 dp strip at the
    /// top, which the game's controls keep clear of.
    virtual bool onScreen() const { return false; }
};

class RewardedAd {
  public:
    virtual ~RewardedAd() = default;
    /// Starts fetching an ad into this object; ends in onAdLoaded or onAdFailedToLoad.
    virtual void loadAd(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    /// Shows the loaded ad: onAdOpening, then onUserEarnedReward once it has been watched, and
    /// onAdClosed when the player closes it; or onAdFailedToShow.
    virtual void show() = 0;

    AdEvent<> onAdLoaded;
    AdEvent<const AdErrorEventArgs&> onAdFailedToLoad;
    AdEvent<> onAdOpening;
    AdEvent<const AdErrorEventArgs&> onAdFailedToShow;
    AdEvent<> onAdClosed;
    AdEvent<const Reward&> onUserEarnedReward;
};

/// Makes the ad objects. An ad unit id has the SDK's form ca-app-pub-<16 digits>/<10 digits>.
class AdsSdk {
  public:
    virtual ~AdsSdk() = default;
    virtual std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) = 0;
    virtual std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size,
                                                     AdPosition position) = 0;
    virtual std::shared_ptr<RewardedAd> createRewarded(const std::string& adUnitId) = 0;
};

/// Whether `id` has the SDK's ad unit id form ca-app-pub-<16 digits>/<10 digits>.
bool isAdUnitId(const std::string& id);

} // namespace sb
