#include "progression/NextButton.h"

#include "core/Display.h"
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
    // Interstitials come with the ads wrapper; without it there is never one loaded, so a press
    // only counts, as on a platform without ads.
    d->adShowCounterNext += 1;
}

} // namespace stickbox

void stickbox::NextButton::reflect(sb::TypeBuilder<NextButton>& t) {
    t.handler("OnClickNextButton", &NextButton::OnClickNextButton);
}
