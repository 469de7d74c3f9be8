#include "progression/WatchAd.h"

#include "platform/engine/Registry.h"

namespace stickbox {

// Rewarded ads come with the ads wrapper. Until then no rewarded ad is ever loaded, the button stays
// hidden, and a press does what a press without a loaded ad does: nothing.
void WatchAd::OnClickWatchAd() {}

} // namespace stickbox

void stickbox::WatchAd::reflect(sb::TypeBuilder<WatchAd>& t) {
    t.handler("OnClickWatchAd", &WatchAd::OnClickWatchAd);
}
