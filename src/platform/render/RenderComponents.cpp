/*
 * Binds each render component type to the name the registry knows it by. The names are plain
 * strings, independent of the C++ class names, so renaming a class leaves them as they are.
 */
#include "platform/render/RenderComponents.h"

#include "platform/engine/Registry.h"
#include "platform/render/Animator.h"
#include "platform/render/Canvas.h"
#include "platform/render/RectTransform.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/UIButton.h"
#include "platform/render/UIImage.h"
#include "platform/render/UILongPress.h"
#include "platform/render/UIText.h"

namespace sb {

void registerRenderComponents(Registry& r) {
    r.add<SpriteRenderer>("SpriteRenderer");
    r.add<Canvas>("Canvas");
    r.add<RectTransform>("RectTransform");
    r.add<UIImage>("UIImage");
    r.add<UIText>("UIText");
    r.add<UIButton>("UIButton");
    r.add<UILongPress>("UILongPress");
    r.add<Animator>("Animator");
}

} // namespace sb
