#pragma once
// The root of the simulated ads' overlay: the close buttons of the full-screen ads call its Close.
#include "platform/engine/Component.h"

namespace sb {

class SimulatedAdView : public Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<SimulatedAdView>& t);
    /// Closes the full-screen ad that is up (the engine's ads must be SimulatedAds).
    void Close();
};

} // namespace sb
