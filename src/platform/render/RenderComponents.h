#pragma once
// Registers the render layer's components: SpriteRenderer, Canvas, RectTransform, UIImage, UIText,
// UIButton, Animator.

namespace sb {
class Registry;
/// Adds the types to the central registry; calling it again changes nothing.
void registerRenderComponents(Registry& r);
} // namespace sb
