#pragma once

namespace sb {
class Registry;
/// Registers the ads components (SimulatedAdView, the simulated ads' overlay). Safe to call more
/// than once.
void registerAdsComponents(Registry& r);
} // namespace sb
