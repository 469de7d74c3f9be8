#pragma once
// The watch-ad button: shows a loaded rewarded ad, whose reward the ads wrapper pays.
#include "platform/engine/Component.h"

namespace stickbox {

class WatchAd : public sb::Component {
  public:
    void OnClickWatchAd();
};

} // namespace stickbox
