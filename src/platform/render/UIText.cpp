#include "platform/render/UIText.h"

#include "platform/engine/Registry.h"
#include "platform/render/UiLayout.h"

// The component only holds data: TextRenderer renders the text and keeps the texture in cache_.

void sb::UIText::reflect(sb::TypeBuilder<UIText>& t) {
    t.field("text", &UIText::text)
        .field("fontSize", &UIText::fontSize)
        .range(1, 1000)
        .field("color", &UIText::color)
        .enumField("alignment", &UIText::alignment, {"left", "center", "right"})
        .field("bold", &UIText::bold);
}

void sb::UIText::awake() {
    uiComponentsChanged(*this);
}

void sb::UIText::onEnable() {
    uiComponentsChanged(*this);
}

void sb::UIText::onDisable() {
    uiComponentsChanged(*this);
}

void sb::UIText::onDestroy() {
    uiComponentsChanged(*this);
}
