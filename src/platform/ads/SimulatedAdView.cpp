#include "platform/ads/SimulatedAdView.h"

#include <algorithm>

#include "platform/ads/SimulatedAds.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/render/RectTransform.h"

namespace sb {

void SimulatedAdView::Close() {
    if (auto* ads = dynamic_cast<SimulatedAds*>(engine().ads())) ads->closeFullScreen();
}

namespace {

// Anchors a rect to a corner or edge of its parent at `anchor`, with its own pivot there.
void anchorAt(RectTransform* rt, Vec2 anchor, Vec2 size, Vec2 at) {
    if (!rt) return;
    rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
    rt->sizeDelta = size;
    rt->anchoredPosition = at;
}

RectTransform* rectOf(const ObjectRef& o) {
    return o ? o->getComponent<RectTransform>() : nullptr;
}

} // namespace

Vec2 SimulatedAdView::bannerUnits(const UiArea& a) {
    const float perDp = std::max(a.pixelsPerDp, 1.0f) / a.scale;
    const float k = std::min(1.0f, (a.size.x - a.left - a.right) / (kBannerWidthDp * perDp));
    return Vec2{kBannerWidthDp, kBannerHeightDp} * (perDp * k);
}

void SimulatedAdView::arrangeUi(const UiArea& a) {
    if (GameObject* strip = banner.get()) {
        const float k = bannerUnits(a).x / kBannerArtWidth;
        anchorAt(strip->getComponent<RectTransform>(), {0.5f, 1},
                 {kBannerArtWidth, kBannerArtWidth * kBannerHeightDp / kBannerWidthDp},
                 {(a.left - a.right) * 0.5f, -a.top});
        strip->setLocalScale({k, k, 1});
    }
    // A full-screen card: as large as the safe area holds (never larger than drawn), in its middle.
    const float safeW = a.size.x - a.left - a.right - 2 * kMargin;
    const float safeH = a.size.y - a.top - a.bottom - 2 * kMargin;
    const float k = std::clamp(std::min(safeW / kCardWidth, safeH / kCardHeight), 0.05f, 1.0f);
    const Vec2 middle{(a.left - a.right) * 0.5f, (a.bottom - a.top) * 0.5f};
    for (const ObjectRef* card : {&interstitialCard, &rewardedCard})
        if (GameObject* c = card->get()) {
            anchorAt(c->getComponent<RectTransform>(), {0.5f, 0.5f}, {kCardWidth, kCardHeight}, middle);
            c->setLocalScale({k, k, 1});
        }
    // The close button in the screen's top-right corner, clear of the safe area; the countdown
    // waits in its place until the reward is earned.
    const Vec2 corner{-(a.right + kMargin), -(a.top + kMargin)};
    for (const ObjectRef* b : {&interstitialClose, &rewardedClose, &countdown})
        anchorAt(rectOf(*b), {1, 1}, {kCloseUnits, kCloseUnits}, corner);
}

} // namespace sb

void sb::SimulatedAdView::reflect(sb::TypeBuilder<SimulatedAdView>& t) {
    t.field("banner", &SimulatedAdView::banner)
        .field("interstitialCard", &SimulatedAdView::interstitialCard)
        .field("interstitialClose", &SimulatedAdView::interstitialClose)
        .field("rewardedCard", &SimulatedAdView::rewardedCard)
        .field("rewardedClose", &SimulatedAdView::rewardedClose)
        .field("countdown", &SimulatedAdView::countdown)
        .handler("Close", &SimulatedAdView::Close);
}
