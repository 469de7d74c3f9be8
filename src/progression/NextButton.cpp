#include "progression/NextButton.h"

#include "core/Display.h"
#include "core/GameAds.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/render/Animator.h"

namespace stickbox {

using namespace sb;

void NextButton::OnClickNextButton() {
    Display* d = Display::of(scene());
    Animator* anim = d && d->giftUI ? d->giftUI->getComponent<Animator>() : nullptr;
    // A player still tapping the dying figure would otherwise close the panel before seeing the
    // amount: presses count only once the panel's "go" has played out.
    if (anim && anim->isPlaying() && anim->currentClip() == "go") return;
    startRoutine(WaitAndCallAd());
    if (anim) anim->setTrigger("end");
}

Routine NextButton::WaitAndCallAd() {
    co_await wait(0.3f);
    Display* d = Display::of(scene());
    if (!d) co_return;
    // Every other press, and only when an interstitial is ready: a press that finds none is not
    // made up later. The toolbar's 50-second pacing does not hold this path back.
    GameAds* ads = GameAds::of(scene());
    if (engine().platform() != "windows-editor" && (d->adPacing.nextPresses & 1) == 0 && ads &&
        ads->interstitialIsLoaded())
        ads->showInterstitial();
    d->adPacing.nextPresses += 1;
}

} // namespace stickbox

void stickbox::NextButton::reflect(sb::TypeBuilder<NextButton>& t) {
    t.handler("OnClickNextButton", &NextButton::OnClickNextButton);
}
