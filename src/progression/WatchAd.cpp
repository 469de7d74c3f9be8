#include "progression/WatchAd.h"

#include "menu/Admob.h"
#include "platform/engine/Registry.h"

namespace stickbox {

// Shows the rewarded ad when one has loaded; the wrapper pays the reward when it has been watched.
void WatchAd::OnClickWatchAd() {
    if (Admob* ads = Admob::of(scene())) ads->ShowRewardedAd();
}

} // namespace stickbox

void stickbox::WatchAd::reflect(sb::TypeBuilder<WatchAd>& t) {
    t.handler("OnClickWatchAd", &WatchAd::OnClickWatchAd);
}
