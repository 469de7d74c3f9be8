#include "platform/render/UIImage.h"

#include "platform/render/SpriteRaster.h"

namespace sb {

void UIImage::setSprite(SpritePtr s) {
    sprite = std::move(s);
    if (sprite) measureSprite(*sprite);
}

void UIImage::awake() {
    if (sprite) measureSprite(*sprite);
}

} // namespace sb
