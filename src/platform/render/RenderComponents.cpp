#include "platform/render/RenderComponents.h"

#include "platform/engine/Registry.h"
#include "platform/render/Animator.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIImage.h"
#include "platform/render/UIText.h"

namespace sb {

void registerRenderComponents() {
    Registry& r = registry();
    r.add<SpriteRenderer>("SpriteRenderer")
        .field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("sortingOrder", &SpriteRenderer::sortingOrder);
    r.add<Canvas>("Canvas").field("referenceResolution", &Canvas::referenceResolution);
    r.add<RectTransform>("RectTransform")
        .field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .field("anchoredPosition", &RectTransform::anchoredPosition);
    r.add<UIImage>("UIImage")
        .field("sprite", &UIImage::sprite)
        .field("color", &UIImage::color)
        .field("raycastTarget", &UIImage::raycastTarget)
        .field("preserveAspect", &UIImage::preserveAspect);
    r.add<UIText>("UIText")
        .field("text", &UIText::text)
        .field("fontSize", &UIText::fontSize)
        .field("color", &UIText::color)
        .enumField("alignment", &UIText::alignment, {"left", "center", "right"})
        .field("bold", &UIText::bold);
    r.add<UIButton>("UIButton")
        .field("onClick", &UIButton::onClick)
        .field("interactable", &UIButton::interactable)
        .field("normalColor", &UIButton::normalColor)
        .field("highlightedColor", &UIButton::highlightedColor)
        .field("pressedColor", &UIButton::pressedColor)
        .field("disabledColor", &UIButton::disabledColor);
    r.add<Animator>("Animator").field("clips", &Animator::clips).field("defaultClip", &Animator::defaultClip);
}

} // namespace sb
