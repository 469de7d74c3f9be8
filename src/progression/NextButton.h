#pragma once
// The gift panel's Next button: closes the panel and paces the interstitial ad (every other press).
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace stickbox {

class NextButton : public sb::Component {
  public:
    void OnClickNextButton();

  private:
    sb::Routine WaitAndCallAd();
};

} // namespace stickbox
