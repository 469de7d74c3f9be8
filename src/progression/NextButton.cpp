#include "progression/NextButton.h"

#include "core/Display.h"
#include "menu/Admob.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/render/Animator.h"

namespace stickbox {

using namespace sb;

void NextButton::OnClickNextButton() {
    startRoutine(WaitAndCallAd());
    Display* d = Display::of(scene());
    if (d && d->giftUI)
        if (auto* anim = d->giftUI->getComponent<Animator>()) anim->setTrigger("end");
}

Routine NextButton::WaitAndCallAd() {
    co_await wait(0.3f);
    Display* d = Display::of(scene());
    if (!d) co_return;
    // Every other press, and only when an interstitial is ready: a press that finds none is not
    // made up later. The toolbar's 50-second pacing does not hold this path back.
    Admob* ads = Admob::of(scene());
    if (engine().platform() != "windows-editor" && (d->adShowCounterNext & 1) == 0 && ads &&
        ads->interstitialIsLoaded())
        d->showAd();
    d->adShowCounterNext += 1;
}

} // namespace stickbox

void stickbox::NextButton::reflect(sb::TypeBuilder<NextButton>& t) {
    t.handler("OnClickNextButton", &NextButton::OnClickNextButton);
}
