#pragma once
// An ads SDK that the engine plays itself, for tests and desktop runs (--simulate-ads): our own
// made-up ads, drawn as UI on a canvas of their own above the game's.
//
// - Loads take `loadSeconds` of game time; loads and shows of a format can be made to fail, and an
//   ad unit id not in the SDK's form always fails to load.
// - The interstitial covers the screen with a close button; the banner is a strip at the top while
//   it is shown and loaded; the rewarded ad covers the screen with a countdown, pays its reward when
//   the countdown ends and then offers its close button.
// - The rewarded ad's events are raised on a worker thread, as a real SDK raises them on its own.
//   They are raised once per frame, after the per-frame steps, and the frame waits until they have
//   been (a few microseconds), so whatever the handlers post reaches the main thread at the very
//   next frame and a replay with the same input gives the same run.
//
// Scripted input closes the full-screen ads with `click @AdClose`.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ads/AdsSdk.h"
#include "platform/engine/Handle.h"

namespace sb {

class Config;
class Engine;
class Scene;
class UIText;

enum class AdFormat { Interstitial, Banner, Rewarded };

struct SimulatedAdsOptions {
    /// Game seconds from loadAd to loaded (or failed), >= 0.
    float loadSeconds = 1;
    /// Game seconds the rewarded ad must be watched before it pays.
    float rewardSeconds = 5;
    /// Indexed by AdFormat: loads, or shows, of that format fail.
    std::array<bool, 3> failLoad{};
    std::array<bool, 3> failShow{};

    /// simulatedAdLoadSeconds, simulatedAdLoadFails and simulatedAdShowFails of the config.
    static SimulatedAdsOptions fromConfig(const Config& config);
};

class SimulatedAds : public AdsSdk {
  public:
    SimulatedAds(Engine& engine, SimulatedAdsOptions options);
    ~SimulatedAds() override;

    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) override;
    std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size,
                                             AdPosition position) override;
    std::shared_ptr<RewardedAd> createRewarded(const std::string& adUnitId) override;

    /// Main thread, once a frame after the per-frame steps (SimulatedAdsClock calls it): advances
    /// loads and the countdown by `dt` game seconds, puts the ads on screen in `scene` and raises
    /// the due events.
    void update(Scene& scene, float dt);

    /// Closes the full-screen ad, as its close button does. Nothing when none is up.
    void closeFullScreen();

    /// What the player sees: the full-screen ad of that format, or the banner strip.
    bool showing(AdFormat format) const;
    /// Seconds of the rewarded ad still to watch (0 once it has paid or when none is up).
    float rewardSecondsLeft() const;
    /// loadAd calls, and full-screen ads put up, so far by format.
    int loadRequests(AdFormat format) const { return loadRequests_[size_t(format)]; }
    int shows(AdFormat format) const { return shows_[size_t(format)]; }
    /// The options in force; tests may change the failures between frames.
    SimulatedAdsOptions& options() { return options_; }

    /// The message of a failed load or show, as the SDK reports it.
    static constexpr const char* kNoFillMessage = "No fill: the simulated ad network has no ad for this unit";
    static constexpr const char* kShowFailedMessage = "The simulated ad could not be shown";
    static constexpr const char* kNotLoadedMessage = "The ad is not loaded";
    static constexpr const char* kBusyMessage = "Another full-screen ad is showing";

  private:
    class Ad;
    class Interstitial;
    class Banner;
    class Rewarded;
    struct Link;

    void tickLoads(float dt);
    void tickFullScreen(float dt);
    void syncOverlay(Scene& scene);
    void buildOverlay(Scene& scene);
    void raise(std::function<void()> event);
    void flushEvents();
    bool fullScreenUp() const;

    Engine& engine_;
    SimulatedAdsOptions options_;
    std::shared_ptr<Link> link_; // the ads reach the backend through it; cleared when it goes
    std::vector<std::weak_ptr<Ad>> ads_;
    std::weak_ptr<Ad> fullScreen_;
    float rewardLeft_ = 0;
    bool rewardPaid_ = false;
    std::array<int, 3> loadRequests_{};
    std::array<int, 3> shows_{};
    std::vector<std::function<void()>> outbox_; // events to raise at the end of the frame

    // The overlay in the current scene (handles read as none once that scene is gone).
    ObjectRef root_, banner_, interstitial_, rewarded_, rewardClose_, countdownRing_;
    Ref<UIText> countdown_, status_;
    bool rewardSoundPlayed_ = false;
};

/// Makes SimulatedAds the engine's ads SDK and adds the engine area that runs its clock. Returns it
/// (owned by the engine).
SimulatedAds& installSimulatedAds(Engine& engine, SimulatedAdsOptions options);

} // namespace sb
