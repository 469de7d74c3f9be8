#include "menu/Admob.h"

#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"

namespace stickbox {

// The ads themselves come with the ads interface; until then this is a platform without ads.
Admob::Admob() = default;
Admob::~Admob() = default;

void Admob::start() {}
void Admob::update(float) {}
void Admob::RequestBanner() {}
void Admob::RequestRewarded() {}
void Admob::loadNewAd() {}
void Admob::showInit() {}
void Admob::ShowBanner() {}
void Admob::HideBanner() {}
void Admob::ShowRewardedAd() {}
bool Admob::interstitialIsLoaded() const {
    return false;
}
void Admob::HandleRewardedAdLoaded() {}
void Admob::HandleRewardedAdFailedToLoad(const std::string&) {}
void Admob::HandleRewardedAdOpening() {}
void Admob::HandleRewardedAdFailedToShow(const std::string&) {}
void Admob::HandleRewardedAdClosed() {}
void Admob::HandleUserEarnedReward() {}
sb::Routine Admob::WaitAndCallLoadRewarded() {
    co_return;
}
Admob* Admob::of(const sb::Scene& scene) {
    sb::Camera* cam = scene.mainCamera();
    return cam ? cam->gameObject().getComponent<Admob>() : nullptr;
}

} // namespace stickbox

void stickbox::Admob::reflect(sb::TypeBuilder<Admob>& t) {
    t.field("canContinue", &Admob::canContinue)
        .field("loadGo", &Admob::loadGo)
        .field("loadTimer", &Admob::loadTimer);
}
