#include "platform/render/SpriteRenderer.h"

#include "platform/engine/Registry.h"
#include "platform/render/SpriteRaster.h"

namespace sb {

void SpriteRenderer::setSprite(SpritePtr s) {
    sprite = std::move(s);
    if (sprite) measureSprite(*sprite);
}

// Game code may ask a sprite's world size before the first frame is drawn.
void SpriteRenderer::awake() {
    if (sprite) measureSprite(*sprite);
}

} // namespace sb

void sb::SpriteRenderer::reflect(sb::TypeBuilder<SpriteRenderer>& t) {
    t.field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("sortingOrder", &SpriteRenderer::sortingOrder)
        .range(-32768, 32767);
}
