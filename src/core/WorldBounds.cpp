#include "core/WorldBounds.h"

#include <algorithm>

#include "base/SettingsKeys.h"
#include "core/Display.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Registry.h"
#include "platform/engine/Scene.h"
#include "platform/engine/Settings.h"

namespace stickbox {

using namespace sb;

void WorldBounds::update(float) {
    Display* d = Display::of(scene());
    if (!d) return;
    // Compacted in place: only the entries of the items removed here go. Entries of items the bin
    // or their own behaviour removed stay as they were.
    std::vector<ObjectRef>& list = d->globalList;
    size_t kept = 0;
    int count = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        GameObject* o = list[i].get();
        if (o) {
            const Vec3 p = o->position();
            if (p.x < min.x || p.x > max.x || p.y < min.y || p.y > max.y) {
                scene().destroy(o);
                continue;
            }
            ++count;
        }
        if (kept != i) list[kept] = list[i];
        ++kept;
    }
    list.resize(kept);
    if (UIText* t = countText.get(); t && count != shown_) {
        t->setText(std::string(text(engine(), "items")) + ": " + std::to_string(count));
        shown_ = count;
    }
}

void WorldBounds::validate(std::vector<std::string>& problems) const {
    if (!(min.x < max.x && min.y < max.y))
        problems.push_back("min, max: the world's corners must have min below and left of max");
}

} // namespace stickbox

void stickbox::WorldBounds::reflect(sb::TypeBuilder<WorldBounds>& t) {
    t.field("min", &WorldBounds::min)
        .field("max", &WorldBounds::max)
        .field("countText", &WorldBounds::countText);
}
