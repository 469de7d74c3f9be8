#pragma once
// The root of the simulated ads' overlay, on its own canvas above the game's: the close buttons of
// the full-screen ads call its Close, and it fits the ads to the screen at hand. The banner is the
// 320x50 dp of a standard banner, at the top centre below the safe area's top; a full-screen ad's
// card (drawn for 1280x720) scales to fit inside the safe area, and its close button, or the rewarded
// ad's countdown before it, stands in the screen's top-right corner at a finger's size.
#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/render/UiArranger.h"

namespace sb {

class SimulatedAdView : public Component, public UiArranger {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<SimulatedAdView>& t);

    /// The banner strip; each full-screen ad's card and close button; the rewarded ad's countdown.
    ObjectRef banner, interstitialCard, interstitialClose, rewardedCard, rewardedClose, countdown;

    /// Closes the full-screen ad that is up (the engine's ads must be SimulatedAds).
    void Close();

    void arrangeUi(const UiArea& area) override;

    /// The banner's size in canvas units: 320x50 dp, as a phone's SDK draws it, and never under
    /// 320x50 screen pixels (a desktop page's banner is 320x50 CSS pixels); at most the safe width.
    static Vec2 bannerUnits(const UiArea& area);

    /// A standard banner's size, in density-independent pixels.
    static constexpr float kBannerWidthDp = 320, kBannerHeightDp = 50;
    /// The banner's art, in its pixels (two to a dp).
    static constexpr float kBannerArtWidth = 640;
    /// The close button's (and the countdown's) side, and the gap to the safe area's edges, in units.
    static constexpr float kCloseUnits = 96, kMargin = 12;
    /// The full-screen cards are drawn for this screen.
    static constexpr float kCardWidth = 1280, kCardHeight = 720;
};

} // namespace sb
