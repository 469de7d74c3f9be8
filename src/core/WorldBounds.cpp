/*
 * Each frame has the item list drop what lies outside the corners, then shows the number left. The
 * list does the removal; here only the count last written is kept.
 */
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
    const int count = d->globalList.removeOutside(scene(), min, max);
    // No count equals the initial -1, so the first pass writes the text even for 0 items.
    if (UIText* t = countText.get(); t && count != shown_) {
        t->setText(std::string(text(engine(), "items")) + ": " + std::to_string(count));
        shown_ = count;
    }
}

void WorldBounds::validate(std::vector<std::string>& problems) const {
    // Negating the whole test also reports corners that are NaN, since comparisons with NaN are
    // false.
    if (!(min.x < max.x && min.y < max.y))
        problems.push_back("min, max: the world's corners must have min below and left of max");
}

} // namespace stickbox

void stickbox::WorldBounds::reflect(sb::TypeBuilder<WorldBounds>& t) {
    t.field("min", &WorldBounds::min)
        .field("max", &WorldBounds::max)
        .field("countText", &WorldBounds::countText);
}
