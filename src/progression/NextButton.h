#pragma once
// The gift panel's Next button: closes the panel and paces the interstitial ad (every other press).
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace stickbox {

class NextButton : public sb::Component {
  public:
    void OnClickNextButton();

  private:
    sb::Routine WaitAndCallAd();
};

} // namespace stickbox
