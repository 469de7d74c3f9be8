#pragma once
// What the play screen asks of the game's ads: the banner under a hidden inventory and the
// interstitial at a break. The menu's ads wrapper (Admob, on the main camera) answers; the toolbar
// and the gift panel's Next ask here, so neither stands on the menu.
#include "platform/engine/Scene.h"

namespace stickbox {

class GameAds {
  public:
    virtual void ShowBanner() = 0;
    virtual void HideBanner() = 0;
    /// Whether an interstitial exists and reports that it is loaded.
    virtual bool interstitialIsLoaded() const = 0;
    /// Shows the interstitial and asks for the next one at once.
    virtual void showInterstitial() = 0;

    /// The ads on the scene's main camera, or nullptr (the menu's scene has none).
    static GameAds* of(const sb::Scene& scene);

  protected:
    ~GameAds() = default;
};

} // namespace stickbox
