/*
 * Registers the simulated ad overlay's component under the name its button bindings use.
 */
#include "platform/ads/AdsComponents.h"

#include "platform/ads/SimulatedAdView.h"
#include "platform/engine/Registry.h"

namespace sb {
void registerAdsComponents(Registry& r) {
    r.add<SimulatedAdView>("SimulatedAdView");
}
} // namespace sb
