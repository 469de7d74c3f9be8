#pragma once
// The ads SDK of a build without one: its ads never load, show nothing and raise no event. An
// engine starts with it; the game makes no ad object at all on platforms without ads.
#include "platform/ads/AdsSdk.h"

namespace sb {

class NullAds : public AdsSdk {
  public:
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& adUnitId) override;
    std::shared_ptr<BannerView> createBanner(const std::string& adUnitId, AdSize size,
                                             AdPosition position) override;
    std::shared_ptr<RewardedAd> createRewarded(const std::string& adUnitId) override;
};

} // namespace sb
