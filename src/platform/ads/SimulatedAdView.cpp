/*
 * Passes the overlay's close click on to the engine's ads backend; with a backend of another type
 * the cast gives null and the click does nothing.
 */
#include "platform/ads/SimulatedAdView.h"

#include "platform/ads/SimulatedAds.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Registry.h"

namespace sb {

void SimulatedAdView::Close() {
    if (auto* ads = dynamic_cast<SimulatedAds*>(engine().ads())) ads->closeFullScreen();
}

} // namespace sb

void sb::SimulatedAdView::reflect(sb::TypeBuilder<SimulatedAdView>& t) {
    t.handler("Close", &SimulatedAdView::Close);
}
