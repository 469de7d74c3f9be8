#pragma once
// Places the play screen's groups of controls for the screen at hand: the top bar (cash, the
// watch-ad button, saves), the drawer (tabs, one page of slots, its arrow), the bottom bar (the time
// bar, the toolbar, the item counter), the detonation column and the Continue offer, and the modal
// panels (gift, replay, clear-one-kind, saves). Groups wrap into more rows or columns, and spacing
// shrinks, before anything overlaps; no control that takes presses gets under the canvas's least hit
// size; the promo picture takes free room beside them. While a modal panel (or a simulated
// full-screen ad) shows, the drawer goes away and a veil beneath the panel takes every
// press meant for what it covers.
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Handle.h"
#include "platform/render/UiArranger.h"

namespace stickbox {

class PlayLayout : public sb::Component, public sb::UiArranger {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<PlayLayout>& t);

    sb::ObjectRef cashPlate, saves, watchAd, itemCount;
    /// The promo picture's card (its Animator's "go" clip is rewritten to pop in at its place) and
    /// its size at full scale, in canvas units.
    sb::ObjectRef promo;
    sb::Vec2 promoSize{272, 212};
    /// The least scale the promo picture is shown at (its frame, which takes the tap, stays at least
    /// the least hit size); with less room it waits off screen.
    float promoLeast = 0.56f;
    /// Upright, the open drawer keeps clear of this much above the floor (world units: the standing
    /// figure), taking smaller sizes where it would not.
    float figureClear = 2.1f;
    /// The drawer: the sliding panel (its Animator's "fadeIn" and "fadeOut" clips are rewritten to
    /// slide by its height), its tab row, its arrow (a child of the panel) and its pages.
    sb::ObjectRef inventory, tabs, toggle;
    std::vector<sb::ObjectRef> pages;
    /// The bottom bar's two groups; their children are the buttons.
    sb::ObjectRef timeBar, toolbar;
    /// The detonation buttons (shown one by one as items are placed) and the Continue offer.
    std::vector<sb::ObjectRef> attacks;
    sb::ObjectRef continueButton;
    /// The offer of a sandbox shared as a link (above Continue) and the one line on sharing.
    sb::ObjectRef sharedOffer, shareNotice;
    /// Modal panels, and the veils laid beneath the gift and save panels while they show.
    sb::ObjectRef giftPanel, giftVeil, replay, kindWindow, kindFrame, kindGrid, savePanel, saveVeil;

    void arrangeUi(const sb::UiArea& area) override;
    void update(float dt) override;
    void validate(std::vector<std::string>& problems) const override;

    /// Gap between controls and margin to the screen's (safe) edge, in canvas units.
    static constexpr float gap = 10, margin = 12;

  private:
    /// One arrangement with the nominal sizes times `k`; the room left between the open drawer and
    /// the bottom bar (negative: they overlap).
    float arrangeAt(const sb::UiArea& area, float k);
    bool bannerWas_ = false, adWas_ = false;
};

} // namespace stickbox
