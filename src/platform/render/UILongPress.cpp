/*
 * Times one press: pressBegan resets the state, pressHeld adds up frame times until the bindings
 * fire, and pressEnded reports whether they did.
 */
#include "platform/render/UILongPress.h"

namespace sb {

void UILongPress::pressBegan(Vec2 at) {
    held_ = 0;
    from_ = at;
    moved_ = fired_ = false;
}

void UILongPress::pressHeld(float dt, Vec2 at) {
    if (fired_ || moved_) return;
    if ((at - from_).length() > slop) {
        // Sticky until the press ends: moving back within the slop does not resume the timing.
        moved_ = true;
        return;
    }
    held_ += dt;
    // The small tolerance absorbs float rounding in the sum: 0.599995 already counts as 0.6.
    if (held_ + 1e-5f < seconds) return;
    fired_ = true;
    ++count_;
    // A handler may change the bindings: call a copy.
    std::vector<HandlerBinding> bindings = onLongPress;
    for (const HandlerBinding& b : bindings)
        invokeHandler(b);
}

bool UILongPress::pressEnded() {
    const bool wasLong = fired_;
    held_ = 0;
    moved_ = fired_ = false;
    return wasLong;
}

} // namespace sb

void sb::UILongPress::reflect(sb::TypeBuilder<UILongPress>& t) {
    t.field("onLongPress", &UILongPress::onLongPress)
        .field("seconds", &UILongPress::seconds)
        .positive(60)
        .field("slop", &UILongPress::slop)
        .range(0, 10000);
}
