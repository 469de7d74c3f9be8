/*
 * Checks the form of ad unit ids and supplies ad objects that do nothing. The create methods
 * ignore their arguments and return a real object rather than null, so callers can load and show
 * without a null check. isAdUnitId() is independent of the null ads; the simulated backend calls
 * it when a load ends.
 */
#include "platform/ads/NullAds.h"

namespace sb {

bool isAdUnitId(const std::string& id) {
    constexpr std::string_view prefix = "ca-app-pub-";
    // prefix, 16 digits, '/', 10 digits
    if (id.size() != prefix.size() + 16 + 1 + 10 || id.compare(0, prefix.size(), prefix) != 0) return false;
    for (size_t i = prefix.size(); i < id.size(); ++i) {
        // The prefix is 11 characters long, so the slash belongs at index 27 of the 38, with
        // digits on both sides.
        bool slash = i == prefix.size() + 16;
        if (slash ? id[i] != '/' : (id[i] < '0' || id[i] > '9')) return false;
    }
    return true;
}

namespace {

class NullInterstitial : public InterstitialAd {
  public:
    void loadAd(const AdRequest&) override {}
    bool isLoaded() const override { return false; }
    void show() override {}
};

class NullBanner : public BannerView {
  public:
    void loadAd(const AdRequest&) override {}
    void show() override {}
    void hide() override {}
};

class NullRewarded : public RewardedAd {
  public:
    void loadAd(const AdRequest&) override {}
    bool isLoaded() const override { return false; }
    void show() override {}
};

} // namespace

std::shared_ptr<InterstitialAd> NullAds::createInterstitial(const std::string&) {
    return std::make_shared<NullInterstitial>();
}

std::shared_ptr<BannerView> NullAds::createBanner(const std::string&, AdSize, AdPosition) {
    return std::make_shared<NullBanner>();
}

std::shared_ptr<RewardedAd> NullAds::createRewarded(const std::string&) {
    return std::make_shared<NullRewarded>();
}

} // namespace sb
