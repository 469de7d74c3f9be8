#pragma once
// Draws a sprite at its object's world pose, in world units.
#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"

namespace sb {

/// The sprite's world size (source pixels / pixels per unit) times the object's world scale, centred
/// on the sprite's pivot at the object's world position and turned by its world z angle. A negative
/// scale mirrors the picture. Renderers draw in `sortingOrder` (low first), then in scene order.
class SpriteRenderer : public Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<SpriteRenderer>& t);
    SpritePtr sprite;
    /// Multiplies the picture; alpha above 1 is drawn as 1 (the bruise overlays go past 1).
    Color color;
    int sortingOrder = 0;

    void setSprite(SpritePtr s);
    void setColor(Color c) { color = c; }

    void awake() override;
};

} // namespace sb
