#include "platform/render/RectTransform.h"

#include "platform/engine/Registry.h"

// All of the layout lives in UiLayout, which walks each canvas once per pass.

void sb::RectTransform::reflect(sb::TypeBuilder<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .field("anchoredPosition", &RectTransform::anchoredPosition);
}
