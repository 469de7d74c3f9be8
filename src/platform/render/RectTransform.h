#pragma once
// The rectangle of a UI object inside its parent's rectangle, in reference pixels, y up.
#include "platform/engine/Component.h"

namespace sb {

/// A rectangle on screen in pixels, origin top left.
struct ScreenRect {
    float x = 0, y = 0, w = 0, h = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
};

/// Layout, as in the common game-engine UI model:
/// - the anchors pick a region of the parent's rect (0..1 from its bottom-left): equal anchors are a
///   point, different anchors stretch with the parent;
/// - the size is the anchor region's size plus `sizeDelta`;
/// - the rect's `pivot` (0..1 in the rect) sits `anchoredPosition` away from the anchor reference
///   point (the anchor region interpolated at the pivot);
/// - the object's local scale (x, y) scales the rect about its pivot, children included; a negative
///   scale mirrors it. Local position and rotation are not used for UI.
/// A UI object without a RectTransform fills its parent's rect.
class RectTransform : public Component {
  public:
    /// Declares the reflected fields and handlers (scene files, clones, state dumps).
    static void reflect(sb::TypeBuilder<RectTransform>& t);
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    Vec2 anchoredPosition;

    /// Where the rect was on screen at the last layout (done before UI input and before drawing),
    /// mirroring resolved. Zero size when the object was not under an active canvas.
    ScreenRect screenRect() const { return screenRect_; }
    /// The rect's size in reference pixels at the last layout, before scaling.
    Vec2 rectSize() const { return size_; }

    // The UI is laid out again when its components come, go or are switched (see UiLayout).
    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

  private:
    friend class UiLayout;
    ScreenRect screenRect_;
    Vec2 size_;
};

} // namespace sb
