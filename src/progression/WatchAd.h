#pragma once
// The watch-ad button: shows a loaded rewarded ad, whose reward the ads wrapper pays.
#include "platform/engine/Component.h"

namespace stickbox {

class WatchAd : public sb::Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<WatchAd>& t);
    void OnClickWatchAd();
};

} // namespace stickbox
