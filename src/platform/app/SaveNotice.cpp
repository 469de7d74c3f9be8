#include "platform/app/SaveNotice.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Settings.h"
#include "platform/engine/TextTable.h"
#include "platform/render/UIText.h"

namespace sb {

void SaveNoticeSystem::afterUpdate(Scene& scene, float) {
    // The player reads it in their language; the English sentence with its cause is in the log.
    const Settings& st = engine_.settings();
    const std::string notice = st.notice().empty() ? std::string()
                               : engine_.texts().has(st.noticeKey(), 0)
                                   ? std::string(engine_.text(st.noticeKey()))
                                   : st.notice();
    if (notice == shown_) return;
    GameObject* o = scene.findByPath("Canvas/SaveNotice", /*activeOnly*/ false);
    UIText* text = o ? o->getComponent<UIText>() : nullptr;
    if (!text) return; // the settings logged it already
    text->setText(notice);
    o->setActive(!notice.empty());
    shown_ = notice;
}

} // namespace sb
