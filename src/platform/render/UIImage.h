#pragma once
// A picture filling its UI rect.
#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"

namespace sb {

/// Draws `sprite` stretched over the object's rect (or, with `preserveAspect`, fitted and centred),
/// multiplied by `color` and by the tint of a UIButton on the same object. Without a sprite the rect
/// is filled with `color` (panels, dimmers). With `raycastTarget` the image catches pointer presses:
/// the topmost target under the pointer decides which button (on it or its parents) gets the press.
class UIImage : public Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<UIImage>& t);
    SpritePtr sprite;
    Color color;
    bool raycastTarget = true;
    bool preserveAspect = false;

    void setSprite(SpritePtr s);
    void setColor(Color c) { color = c; }

    // The UI is laid out again when its components come, go or are switched (see UiLayout).
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
};

} // namespace sb
