/*
 * Copies the settings' notice into the scene's text after an update, skipping the work while it
 * matches the text last shown.
 */
#include "platform/app/SaveNotice.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Settings.h"
#include "platform/render/UIText.h"

namespace sb {

void SaveNoticeSystem::afterUpdate(Scene& scene, float) {
    const std::string& notice = engine_.settings().notice();
    if (notice == shown_) return;
    // Inactive objects are searched too, because an empty notice deactivates this one.
    GameObject* o = scene.findByPath("Canvas/SaveNotice", /*activeOnly*/ false);
    UIText* text = o ? o->getComponent<UIText>() : nullptr;
    if (!text) return; // the settings logged it already
    text->setText(notice);
    o->setActive(!notice.empty());
    shown_ = notice;
}

} // namespace sb
