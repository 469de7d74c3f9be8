/*
 * Keeps an image's sprite measured and marks the UI layout changed when the component comes, goes
 * or is switched.
 */
#include "platform/render/UIImage.h"

#include "platform/engine/Registry.h"
#include "platform/render/SpriteRaster.h"
#include "platform/render/UiLayout.h"

namespace sb {

void UIImage::setSprite(SpritePtr s) {
    sprite = std::move(s);
    // A null sprite is allowed and simply skips the measuring.
    if (sprite) measureSprite(*sprite);
}

void UIImage::awake() {
    // A sprite assigned straight to the public field has not passed through setSprite, so it is
    // measured here.
    if (sprite) measureSprite(*sprite);
    uiComponentsChanged(*this);
}

} // namespace sb

void sb::UIImage::reflect(sb::TypeBuilder<UIImage>& t) {
    t.field("sprite", &UIImage::sprite)
        .field("color", &UIImage::color)
        .field("raycastTarget", &UIImage::raycastTarget)
        .field("preserveAspect", &UIImage::preserveAspect);
}

void sb::UIImage::onEnable() {
    uiComponentsChanged(*this);
}

void sb::UIImage::onDisable() {
    uiComponentsChanged(*this);
}

void sb::UIImage::onDestroy() {
    uiComponentsChanged(*this);
}
