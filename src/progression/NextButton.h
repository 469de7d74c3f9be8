#pragma once
// The gift panel's Next button: closes the panel and paces the interstitial ad (every other press).
// It sits on an object that stays active (the Canvas), not on the button inside the panel: the panel
// is deactivated when it closes, which would end the ad routine that may still be waiting.
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace stickbox {

class NextButton : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<NextButton>& t);
    /// Ignored while the gift panel's "go" clip is still playing.
    void OnClickNextButton();

  private:
    sb::Routine WaitAndCallAd();
};

} // namespace stickbox
