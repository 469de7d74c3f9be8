/*
 * Looks up this object's row in the text table and writes the words to the UIText beside it.
 * Nothing is cached, so calling apply() again is enough to follow a change of language.
 */
#include "menu/Translated.h"

#include "base/SettingsKeys.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Settings.h"
#include "platform/render/UIText.h"

namespace stickbox {

using namespace sb;

void Translated::apply() {
    auto* t = gameObject().getComponent<UIText>();
    if (!t) return;
    const GameObject* parent = gameObject().parent();
    // With no parent the key is used alone. Renaming the parent changes which row is looked up.
    const std::string row = parentName && parent ? key + parent->name() : key;
    t->setText(std::string(text(engine(), row)));
}

void Translated::validate(std::vector<std::string>& problems) const {
    if (key.empty()) problems.push_back("key: a Translated text needs the row of the text table it shows");
    if (!gameObject().getComponent<UIText>())
        problems.push_back("a Translated text needs a UIText on the same object");
}

} // namespace stickbox

void stickbox::Translated::reflect(sb::TypeBuilder<Translated>& t) {
    t.field("key", &Translated::key).field("parentName", &Translated::parentName);
}
