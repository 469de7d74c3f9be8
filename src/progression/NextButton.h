#pragma once
// The gift panel's Next button: closes the panel and paces the interstitial ad (every other press).
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace stickbox {

class NextButton : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<NextButton>& t);
    void OnClickNextButton();

  private:
    sb::Routine WaitAndCallAd();
};

} // namespace stickbox
